// The runtime's life cycle, layouts and events, on small forms of the tests' own.
#include "dialogs/Modal.h"
#include "forms/Application.h"
#include "forms/ComboBox.h"
#include "forms/CommandButton.h"
#include "forms/Form.h"
#include "forms/Label.h"
#include "forms/TextBox.h"
#include "testing/Driving.h"
#include "testing/Mouse.h"
#include "testing/ScriptedModal.h"

#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace forms;
using forms::testing::Prompt;
using forms::testing::ScriptedModal;

namespace {

const Layout kSampleLayout{
    {"frmSample", formRow, 600, 450, 3000, 1500, "样例", {.startUpPosition = 0}},
    {
        {"cmdLast", kind<CommandButton>, 1500, 900, 900, 450, "最后", {.tabIndex = 3}},
        {"txtFirst", kind<TextBox>, 150, 150, 1200, 375, "", {.tabIndex = 1}},
        {"cmdOff", kind<CommandButton>, 150, 900, 900, 450, "关", {.tabIndex = 0, .enabled = false}},
        {"lblInfo", kind<Label>, 1500, 150, 1200, 375, "说明", {.font = song(12), .tabIndex = 2}},
        {"cboList", kind<ComboBox>, 150, 600, 1200, 900, "", {.tabIndex = 4}, {.style = 1}},
    },
};

// Counts what happens to it, and fails where the test asks it to.
class frmSample : public Form {
public:
    frmSample() : Form(kSampleLayout)
    {
        on(this, &Form::Load, &frmSample::Form_Load);
        on(control<CommandButton>("cmdLast"), &CommandButton::Click, &frmSample::cmdLast_Click);
        on(control<TextBox>("txtFirst"), &TextBox::KeyPress, &frmSample::txtFirst_KeyPress);
        on(control<ComboBox>("cboList"), &ComboBox::Click, &frmSample::cboList_Click);
    }

    int loads = 0;
    int clicks = 0;
    int listClicks = 0;
    bool visibleDuringLoad = true;
    std::function<void()> onClick;

private:
    void Form_Load()
    {
        ++loads;
        visibleDuringLoad = isVisible();
        auto *list = control<ComboBox>("cboList");
        for (const char *item : {"甲", "乙", "丙"})
            list->addItem(QString::fromUtf8(item));
    }
    void cmdLast_Click()
    {
        ++clicks;
        if (onClick)
            onClick();
    }
    void txtFirst_KeyPress(short &keyAscii)
    {
        if (keyAscii == 'a')
            keyAscii = 'A';
        else if (keyAscii == 'x')
            keyAscii = 0;
    }
    void cboList_Click() { ++listClicks; }
};

const Layout kOtherLayout{{"frmOther", formRow, 0, 0, 1500, 1500, "其他", {.startUpPosition = 3}}, {}};
class frmOther : public Form {
public:
    frmOther() : Form(kOtherLayout) {}
};

class Runtime : public ::testing::Test {
protected:
    frmSample &start()
    {
        frmSample &form = instance<frmSample>();
        form.Show();
        forms::testing::showAndWait(&form);
        return form;
    }
    ScriptedModal modal;
};

TEST_F(Runtime, LoadRunsOnceBeforeTheFormShows)
{
    frmSample &form = start();
    EXPECT_EQ(form.loads, 1);
    EXPECT_FALSE(form.visibleDuringLoad);
    EXPECT_EQ(&instance<frmSample>(), &form);
    EXPECT_EQ(form.loads, 1);
}

TEST_F(Runtime, LayoutGivesClientAreaPlaceAndControlGeometryInPixels)
{
    frmSample &form = start();
    EXPECT_EQ(form.size(), QSize(200, 100));
    EXPECT_EQ(form.geometry().topLeft(), QPoint(40, 30));
    EXPECT_EQ(form.caption(), QStringLiteral("样例"));
    EXPECT_EQ(form.control<CommandButton>("cmdLast")->geometry(), QRect(100, 60, 60, 30));
    EXPECT_EQ(form.control<Label>("lblInfo")->font().pixelSize(), 16);
    EXPECT_EQ(form.font().pixelSize(), 12);  // the default form font, 9 pt
}

TEST_F(Runtime, FocusStartsAtTheFirstEnabledControlAndTabFollowsTabIndices)
{
    frmSample &form = start();
    auto *txtFirst = form.control<TextBox>("txtFirst");
    auto *cmdLast = form.control<CommandButton>("cmdLast");
    auto *cboList = form.control<ComboBox>("cboList");
    ASSERT_EQ(QApplication::focusWidget(), txtFirst);  // cmdOff (tab index 0) is disabled
    forms::testing::pressKey(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), cmdLast);  // the label takes no focus
    forms::testing::pressKey(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), cboList->editField());
}

