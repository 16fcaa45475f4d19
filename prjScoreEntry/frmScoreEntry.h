#pragma once

#include "forms/kinds/CommandButton.h"
#include "forms/kinds/CommonDialog.h"
#include "forms/hosting/Form.h"
#include "forms/kinds/Frame.h"
#include "forms/kinds/Label.h"
#include "forms/kinds/ListBox.h"
#include "forms/kinds/TextBox.h"

#include <vector>

// Collects student numbers with their scores in a list and writes them to a score file chosen in
// a save-file dialog.
class frmScoreEntry : public forms::Form {
    Q_OBJECT
public:
    frmScoreEntry();
    static const forms::Layout &layout();

    forms::CommonDialog *const dlgSave;
    forms::CommandButton *const cmdSave;
    forms::CommandButton *const cmdAdd;
    forms::ListBox *const lstStu;
    forms::Frame *const fraStu;
    forms::TextBox *const txtScore;
    forms::TextBox *const txtCode;
    forms::Label *const lblScore;
    forms::Label *const lblCode;
    forms::Label *const lblMsg;

private:
    void cmdAdd_Click();
    void cmdSave_Click();

    std::vector<QString> mCodes;
    std::vector<short> mScores;
    short mCount = 0;
};
