#pragma once

#include "forms/kinds/CommandButton.h"
#include "forms/hosting/Form.h"
#include "forms/kinds/Label.h"

// Two picture buttons that show and hide a welcome text.
class frmWelcome : public forms::Form {
    Q_OBJECT
public:
    frmWelcome();
    static const forms::Layout &layout();

    forms::CommandButton *const cmdHide;
    forms::CommandButton *const cmdShow;
    forms::Label *const lblWord;

private:
    void cmdShow_Click();
    void cmdHide_Click();
};
