#pragma once

#include "forms/hosting/Form.h"
#include "forms/kinds/Label.h"
#include "forms/kinds/MenuItem.h"
#include "forms/kinds/TextBox.h"

// Counts the characters, digits, lower-case and upper-case letters of a text by their code page
// 936 codes, and converts the text's case, from a menu bar.
class frmTextCount : public forms::Form {
    Q_OBJECT
public:
    frmTextCount();
    static const forms::Layout &layout();

    forms::MultiLineTextBox *const Text1;
    forms::Label *const Label1;
    forms::MenuItem *const mnuCal;
    forms::MenuItem *const mnuTotal;
    forms::MenuItem *const mnuNum;
    forms::MenuItem *const mnuLow;
    forms::MenuItem *const mnuCap;
    forms::MenuItem *const mnuChange;
    forms::MenuItem *const mnuToLow;
    forms::MenuItem *const mnuToCap;

private:
    void mnuTotal_Click();
    void mnuNum_Click();
    void mnuLow_Click();
    void mnuCap_Click();
    void mnuToLow_Click();
    void mnuToCap_Click();
};