TEST_F(Runtime, ComboBoxFirstInTabOrderTakesTheFirstFocusInItsEditField)
{
    const Layout layout{{"frmCombo", formRow, 0, 0, 3000, 1500, "组合", {}},
                        {{"txtAfter", kind<TextBox>, 0, 0, 1200, 375, "", {.tabIndex = 1}},
                         {"cboFirst", kind<ComboBox>, 0, 500, 1200, 900, "", {.tabIndex = 0}, {.style = 1}}}};
    Form form(layout);
    form.Show();
    forms::testing::showAndWait(&form);
    EXPECT_EQ(QApplication::focusWidget(), form.control<ComboBox>("cboFirst")->editField());
}

TEST_F(Runtime, DisabledControlsRaiseNothing)
{
    frmSample &form = start();
    auto *cmdLast = form.control<CommandButton>("cmdLast");
    cmdLast->setEnabled(false);
    forms::testing::click(cmdLast);
    EXPECT_EQ(form.clicks, 0);
    cmdLast->setEnabled(true);
    forms::testing::click(cmdLast);
    EXPECT_EQ(form.clicks, 1);
}

TEST_F(Runtime, KeyPressHandlerMayChangeOrSwallowTheKey)
{
    frmSample &form = start();
    auto *txtFirst = form.control<TextBox>("txtFirst");
    forms::testing::type(txtFirst, QStringLiteral("abxc"));
    EXPECT_EQ(txtFirst->text(), QStringLiteral("Abc"));
}

