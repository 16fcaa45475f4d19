#pragma once

#include "forms/kinds/CommandButton.h"
#include "forms/hosting/Form.h"
#include "forms/kinds/Label.h"
#include "forms/kinds/TextBox.h"

// The addition quiz: two random three-digit numbers; the user types their sum and has it judged.
class frmLoginQuiz_2 : public forms::Form {
    Q_OBJECT
public:
    frmLoginQuiz_2();
    static const forms::Layout &layout();

    forms::CommandButton *const cmdNext;
    forms::CommandButton *const Command2;
    forms::CommandButton *const Command1;
    forms::TextBox *const txtAnswer;
    forms::Label *const Label5;
    forms::Label *const Label4;
    forms::Label *const Label3;
    forms::Label *const Label2;
    forms::Label *const Label1;

private:
    void Form_Load();
    void Form_Unload();
    void Command1_Click();
    void cmdNext_Click();
    void Command2_Click();
};
