/*
 * Declares the quiz's main window, whose private handlers answer loading, unloading, the three
 * buttons and the timer.
 */
#pragma once

#include "forms/kinds/CommandButton.h"
#include "forms/hosting/Form.h"
#include "forms/kinds/Label.h"
#include "forms/kinds/TextBox.h"
#include "forms/kinds/TimerControl.h"

// Three random two-digit numbers; "验证" shows their average on Form2 for five seconds.
class Form1 : public forms::Form {
    Q_OBJECT
public:
    Form1();
    static const forms::Layout &layout();

    // These const pointers must be set in the constructor's initialiser list and cannot be
    // reseated later. Being public, they let the tests drive the controls directly.
    forms::TimerControl *const Timer1;
    forms::TextBox *const Text4;
    forms::CommandButton *const Command3;
    forms::CommandButton *const Command2;
    forms::CommandButton *const Command1;
    forms::TextBox *const Text3;
    forms::TextBox *const Text2;
    forms::TextBox *const Text1;
    forms::Label *const Label2;
    forms::Label *const Label1;

private:
    void Form_Load();
    void Form_Unload();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Timer1_Timer();
};
