/*
 * Drives the password form as a user would, by clicks and keys, and checks which entries open the
 * quiz, which count as wrong and what the message boxes say. The PasswordForm tests get a newly
 * started program from SetUp and a modal that answers and records the boxes. The last test needs
 * no fixture: it puts the user's settings file into one state after another and logs in twice in
 * each. That file is shared state that outlives a program, so what one test stores there can reach
 * the next.
 */
#include "LoginPassword.h"
#include "frmLoginQuiz_1.h"
#include "frmLoginQuiz_2.h"

#include "core/Settings.h"
#include "testing/Driving.h"
#include "testing/ScriptedModal.h"
#include "testing/FileFaults.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using namespace forms;
using forms::testing::click;
using forms::testing::pressKey;
using forms::testing::Prompt;
using forms::testing::type;

Prompt retry(int triesLeft)
{
    // The blank before %1 is the sign's place that numberTextSigned leaves in the form's own
    // message, so retry(2) must read "还有 2次机会" to be equal.
    return {Prompt::MessageBox, QStringLiteral("密码不正确，重试！，还有 %1次机会").arg(triesLeft), MsgBoxStyle::OkOnly, QStringLiteral("信息")};
}

const Prompt kLockedOut{Prompt::MessageBox, QStringLiteral("对不起,您无权使用本系统"), MsgBoxStyle::OkOnly, QStringLiteral("密码")};

// Records, with each message box, whether the password box was enabled and what it held.
class WatchingModal : public forms::testing::ScriptedModal {
public:
    // Reads the box before passing the call on, so the records show the form as it was at the
    // moment the message came up, not after the handler finished. The two vectors grow together,
    // one entry for each message.
    MsgBoxAnswer messageBox(const QString &prompt, MsgBoxStyle style, const QString &title) override
    {
        auto &form = instance<frmLoginQuiz_1>();
        boxEnabled.push_back(form.txtPassword->isEnabled());
        boxText.push_back(form.txtPassword->text());
        return ScriptedModal::messageBox(prompt, style, title);
    }
    std::vector<bool> boxEnabled;
    std::vector<QString> boxText;
};

class PasswordForm : public ::testing::Test {
protected:
    // Also called by hand inside tests, after Application::resetForTesting(): it points form at
    // the new program's form, while modal stays the same object and keeps its prompts until
    // cleared.
    void SetUp() override
    {
        form = &forms::testing::startProgram<frmLoginQuiz_1>();
    }

    // The user clicks into the password box, types and clicks "确认".
    void enter(const QString &password)
    {
        click(form->txtPassword);
        type(form->txtPassword, password);
        click(form->cmdEnter);
    }

    // Looks through the forms already loaded, hidden ones included, and so does not bring a quiz
    // form into being by asking.
    static bool quizLoaded()
    {
        for (Form *loaded : Application::loadedForms())
            if (dynamic_cast<frmLoginQuiz_2 *>(loaded))
                return true;
        return false;
    }

    WatchingModal modal;
    frmLoginQuiz_1 *form = nullptr;
};

TEST_F(PasswordForm, OpensAsLaidOut)
{
    EXPECT_EQ(form->caption(), QStringLiteral("密码"));
    // The layout's units are 15 to a pixel: 1590 / 15 = 106, 1230 / 15 = 82, 3270 / 15 = 218 and
    // 1830 / 15 = 122.
    EXPECT_EQ(form->geometry(), QRect(106, 82, 218, 122));
    EXPECT_EQ(QApplication::focusWidget(), form->cmdEnter);
    EXPECT_EQ(form->txtPassword->geometry(), QRect(96, 24, 105, 33));
    EXPECT_TRUE(form->txtPassword->text().isEmpty());
    EXPECT_EQ(form->Label3->text(), QStringLiteral("输入密码"));
    // Tab runs "确认", "退出", the password box.
    pressKey(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->Command1);
    pressKey(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->txtPassword);
}

