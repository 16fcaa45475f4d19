#pragma once

#include "forms/kinds/CommandButton.h"
#include "forms/hosting/Form.h"
#include "forms/kinds/Label.h"
#include "forms/kinds/TextBox.h"

// The password window in front of the addition quiz: three tries, then the box is locked.
class frmLoginQuiz_1 : public forms::Form {
    Q_OBJECT
public:
    frmLoginQuiz_1();
    static const forms::Layout &layout();

    forms::TextBox *const txtPassword;
    forms::CommandButton *const Command1;
    forms::CommandButton *const cmdEnter;
    forms::Label *const Label3;

private:
    void cmdEnter_Click();
    void Command1_Click();

    // Wrong passwords so far; kept as long as the form exists, never reset.
    short failCount = 0;
};
