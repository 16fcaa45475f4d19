// A form's life, its layout, its focus and its events, on small forms of the tests' own.
#include "dialogs/Modal.h"
#include "forms/hosting/Application.h"
#include "forms/kinds/ComboBox.h"
#include "forms/kinds/CommandButton.h"
#include "forms/hosting/Form.h"
#include "forms/kinds/Label.h"
#include "forms/kinds/TextBox.h"
#include "testing/Driving.h"
#include "testing/Mouse.h"
#include "testing/ScriptedModal.h"

#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <functional>

using namespace forms;
using forms::testing::ScriptedModal;

namespace {

// Tab order differs from row order on purpose: index 0 is disabled and index 2 is a label, so
// focus has to step over both. Manual start-up keeps the place given here, 600 and 450 units,
// which is 40 and 30 pixels.
const Layout kSampleLayout{
    {"frmSample", formRow, 600, 450, 3000, 1500, "样例", {.startUpPosition = StartUpPosition::Manual}},
    {
        {"cmdLast", kind<CommandButton>, 1500, 900, 900, 450, "最后", {.tabIndex = 3}},
        {"txtFirst", kind<TextBox>, 150, 150, 1200, 375, "", {.tabIndex = 1}},
        {"cmdOff", kind<CommandButton>, 150, 900, 900, 450, "关", {.tabIndex = 0, .enabled = false}},
        {"lblInfo", kind<Label>, 1500, 150, 1200, 375, "说明", {.font = song(12), .tabIndex = 2}},
        {"cboList", kind<ComboBox>, 150, 600, 1200, 900, "", {.tabIndex = 4}, {.style = ComboStyle::Simple}},
    },
};

// Counts what happens to it, and fails where the test asks it to.
class frmSample : public Form {
public:
    // The handlers are tied in the constructor, ahead of Load, so that Form_Load is there to fill
    // the list when the event comes.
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
    // Starts true, so a Load that never ran fails the test just as one that ran too late does.
    bool visibleDuringLoad = true;
    // Runs inside cmdLast_Click after the count goes up; a test sets it to throw or to end the
    // program from within an event. Left empty, a click is only counted.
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
    // The key comes by reference, so what the handler leaves in it is what the box takes: 'a' goes
    // in as 'A', and 0 drops the key.
    void txtFirst_KeyPress(short &keyAscii)
    {
        if (keyAscii == 'a')
            keyAscii = 'A';
        else if (keyAscii == 'x')
            keyAscii = 0;
    }
    void cboList_Click() { ++listClicks; }
};

// A second form without controls, there to keep the program running, or to be the last one loaded,
// while frmSample closes.
const Layout kOtherLayout{{"frmOther", formRow, 0, 0, 1500, 1500, "其他", {.startUpPosition = StartUpPosition::WindowsDefault}}, {}};

class frmOther : public Form {
public:
    frmOther() : Form(kOtherLayout) {}
};

class Runtime : public ::testing::Test {
protected:
    // Shows the one shared frmSample and returns a reference to it. The reference holds only until
    // the form is unloaded and deleted, so tests that go that far watch it through a QPointer.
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
    // Asking for the instance again gives the same object and must not run Load a second time.
    EXPECT_EQ(&instance<frmSample>(), &form);
    EXPECT_EQ(form.loads, 1);
}

TEST_F(Runtime, LayoutGivesClientAreaPlaceAndControlGeometryInPixels)
{
    frmSample &form = start();
    // 3000 by 1500 units at 15 to the pixel. The button below works out the same way: 1500, 900,
    // 900 and 450 become 100, 60, 60 and 30.
    EXPECT_EQ(form.size(), QSize(200, 100));
    EXPECT_EQ(form.geometry().topLeft(), QPoint(40, 30));
    EXPECT_EQ(form.caption(), QStringLiteral("样例"));
    EXPECT_EQ(form.control<CommandButton>("cmdLast")->geometry(), QRect(100, 60, 60, 30));
    // Points become pixels at 96 to the inch: 12 * 96 / 72 = 16, and 9 points give 12.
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
    // The combo box hands the focus to its inner edit field, so the focus widget is that field and
    // not the combo box.
    EXPECT_EQ(QApplication::focusWidget(), cboList->editField());
}

TEST_F(Runtime, ComboBoxFirstInTabOrderTakesTheFirstFocusInItsEditField)
{
    // The combo box is second in the table but first in tab order, so a focus that followed row
    // order would land on txtAfter and fail.
    const Layout layout{{"frmCombo", formRow, 0, 0, 3000, 1500, "组合", {}},
                        {{"txtAfter", kind<TextBox>, 0, 0, 1200, 375, "", {.tabIndex = 1}},
                         {"cboFirst", kind<ComboBox>, 0, 500, 1200, 900, "", {.tabIndex = 0}, {.style = ComboStyle::Simple}}}};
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
    // The same click on the enabled button is counted, which shows that the first one was held
    // back by the disabled state and did not simply miss.
    cmdLast->setEnabled(true);
    forms::testing::click(cmdLast);
    EXPECT_EQ(form.clicks, 1);
}

TEST_F(Runtime, KeyPressHandlerMayChangeOrSwallowTheKey)
{
    frmSample &form = start();
    auto *txtFirst = form.control<TextBox>("txtFirst");
    // Traced through txtFirst_KeyPress: a becomes A, b passes, x is dropped and c passes, which
    // leaves "Abc".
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
    // Item rectangles are in the coordinates of the viewport, and the viewport is what receives
    // the mouse, so the click goes there and not to the list widget.
    forms::testing::click(list->viewport(), list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(cboList->text(), QStringLiteral("乙"));
    EXPECT_EQ(cboList->listIndex(), 1);
    EXPECT_EQ(form.listClicks, 1);
    // Typing into the edit field is no choice of an entry.
    forms::testing::type(cboList->editField(), QStringLiteral("丁"));
    EXPECT_EQ(cboList->text(), QStringLiteral("乙丁"));
    // The text "乙丁" matches no entry, so the index falls back to -1 while the click count stays at
    // 1.
    EXPECT_EQ(cboList->listIndex(), -1);
    EXPECT_EQ(form.listClicks, 1);
    // The arrow keys in the edit field move through the list, choosing as they go.
    forms::testing::pressKey(cboList->editField(), Qt::Key_Down);
    // With nothing chosen, Down starts from index -1 and reaches entry 0, then entry 1. Each step
    // counts as a choice, so the count goes from 1 to 3.
    EXPECT_EQ(cboList->text(), QStringLiteral("甲"));
    forms::testing::pressKey(cboList->editField(), Qt::Key_Down);
    EXPECT_EQ(cboList->text(), QStringLiteral("乙"));
    EXPECT_EQ(form.listClicks, 3);
    // Three entries allow the indices 0 to 2; 3 is the first one past the end.
    EXPECT_THROW(cboList->setListIndex(3), RuntimeError);
}

// What the toolkit itself puts on screen is in Chinese too: the edit menu of a text box.
TEST_F(Runtime, TextBoxEditMenuIsInChinese)
{
    frmSample &form = start();
    auto *txtFirst = form.control<TextBox>("txtFirst");
    // Qt opens a context menu on the press or on the release, depending on the platform, so both
    // are sent.
    forms::testing::press(txtFirst, Qt::RightButton, txtFirst->rect().center());
    forms::testing::release(txtFirst, Qt::RightButton, txtFirst->rect().center());
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    const QRegularExpression chinese(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
    for (QAction *action : menu->actions()) {
        if (!action->isSeparator()) {
            // An action's text may carry its shortcut after a tab, so only the label before the
            // tab is looked at.
            EXPECT_TRUE(action->text().section(QLatin1Char('\t'), 0, 0).contains(chinese)) << action->text().toStdString();
        }
    }
    menu->close();
}

TEST_F(Runtime, UntrappedErrorIsShownAndEndsTheProgram)
{
    frmSample &form = start();
    // Nothing in frmSample catches this, so the error leaves the event handler untrapped.
    form.onClick = [] { throw Error::typeMismatch(); };
    forms::testing::click(form.control<CommandButton>("cmdLast"));
    // Exactly one message is expected, and the checks after it read element 0, so the test stops
    // here if there is none.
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
    // A click made by code does not need a visible button, so this still tries to raise the event;
    // the count staying at 1 shows that the handler did not run.
    cmdLast->click();
    EXPECT_EQ(form.clicks, 1);
    // Objects given to deleteLater go only when their deferred delete event is handled. No event
    // loop runs here, so it is flushed by hand; after this neither form nor cmdLast may be used.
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
    // Unloading, unlike hiding, takes the last form off the loaded list, and that ends the
    // program.
    other.unload();
    EXPECT_TRUE(Program::hasEnded());
}

TEST_F(Runtime, AFormUnloadedAndReferencedAgainLoadsAfresh)
{
    frmSample &first = start();
    // Keeps a second form loaded, since closing the only one would end the program before
    // frmSample could be loaded again.
    instance<frmOther>();
    QPointer<frmSample> old(&first);
    first.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(old.isNull());
    // The count belongs to the object, so 1 here means that Load ran on a new form; referring to
    // it is enough, without Show.
    EXPECT_EQ(instance<frmSample>().loads, 1);
}

} // namespace