TEST_F(PasswordForm, EnterAsTheFirstActionIsAWrongTry)
{
    // The focus is on cmdEnter, which takes the key itself although Command1 is the default
    // button. The empty box is then judged like any other text and costs a try.
    pressKey(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(modal.prompts(), std::vector<Prompt>{retry(2)});
    EXPECT_FALSE(Program::hasEnded());
    EXPECT_EQ(QApplication::focusWidget(), form->txtPassword);
    EXPECT_TRUE(form->txtPassword->isEnabled());
}

TEST_F(PasswordForm, EnterInThePasswordBoxEndsTheProgram)
{
    click(form->txtPassword);
    type(form->txtPassword, QStringLiteral("7395"));
    // Here the focus is in the text box, so the key goes to the default button Command1. Even the
    // right password is not looked at.
    pressKey(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(Program::hasEnded());
    EXPECT_TRUE(modal.prompts().empty());
    EXPECT_FALSE(quizLoaded());
}

TEST_F(PasswordForm, EveryCharacterCounts)
{
    // Blanks at either end or inside, a digit too many or too few, full-width digits and empty
    // text: nothing is trimmed or converted before the comparison.
    for (const char *wrong : {" 7395", "7395 ", "7 395", "73955", "739", "７３９５", ""}) {
        enter(QString::fromUtf8(wrong));
        ASSERT_EQ(modal.prompts().size(), 1u) << wrong;
        EXPECT_EQ(modal.prompts().back(), retry(2)) << wrong;
        EXPECT_TRUE(form->txtPassword->text().isEmpty()) << wrong;
        EXPECT_TRUE(form->isVisible());
        EXPECT_FALSE(quizLoaded());
        // A fresh program for the next case: one wrong try each.
        Application::resetForTesting();
        // The modal outlives the reset; without this the next case would find two prompts instead
        // of one.
        modal.clear();
        SetUp();
    }
}

TEST_F(PasswordForm, RightPasswordAfterTwoWrongOpensTheQuiz)
{
    enter(QStringLiteral("1111"));
    enter(QStringLiteral("2222"));
    EXPECT_EQ(modal.prompts(), (std::vector<Prompt>{retry(2), retry(1)}));

    // The password form must be hidden already when the quiz form appears.
    bool passwordFormVisibleAtQuizShow = true;
    // A local class cannot use the variables of the function around it, so the check comes in
    // through onShow, a lambda that can.
    struct ShowWatcher : QObject {
        std::function<void(QObject *)> onShow;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Show)
                onShow(watched);
            return false;
        }
    } watcher;
    // The filter sits on the application and sees the events of other objects too, so the cast
    // picks out the quiz form. The flag starts as true, so the test also fails if the quiz never
    // shows.
    watcher.onShow = [&](QObject *shown) {
        if (dynamic_cast<frmLoginQuiz_2 *>(shown))
            passwordFormVisibleAtQuizShow = form->isVisible();
    };
    qApp->installEventFilter(&watcher);
    enter(QStringLiteral("7395"));
    qApp->removeEventFilter(&watcher);

    EXPECT_EQ(modal.prompts().size(), 2u);
    ASSERT_TRUE(quizLoaded());
    auto &quiz = instance<frmLoginQuiz_2>();
    EXPECT_TRUE(quiz.isVisible());
    EXPECT_FALSE(passwordFormVisibleAtQuizShow);
    EXPECT_FALSE(form->isVisible());
    // The password form is hidden, not unloaded, so it still counts beside the quiz.
    EXPECT_EQ(Application::loadedForms().size(), 2);
    for (const auto *label : {quiz.Label1, quiz.Label2}) {
        bool digits = false;
        // The bounds are those of quizNumber: r = 0 gives 0 + 100 = 100, and the largest r gives
        // 899 + 100 = 999.
        const int n = label->text().toInt(&digits);
        EXPECT_TRUE(digits && n >= 100 && n <= 999) << label->text().toStdString();
    }
}

