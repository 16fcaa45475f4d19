#pragma once

#include "forms/kinds/CommandButton.h"
#include "forms/hosting/Form.h"
#include "forms/kinds/Label.h"
#include "forms/kinds/TextBox.h"

// A text box, a label and a button that each show the name of their own kind when clicked.
class frmObjectNames : public forms::Form {
    Q_OBJECT
public:
    frmObjectNames();
    static const forms::Layout &layout();

    forms::TextBox *const txtEx;
    forms::CommandButton *const cmdEx;
    forms::Label *const lblEx;

private:
    void Form_DblClick();
    void txtEx_Click();
    void lblEx_Click();
    void cmdEx_Click();
};