TEST_F(Runtime, SimpleComboShowsItsListAndChoosingAnEntryFillsTheEditField)
{
    frmSample &form = start();
    auto *cboList = form.control<ComboBox>("cboList");
    ASSERT_EQ(cboList->listCount(), 3);
    EXPECT_TRUE(cboList->listWidget()->isVisible());
    QListWidget *list = cboList->listWidget();
    forms::testing::click(list->viewport(), list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(cboList->text(), QStringLiteral("乙"));
    EXPECT_EQ(cboList->listIndex(), 1);
    EXPECT_EQ(form.listClicks, 1);
    // Typing into the edit field is no choice of an entry.
    forms::testing::type(cboList->editField(), QStringLiteral("丁"));
    EXPECT_EQ(cboList->text(), QStringLiteral("乙丁"));
    EXPECT_EQ(cboList->listIndex(), -1);
    EXPECT_EQ(form.listClicks, 1);
    // The arrow keys in the edit field move through the list, choosing as they go.
    forms::testing::pressKey(cboList->editField(), Qt::Key_Down);
    EXPECT_EQ(cboList->text(), QStringLiteral("甲"));
    forms::testing::pressKey(cboList->editField(), Qt::Key_Down);
    EXPECT_EQ(cboList->text(), QStringLiteral("乙"));
    EXPECT_EQ(form.listClicks, 3);
    EXPECT_THROW(cboList->setListIndex(3), RuntimeError);
}

// What the toolkit itself puts on screen is in Chinese too: the edit menu of a text box.
TEST_F(Runtime, TextBoxEditMenuIsInChinese)
{
    frmSample &form = start();
    auto *txtFirst = form.control<TextBox>("txtFirst");
    forms::testing::press(txtFirst, Qt::RightButton, txtFirst->rect().center());
    forms::testing::release(txtFirst, Qt::RightButton, txtFirst->rect().center());
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    const QRegularExpression chinese(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
    for (QAction *action : menu->actions()) {
        if (!action->isSeparator()) {
            EXPECT_TRUE(action->text().section(QLatin1Char('\t'), 0, 0).contains(chinese)) << action->text().toStdString();
        }
    }
    menu->close();
}

TEST_F(Runtime, UntrappedErrorIsShownAndEndsTheProgram)
{
    frmSample &form = start();
    form.onClick = [] { throw Error::typeMismatch(); };
    forms::testing::click(form.control<CommandButton>("cmdLast"));
    ASSERT_EQ(modal.prompts().size(), 1u);
    EXPECT_TRUE(modal.prompts()[0].prompt.contains(QStringLiteral("13")));
    EXPECT_TRUE(modal.prompts()[0].prompt.contains(QStringLiteral("类型不匹配")));
    EXPECT_EQ(modal.prompts()[0].style, MsgBoxStyle::Critical);
    EXPECT_TRUE(Program::hasEnded());
}

TEST_F(Runtime, NoEventRunsAfterTheProgramEnds)
{
    frmSample &form = start();
    QPointer<frmSample> alive(&form);
    auto *cmdLast = form.control<CommandButton>("cmdLast");
    form.onClick = [] { Program::end(); };
    forms::testing::click(cmdLast);
    ASSERT_TRUE(Program::hasEnded());
    EXPECT_FALSE(form.isVisible());
    cmdLast->click();
    EXPECT_EQ(form.clicks, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

TEST_F(Runtime, ProgramEndsWhenItsLastLoadedFormClosesAndHiddenFormsCount)
{
    frmSample &form = start();
    frmOther &other = instance<frmOther>();
    other.Show();
    other.Hide();
    form.close();
    EXPECT_FALSE(Program::hasEnded());  // frmOther is hidden but loaded
    EXPECT_EQ(Application::loadedForms(), QList<Form *>{&other});
    other.unload();
    EXPECT_TRUE(Program::hasEnded());
}

TEST_F(Runtime, AFormUnloadedAndReferencedAgainLoadsAfresh)
{
    frmSample &first = start();
    instance<frmOther>();
    QPointer<frmSample> old(&first);
    first.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(old.isNull());
    EXPECT_EQ(instance<frmSample>().loads, 1);
}

TEST(Traps, ResumeNextSkipsOnlyTheFailingStatement)
{
    std::vector<int> ran;
    resumeNext({
        [&] { ran.push_back(1); },
        [&] { throw Error::subscriptOutOfRange(); },
        [&] { ran.push_back(3); },
    });
    EXPECT_EQ(ran, (std::vector<int>{1, 3}));
}

TEST(Traps, ErrorBlockGetsTheErrorAndTheRestOfTheBodyIsSkipped)
{
    int number = 0;
    bool rest = false;
    onErrorGoTo(
        [&] {
            const int list[2] = {1, 2};
            at(list, 2);
            rest = true;
        },
        [&](const RuntimeError &error) { number = error.number(); });
    EXPECT_EQ(number, 9);
    EXPECT_FALSE(rest);
}

TEST(Fonts, WindowsFaceNamesResolveToInstalledChineseFaces)
{
    EXPECT_TRUE(QFontInfo(toQFont(song(12))).family().startsWith(QStringLiteral("AR PL UMing")));
    EXPECT_TRUE(QFontInfo(toQFont(xinwei(12))).family().startsWith(QStringLiteral("AR PL UKai")));
    EXPECT_EQ(toQFont(song(10.5)).pixelSize(), 14);
    EXPECT_EQ(toQFont(song(14.25)).pixelSize(), 19);
}

TEST(Accessibility, NamesAreCaptionsOrTipTextsWhereAPictureShows)
{
    const Layout layout{{"frmA", formRow, 0, 0, 1500, 1500, "甲", {}},
                        {{"cmdPic", kind<CommandButton>, 0, 0, 500, 500, "", {.toolTipText = "调动"}, {.style = 1}},
                         {"cmdText", kind<CommandButton>, 0, 500, 500, 500, "退出", {.toolTipText = "离开"}},
                         {"lblText", kind<Label>, 0, 1000, 500, 500, "标签", {.toolTipText = "标签框"}}}};
    Form form(layout);
    EXPECT_EQ(form.control<CommandButton>("cmdPic")->accessibleName(), QStringLiteral("调动"));
    EXPECT_EQ(form.control<CommandButton>("cmdText")->accessibleName(), QStringLiteral("退出"));
    EXPECT_EQ(form.control<Label>("lblText")->accessibleName(), QStringLiteral("标签"));
    form.control<Label>("lblText")->setCaption(QStringLiteral("新"));
    EXPECT_EQ(form.control<Label>("lblText")->accessibleName(), QStringLiteral("新"));
}

// The real message box, answered by clicking its buttons as a user would.
TEST(MessageBox, ShowsChineseButtonsAndReturnsTheAnswerClicked)
{
    struct Case {
        int style;
        QStringList buttons;
        QString click;
        int answer;
    };
    const Case cases[] = {
        {MsgBoxStyle::YesNo + MsgBoxStyle::Question, {"是(&Y)", "否(&N)"}, "是(&Y)", MsgBoxAnswer::Yes},
        {MsgBoxStyle::YesNo + MsgBoxStyle::Question, {"是(&Y)", "否(&N)"}, "否(&N)", MsgBoxAnswer::No},
        {MsgBoxStyle::Exclamation, {"确定"}, "确定", MsgBoxAnswer::Ok},
    };
    for (const Case &c : cases) {
        QStringList shown;
        QString title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QMessageBox *box = nullptr;
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *shownBox = qobject_cast<QMessageBox *>(top); shownBox && shownBox->isVisible())
                    box = shownBox;
            if (!box)
                return;
            poll.stop();
            title = box->windowTitle();
            icon = box->icon();
            for (QAbstractButton *button : box->buttons())
                shown << button->text();
            for (QAbstractButton *button : box->buttons())
                if (button->text() == c.click)
                    button->click();
        });
        poll.start();
        EXPECT_EQ(msgBox(QStringLiteral("确实要调动吗？"), c.style, QStringLiteral("提示")), c.answer);
        shown.sort();
        QStringList expected = c.buttons;
        expected.sort();
        EXPECT_EQ(shown, expected);
        EXPECT_EQ(title, QStringLiteral("提示"));
        EXPECT_EQ(icon, (c.style & 0x70) == MsgBoxStyle::Question ? QMessageBox::Question : QMessageBox::Warning);
    }
}

// Once the real message box is up, lets the user act on it.
void whenMessageBoxShows(std::function<void(QMessageBox *)> act)
{
    auto *poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        act(box);
    });
    poll->start();
}