TEST_F(PasswordForm, ThirdWrongPasswordLocksTheBox)
{
    enter(QStringLiteral("1"));
    enter(QStringLiteral("22"));
    enter(QStringLiteral("333"));
    EXPECT_EQ(modal.prompts(), (std::vector<Prompt>{retry(2), retry(1), kLockedOut}));
    // The lock-out message comes while the box still holds the text; it is disabled afterwards.
    EXPECT_TRUE(modal.boxEnabled.back());
    // The branch for the third miss does not clear the box, unlike the one for the first two, so
    // the last entry stays, shown as one star for each character.
    EXPECT_EQ(modal.boxText.back(), QStringLiteral("333"));
    EXPECT_FALSE(form->txtPassword->isEnabled());
    EXPECT_EQ(form->txtPassword->text(), QStringLiteral("333"));
    EXPECT_EQ(form->txtPassword->displayText(), QStringLiteral("***"));

    // Locked for good: "确认" repeats the message and the program goes on; even the right
    // password cannot be typed in any more.
    modal.clear();
    // The click and the Enter key after it each run the handler once, hence two messages below.
    // Typing into the disabled box leaves its text alone.
    click(form->cmdEnter);
    pressKey(QApplication::focusWidget(), Qt::Key_Return);
    type(form->txtPassword, QStringLiteral("7395"));
    EXPECT_EQ(modal.prompts(), (std::vector<Prompt>{kLockedOut, kLockedOut}));
    EXPECT_FALSE(Program::hasEnded());
    EXPECT_EQ(form->txtPassword->text(), QStringLiteral("333"));
    EXPECT_FALSE(quizLoaded());

    click(form->Command1);
    EXPECT_TRUE(Program::hasEnded());
}

TEST_F(PasswordForm, ExitAndCloseBoxEndTheProgram)
{
    enter(QStringLiteral("0"));
    form->close();
    EXPECT_TRUE(Program::hasEnded());
    Application::resetForTesting();
    SetUp();
    click(form->Command1);
    EXPECT_TRUE(Program::hasEnded());
}

TEST_F(PasswordForm, ANewPasswordReplacesTheDeliveredOne)
{
    // Stored after the form has opened: the handler reads the digest at each click, so a change
    // counts at once.
    loginPassword::setLoginPassword(QStringLiteral("abc 9"));
    enter(QStringLiteral("7395"));
    EXPECT_EQ(modal.prompts(), std::vector<Prompt>{retry(2)});
    enter(QStringLiteral("abc 9"));
    EXPECT_TRUE(quizLoaded());
    // Takes the entry out of the user's file again, so that the installed default is back in
    // force.
    forms::programSettings(QStringLiteral("prjLoginQuiz"))->remove(loginPassword::kSettingName);
}

// A password longer than the toolkit's usual limit of a line box, pasted into the box, opens the
// quiz: what the password tool stores can be typed back.
TEST_F(PasswordForm, ALongPasswordPastedIntoTheBoxOpensTheQuiz)
{
    // 20000 + 20000 = 40000 characters, above the 32767 that a QLineEdit holds by default. A box
    // that cut the paste would hand over another text, and the digest would not match.
    const QString longPassword = QString(20000, QLatin1Char('p')) + QString(20000, QChar(u'密'));
    loginPassword::setLoginPassword(longPassword);
    QApplication::clipboard()->setText(longPassword);
    click(form->txtPassword);
    pressKey(form->txtPassword, Qt::Key_V, Qt::ControlModifier);
    click(form->cmdEnter);
    EXPECT_TRUE(quizLoaded());
    EXPECT_TRUE(modal.prompts().empty());
}

