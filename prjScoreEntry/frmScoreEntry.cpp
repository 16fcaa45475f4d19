#include "frmScoreEntry.h"

#include "ScoreRecords.h"

#include "dialogs/Modal.h"
#include "files/OutputFile.h"
#include "text/Conversions.h"
#include "text/Strings.h"

using namespace forms;

const Layout &frmScoreEntry::layout()
{
    static const Layout table{
        {"frmScoreEntry", formRow, 60, 345, 3525, 1980, "输入学生信息", {.startUpPosition = StartUpPosition::WindowsDefault}},
        {
            {"dlgSave", kind<CommonDialog>, 0, 0, 0, 0, ""},
            {"cmdSave", kind<CommandButton>, 1920, 1440, 735, 375, "保 存", {.tabIndex = 8}},
            {"cmdAdd", kind<CommandButton>, 1080, 1440, 735, 375, "添 加", {.tabIndex = 7}},
            {"lstStu", kind<ListBox>, 2040, 360, 1335, 960, "", {.tabIndex = 6}},
            {"fraStu", kind<Frame>, 120, 120, 1815, 1215, "输入学生信息", {.tabIndex = 0}},
            {"txtScore", kind<TextBox>, 600, 720, 1095, 270, "",
             {.tabIndex = 4, .container = "fraStu"}, {.alignment = Alignment::Center}},
            {"txtCode", kind<TextBox>, 600, 360, 1095, 270, "",
             {.tabIndex = 3, .container = "fraStu"}, {.alignment = Alignment::Center}},
            {"lblScore", kind<Label>, 120, 720, 375, 255, "成绩", {.tabIndex = 2, .container = "fraStu"}},
            {"lblCode", kind<Label>, 120, 360, 375, 255, "学号", {.tabIndex = 1, .container = "fraStu"}},
            {"lblMsg", kind<Label>, 2280, 120, 1095, 255, "学号  成绩", {.tabIndex = 5}},
        },
    };
    return table;
}

frmScoreEntry::frmScoreEntry()
    : Form(layout()),
      dlgSave(control<CommonDialog>("dlgSave")),
      cmdSave(control<CommandButton>("cmdSave")),
      cmdAdd(control<CommandButton>("cmdAdd")),
      lstStu(control<ListBox>("lstStu")),
      fraStu(control<Frame>("fraStu")),
      txtScore(control<TextBox>("txtScore")),
      txtCode(control<TextBox>("txtCode")),
      lblScore(control<Label>("lblScore")),
      lblCode(control<Label>("lblCode")),
      lblMsg(control<Label>("lblMsg"))
{
    on(cmdAdd, &CommandButton::Click, &frmScoreEntry::cmdAdd_Click);
    on(cmdSave, &CommandButton::Click, &frmScoreEntry::cmdSave_Click);
}

void frmScoreEntry::cmdAdd_Click()
{
    onErrorGoTo(
        [&] {
            const QString code = trim(txtCode->text());
            // A line break or NUL would split the record or cut it short: refused like any
            // other entry the file cannot hold.
            if (!fitsOneRecord(code))
                throw Error::invalidProcedureCall();
            const short score = toInt16(trim(txtScore->text()));
            // The count is a 16-bit integer: an entry beyond what it counts is refused before
            // anything is stored, so the list, the memory lists and the file keep agreeing.
            if (mCount == kMaxEntries)
                throw Error::overflow();
            mCodes.push_back(code);
            mScores.push_back(score);
            lstStu->addItem(listLine(code, score));
            ++mCount;
            txtCode->setText("");
            txtScore->setText("");
            txtCode->setFocusOrFail();
        },
        [&](const RuntimeError &) {
            // The entry is discarded: the message, then both boxes emptied for the next one.
            msgBox("数据输入错误！", MsgBoxStyle::Critical, " 错误信息");
            txtCode->setText("");
            txtScore->setText("");
            txtCode->setFocusOrFail();
        });
}

void frmScoreEntry::cmdSave_Click()
{
    dlgSave->setCancelError(true);
    onErrorGoTo(
        [&] {
            dlgSave->setDialogTitle("保存文件");
            dlgSave->setInitDir("d:\\");
            dlgSave->setFilter("*.dat|*.dat");
            dlgSave->setFlags(CommonDialog::kOverwritePrompt);
            dlgSave->setAction(CommonDialog::kShowSave);
            openForOutput(1, dlgSave->fileName());
            // The records of entries 0 to the last, written at once; with no entry yet there is no
            // last one, and the save fails here.
            writeBytes(1, scoreRecords(mCodes, mScores, upperBound(mCodes)));
            closeFile(1);
        },
        [&](const RuntimeError &) {
            // Nothing reaches the chosen file before the close, and a close that fails for want of
            // room fails before an old byte changes: the file keeps what it held.
            abandonFile(1);
            msgBox("保存文件失败！", MsgBoxStyle::Critical, "错误信息");
        });
}
