/*
 * Drives a lookup-then-transfer form in which the enabled controls mark how far the user has got.
 * Loading copies the constant tables into the form's own arrays. Enter in the name box then finds
 * a row, shows its department and enables the department list. A click in the list enables the
 * move button, and a confirmed move writes the list's text into the row found. Editing the name
 * disables both controls again, so a transfer needs a fresh lookup.
 */
#include "frmStaffTransfer.h"

#include "dialogs/Modal.h"

using namespace forms;

namespace {

// Positions and sizes are in twips, 15 to a pixel: cmdExit at 1200, 2160 stands at pixel 80, 144.
const Layout kLayout{
    {"frmStaffTransfer", formRow, 60, 345, 5175, 2985, "人员调动", {.startUpPosition = StartUpPosition::WindowsDefault}},
    {
        {"cmdExit", kind<CommandButton>, 1200, 2160, 735, 495, "退出", {.font = song(10.5), .tabIndex = 7}},
        {"txtName", kind<TextBox>, 480, 600, 975, 375, "", {.font = song(14.25), .tabIndex = 2}, {.alignment = Alignment::Center}},
        {"cboDept", kind<ComboBox>, 2280, 600, 2655, 2100, "", {.font = song(12), .tabIndex = 1}, {.style = ComboStyle::Simple}},
        {"cmdMove", kind<CommandButton>, 240, 2160, 735, 495, "",
         {.tabIndex = 0, .toolTipText = "调动", .enabled = false},
         {.style = ButtonStyle::Graphical, .picture = ":/prjStaffTransfer/arrow.ico"}},
        {"lblDeptMsg", kind<Label>, 360, 1200, 1455, 255, "职工所属部门", {.font = song(10.5), .tabIndex = 6}},
        {"lblNameMsg", kind<Label>, 360, 240, 1455, 255, "输入职工姓名", {.font = song(10.5), .tabIndex = 5}},
        {"Label4", kind<Label>, 2880, 240, 1455, 255, "全校部门名称", {.font = song(10.5), .tabIndex = 4}},
        {"lblDept", kind<Label>, 120, 1560, 1695, 375, "",
         {.font = song(14.25), .tabIndex = 3, .backColor = SystemColor::HighlightText},
         {.alignment = Alignment::Center, .borderStyle = BorderStyle::FixedSingle}},
    },
};

} // namespace

const Layout &frmStaffTransfer::layout() { return kLayout; }

// Each name given to control() must match a row of kLayout, which the base class receives before
// the members are set.
frmStaffTransfer::frmStaffTransfer()
    : Form(layout()),
      cmdExit(control<CommandButton>("cmdExit")),
      txtName(control<TextBox>("txtName")),
      cboDept(control<ComboBox>("cboDept")),
      cmdMove(control<CommandButton>("cmdMove")),
      lblDeptMsg(control<Label>("lblDeptMsg")),
      lblNameMsg(control<Label>("lblNameMsg")),
      Label4(control<Label>("Label4")),
      lblDept(control<Label>("lblDept"))
{
    on(this, &Form::Load, &frmStaffTransfer::Form_Load);
    on(txtName, &TextBox::Change, &frmStaffTransfer::txtName_Change);
    on(txtName, &TextBox::KeyPress, &frmStaffTransfer::txtName_KeyPress);
    on(cboDept, &ComboBox::Click, &frmStaffTransfer::cboDept_Click);
    on(cmdMove, &CommandButton::Click, &frmStaffTransfer::cmdMove_Click);
    on(cmdExit, &CommandButton::Click, &frmStaffTransfer::cmdExit_Click);
}

void frmStaffTransfer::Form_Load()
{
    // The order matters: the list is filled from mDeptNames, so the names are copied first.
    resumeNext({
        [&] {
            for (int i = 0; i < kDeptCount; ++i)
                mDeptNames[i] = QString::fromUtf16(kDepartments[i]);
        },
        [&] {
            // 0 to 10 covers the 11 entries of kDeptCount; the two must change together.
            for (int i = 0; i <= 10; ++i)
                cboDept->addItem(mDeptNames[i]);
        },
        [&] { cboDept->setText(mDeptNames[0]); },
        [&] { cboDept->setEnabled(false); },
        [&] { cmdMove->setEnabled(false); },
        [&] {
            // Both arrays share the roster's index, so one row number gives a name and its
            // department.
            for (int i = 0; i < kStaffCount; ++i) {
                mStaffNames[i] = QString::fromUtf16(kRoster[i].name);
                mStaffDepts[i] = QString::fromUtf16(kRoster[i].dept);
            }
        },
    });
}

void frmStaffTransfer::txtName_KeyPress(short &keyAscii)
{
    // 13 is the carriage return that Enter sends.
    if (keyAscii != 13)
        return;
    const int i = findStaff(mStaffNames, txtName->text());
    // findStaff returns 16 for a miss, so any index above 15 means not found.
    if (i > kStaffCount - 1) {
        // The warning quotes the box, so it is built before the box is cleared.
        msgBox(notInRosterPrompt(txtName->text()), MsgBoxStyle::Exclamation, "提示");
        txtName->setText("");
        lblDept->setCaption("");
        cboDept->setEnabled(false);
        cmdMove->setEnabled(false);
    } else {
        lblDept->setCaption(mStaffDepts[i]);
        // Kept for cmdMove_Click, which has no other record of who was found.
        mStaffIndex = short(i);
        cboDept->setEnabled(true);
    }
}

void frmStaffTransfer::txtName_Change()
{
    cboDept->setEnabled(false);
    cmdMove->setEnabled(false);
}

void frmStaffTransfer::cboDept_Click() { cmdMove->setEnabled(true); }

// Whatever the answer, the button ends disabled while the list stays enabled, so another transfer
// needs another click in the list.
void frmStaffTransfer::cmdMove_Click()
{
    std::optional<MsgBoxAnswer> answer;  // none when the box could not be shown
    resumeNext({
        [&] { answer = msgBox("确实要调动吗？", MsgBoxStyle::YesNo + MsgBoxStyle::Question, "提示"); },
        [&] {
            // An empty answer never equals Yes, so without a box nothing is moved.
            if (answer == MsgBoxAnswer::Yes) {
                resumeNext({
                    [&] { at(mStaffDepts, mStaffIndex) = cboDept->text(); },
                    [&] { lblDept->setCaption(at(mStaffDepts, mStaffIndex)); },
                });
            }
        },
        [&] { cmdMove->setEnabled(false); },
    });
}

void frmStaffTransfer::cmdExit_Click() { Program::end(); }
