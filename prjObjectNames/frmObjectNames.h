#pragma once

#include "forms/CommandButton.h"
#include "forms/Form.h"
#include "forms/Label.h"
#include "forms/TextBox.h"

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