// What a reader of the screen is told the box says: the prompt's label as assistive tools see it.
QString whatAssistiveToolsRead(QMessageBox *box)
{
    for (QLabel *label : box->findChildren<QLabel *>())
        if (label->isVisible() && !label->text().isEmpty())
            return QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
    return {};
}

// A prompt that quotes what the user typed shows it as typed, even where it reads like markup.
TEST(MessageBox, ShowsThePromptAsWritten)
{
    for (const QString &prompt : {QStringLiteral("没有名为'<b>王五</b>'的职工！"), QStringLiteral("没有名为'&lt;王五'的职工！")}) {
        QString read;
        whenMessageBoxShows([&](QMessageBox *box) {
            read = whatAssistiveToolsRead(box);
            box->buttons().constFirst()->click();
        });
        msgBox(prompt, MsgBoxStyle::Exclamation, QStringLiteral("提示"));
        EXPECT_EQ(read.toStdString(), prompt.toStdString());
    }
}

// A prompt far longer than the screen (a megabyte pasted as a name) keeps the box and its button
// on the screen, and assistive tools still read the whole prompt.
TEST(MessageBox, ALongPromptStaysWithinTheScreen)
{
    const QString name = QStringLiteral("很长的名字 ").repeated(1 << 17);
    const QString prompts[] = {
        QStringLiteral("没有名为'%1'的职工！").arg(name),
        QStringLiteral("一行\n").repeated(3000),
        QString(200000, QLatin1Char('x')),
        QStringLiteral("没有名为'%1'的职工！").arg(QString(300, QLatin1Char('y'))),  // short, but one unbroken word
    };
    for (const QString &prompt : prompts) {
        QRect box;
        QRect button;
        QRect screen;
        QString read;
        QString shown;
        whenMessageBoxShows([&](QMessageBox *shownBox) {
            box = shownBox->frameGeometry();
            QAbstractButton *ok = shownBox->buttons().constFirst();
            button = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
            screen = shownBox->screen()->availableGeometry();
            read = whatAssistiveToolsRead(shownBox);
            shown = shownBox->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))->text().remove(QChar(0x200B));
            ok->click();
        });
        msgBox(prompt, MsgBoxStyle::Exclamation, QStringLiteral("提示"));
        SCOPED_TRACE(prompt.left(20).toStdString());
        EXPECT_TRUE(screen.contains(box)) << box.width() << " x " << box.height() << " at " << box.x() << ", " << box.y()
                                          << " on a screen of " << screen.width() << " x " << screen.height();
        EXPECT_TRUE(screen.contains(button));
        EXPECT_TRUE(read == prompt) << "assistive tools read " << read.size() << " of " << prompt.size() << " characters";
        // What is shown begins and ends as the prompt does.
        EXPECT_TRUE(shown.startsWith(prompt.left(10)) && shown.endsWith(prompt.right(10))) << shown.left(40).toStdString();
    }
}

} // namespace