// The user has set a password of their own; then something happens to their settings file. Only
// a missing file or a missing entry gives the delivered password back; a file that is there but
// cannot be read, or holds no digest, opens the quiz to nothing and says so, naming the file.
TEST(PasswordSettingsFile, WhatTheQuizAcceptsInEachStateOfTheFile)
{
    const QString path = forms::programSettingsPath(QStringLiteral("prjLoginQuiz"));
    // ASSERT_TRUE needs a function returning void, which this lambda is; on failure it leaves only
    // the lambda, not the test.
    auto writeFile = [&path](const QByteArray &bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    };
    // Which of the two passwords gets in: the installed one, the user's own, or neither.
    enum Opens { Delivered, Own, Nothing };
    struct Case {
        const char *state;
        std::function<void()> make;
        Opens opens;
        bool unprivileged = false;  // typed while the file checks run as an ordinary user
    };
    // Lives outside the cases because the pipe must last through both logins; only the "pipe" case
    // fills it.
    std::optional<forms::testing::NamedPipe> pipe;
    const Case cases[] = {
        {"own password", [] {}, Own},
        {"missing", [&] { QFile::remove(path); }, Delivered},
        {"no entry", [&] { writeFile("[drives]\nE=/srv/files\n"); }, Delivered},
        {"unreadable", [&] { QFile::setPermissions(path, {}); }, Nothing, true},
        {"garbage", [&] {
             static const char bytes[] = "\x89PNG\r\n\x1a\n\0\0\xff\xfe garbage";
             // The bytes contain zeros, so the length comes from the array and not from a search
             // for the end; the - 1 drops the literal's closing zero.
             writeFile(QByteArray(bytes, sizeof bytes - 1));
         }, Nothing},
        {"text that is no settings", [&] { writeFile("this is not a settings file\n"); }, Nothing},
        {"entry that is no digest", [&] { writeFile("[General]\nLoginPassword=7395\n"); }, Nothing},
        {"folder", [&] { QFile::remove(path); QDir().mkpath(path); }, Nothing},
        {"link that leads nowhere", [&] { QFile::remove(path); ASSERT_TRUE(QFile::link(path + ".gone", path)); }, Nothing},
        {"pipe", [&] { pipe.emplace(path); ASSERT_TRUE(pipe->isValid()); }, Nothing},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.state);
        forms::testing::ScriptedModal modal;
        // Each case starts from a valid file with the user's own digest, and make() then spoils
        // it, so the outcome depends on that one change.
        loginPassword::setLoginPassword(QStringLiteral("mine 1"));
        c.make();
        bool opened[2] = {};
        const QString tried[2] = {QStringLiteral("7395"), QStringLiteral("mine 1")};
        for (int i = 0; i < 2; ++i) {
            auto &form = forms::testing::startProgram<frmLoginQuiz_1>();
            click(form.txtPassword);
            type(form.txtPassword, tried[i]);
            {
                // Lasts only for the click, where the file is read; starting the program and
                // typing stay outside. A privileged user could read the file whatever its
                // permissions say, and the case would prove nothing.
                std::optional<forms::testing::Unprivileged> asUser;
                if (c.unprivileged)
                    asUser.emplace();
                click(form.cmdEnter);
            }
            // The form hides itself only on the way to the quiz, so being hidden stands for a
            // password that was accepted.
            opened[i] = !form.isVisible();
            Application::resetForTesting();
        }
        EXPECT_EQ(opened[0], c.opens == Delivered);
        EXPECT_EQ(opened[1], c.opens == Own);
        if (c.opens == Nothing) {
            // One message for each login. An unreadable digest ends the handler before the count,
            // so no message about remaining tries may appear.
            EXPECT_EQ(modal.prompts().size(), 2u);
            for (const Prompt &prompt : modal.prompts()) {
                EXPECT_TRUE(prompt.prompt.contains(path)) << prompt.prompt.toStdString();
                EXPECT_EQ(prompt.title, QStringLiteral("密码"));
                EXPECT_EQ(prompt.style, MsgBoxStyle::OkOnly);
            }
        }
        if (pipe) {
            EXPECT_FALSE(pipe->blockedAReader());
            pipe.reset();
        }
        // Undoes the "unreadable" case. The path may now be a folder, which QFile::remove does not
        // delete, so removeRecursively goes first; files and links are left to the last call.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        QDir(path).removeRecursively();
        QFile::remove(path);
    }
}

} // namespace
