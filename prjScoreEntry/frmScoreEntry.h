#pragma once

#include "forms/CommandButton.h"
#include "forms/CommonDialog.h"
#include "forms/Form.h"
#include "forms/Frame.h"
#include "forms/Label.h"
#include "forms/ListBox.h"
#include "forms/TextBox.h"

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
