/*
 * Asks for the password in front of the quiz and counts the wrong tries. The constructor fetches
 * the controls by their names in kLayout and ties the two buttons to their handlers.
 * cmdEnter_Click has loginPassword judge the typed text, which leads to the quiz, to another try
 * or, at the third miss, to a disabled box. That disabled state is itself the record of the lock,
 * tested first on the next click.
 */
#include "frmLoginQuiz_1.h"

#include "LoginPassword.h"
#include "frmLoginQuiz_2.h"

#include "dialogs/Modal.h"
#include "text/Conversions.h"

using namespace forms;

namespace {

// Command1 is the default button, so Enter pressed in the password box ends the program instead of
// checking the text; with tabIndex 0, cmdEnter has the focus at the start.
const Layout kLayout{
    {"frmLoginQuiz_1", formRow, 1590, 1230, 3270, 1830, "密码", {.startUpPosition = StartUpPosition::Manual}},
    {
        {"txtPassword", kind<TextBox>, 1440, 360, 1575, 495, "",
         {.font = song(15.75), .tabIndex = 2}, {.passwordChar = "*", .imeMode = ImeMode::Disable}},
        {"Command1", kind<CommandButton>, 1800, 1080, 975, 495, "退出", {.font = xinwei(14.25), .tabIndex = 1}, {.isDefault = true}},
        {"cmdEnter", kind<CommandButton>, 360, 1080, 975, 495, "确认", {.font = xinwei(14.25), .tabIndex = 0}},
        {"Label3", kind<Label>, 240, 360, 1095, 375, "输入密码", {.font = song(12), .tabIndex = 3}},
    },
};

const QString kLockedOut = QStringLiteral("对不起,您无权使用本系统");

} // namespace

const Layout &frmLoginQuiz_1::layout() { return kLayout; }

frmLoginQuiz_1::frmLoginQuiz_1()
    : Form(layout()),
      txtPassword(control<TextBox>("txtPassword")),
      Command1(control<CommandButton>("Command1")),
      cmdEnter(control<CommandButton>("cmdEnter")),
      Label3(control<Label>("Label3"))
{
    on(cmdEnter, &CommandButton::Click, &frmLoginQuiz_1::cmdEnter_Click);
    on(Command1, &CommandButton::Click, &frmLoginQuiz_1::Command1_Click);
}

void frmLoginQuiz_1::cmdEnter_Click()
{
    // Locked: the box stays disabled for good; "确认" only repeats why.
    if (!txtPassword->isEnabled()) {
        msgBox(kLockedOut, MsgBoxStyle::OkOnly, "密码");
        return;
    }
    txtPassword->setFocusOrFail();
    bool passed = false;
    try {
        passed = loginPassword::isLoginPassword(txtPassword->text());
    } catch (const RuntimeError &error) {
        // The password in force cannot be known: nothing opens the quiz, and the try is not the
        // user's fault, so it does not count.
        msgBox(error.message(), MsgBoxStyle::OkOnly, "密码");
        return;
    }
    if (passed) {
        // Hidden before the quiz shows, so the two windows never stand side by side; the form
        // stays loaded.
        Hide();
        instance<frmLoginQuiz_2>().Show();
        return;
    }
    failCount = short(failCount + 1);
    if (failCount == 3) {
        msgBox(kLockedOut, MsgBoxStyle::OkOnly, "密码");
        txtPassword->setEnabled(false);
    } else {
        txtPassword->setText("");
        txtPassword->setFocusOrFail();
        // numberTextSigned puts a blank in the sign's place: after the first miss, 3 - 1 reads "
        // 2".
        msgBox("密码不正确，重试！，还有" + numberTextSigned(3 - failCount) + "次机会", MsgBoxStyle::OkOnly, "信息");
    }
}

void frmLoginQuiz_1::Command1_Click() { Program::end(); }
