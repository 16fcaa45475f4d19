// The staff transfer form, driven as a user drives it: keys typed into the name box, clicks on
// the department list and the buttons, and the message boxes answered.
#include "frmStaffTransfer.h"

#include "testing/Driving.h"
#include "testing/Looks.h"
#include "testing/Mouse.h"
#include "testing/ScriptedModal.h"

#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QLineEdit>
#include <QListWidget>
#include <gtest/gtest.h>

using namespace forms;
using forms::testing::Prompt;
using forms::testing::ScriptedModal;

namespace {

// Starts the form for each test and offers one helper per user step, so a test reads as lookUp,
// chooseDept, transfer and a check of state().
class StaffTransfer : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = &forms::testing::startProgram<frmStaffTransfer>();
    }

    // Types a name into the name box and presses Enter.
    void lookUp(const QString &name)
    {
        form->txtName->setFocus();
        form->txtName->selectAll();
        // Emptying the box separately lets an empty name be looked up too, since typing one sends
        // no keys.
        forms::testing::pressKey(form->txtName, Qt::Key_Delete);
        forms::testing::type(form->txtName, name);
        forms::testing::pressKey(form->txtName, Qt::Key_Return);
    }

    // Clicks the entry's row with the mouse. A lookup must have enabled the list first, or the
    // click has no effect.
    void chooseDept(const QString &dept)
    {
        QListWidget *list = form->cboDept->listWidget();
        const auto found = list->findItems(dept, Qt::MatchExactly);
        // A failed ASSERT_EQ leaves only this helper; the calling test still runs on.
        ASSERT_EQ(found.size(), 1) << dept.toStdString();
        // The row must be in view before its rectangle can serve as a click position.
        list->scrollToItem(found.first());
        forms::testing::click(list->viewport(), list->visualItemRect(found.first()).center());
    }

    void transfer(MsgBoxAnswer answer)
    {
        // The answer is set before the click, because the message box opens while the click is
        // still being handled.
        modal.answer(answer);
        forms::testing::click(form->cmdMove);
    }

    // The stages are told apart by what is enabled: neither the list nor the button, the list
    // alone, or both.
    enum class State { NoEmployee, EmployeeFound, DeptChosen };
    State state() const
    {
        if (!form->cboDept->isEnabled()) {
            // An enabled button beside a disabled list would be a fourth combination, which the
            // form must not reach, so it fails here.
            EXPECT_FALSE(form->cmdMove->isEnabled());
            return State::NoEmployee;
        }
        return form->cmdMove->isEnabled() ? State::DeptChosen : State::EmployeeFound;
    }

    // Spells the prompt out instead of calling notInRosterPrompt, so a change of wording there
    // shows up as a failure.
    static Prompt warning(const QString &name)
    {
        return {Prompt::MessageBox, "没有名为'" + name + "'的职工！", MsgBoxStyle::Exclamation, "提示"};
    }
    static Prompt confirmation() { return {Prompt::MessageBox, "确实要调动吗？", MsgBoxStyle::YesNo + MsgBoxStyle::Question, "提示"}; }

    // A member of the fixture, so it exists before SetUp starts the program.
    ScriptedModal modal;
    frmStaffTransfer *form = nullptr;
};

TEST_F(StaffTransfer, StartsWithFocusInTheNameBoxAndTheListShownButUnusable)
{
    EXPECT_EQ(QApplication::focusWidget(), form->txtName);
    EXPECT_EQ(form->caption(), QStringLiteral("人员调动"));
    // 5175 by 2985 twips, divided by 15.
    EXPECT_EQ(form->size(), QSize(345, 199));
    EXPECT_EQ(form->cboDept->text(), QStringLiteral("外单位"));
    QStringList entries;
    for (int i = 0; i < form->cboDept->listCount(); ++i)
        entries << form->cboDept->list(i);
    // Order counts as well as content: the entries follow the index order of the department table.
    EXPECT_EQ(entries, (QStringList{"外单位", "计算机系", "数学系", "外语系", "管理系", "历史系", "生物系",
                                    "土木建筑系", "物理系", "化学系", "中文系"}));
    // The Simple style keeps the list open at all times, even while the control is disabled.
    EXPECT_TRUE(form->cboDept->listWidget()->isVisible());
    EXPECT_EQ(state(), State::NoEmployee);
    EXPECT_EQ(form->lblDept->caption(), QString());
    EXPECT_TRUE(modal.prompts().empty());
}

TEST_F(StaffTransfer, ControlsStandWhereTheLayoutPutsThem)
{
    struct Case {
        QWidget *control;
        QRect pixels;
        int fontPixels;
    };
    // Twips divided by 15, and font points times 4/3: lblDept at 120, 1560 in 14.25 points becomes
    // pixel 8, 104 in 19 pixels. cmdMove names no font in the layout and gets 12 pixels.
    const Case cases[] = {
        {form->cmdExit, {80, 144, 49, 33}, 14},    {form->txtName, {32, 40, 65, 25}, 19},
        {form->cboDept, {152, 40, 177, 140}, 16},  {form->cmdMove, {16, 144, 49, 33}, 12},
        {form->lblDeptMsg, {24, 80, 97, 17}, 14},  {form->lblNameMsg, {24, 16, 97, 17}, 14},
        {form->Label4, {192, 16, 97, 17}, 14},     {form->lblDept, {8, 104, 113, 25}, 19},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.control->geometry(), c.pixels) << c.control->objectName().toStdString();
        EXPECT_EQ(c.control->font().pixelSize(), c.fontPixels) << c.control->objectName().toStdString();
        // QFontInfo reports the font really used, where font() alone would repeat the one asked
        // for.
        EXPECT_TRUE(QFontInfo(c.control->font()).family().startsWith("AR PL UMing"))
            << c.control->objectName().toStdString();
    }
    // The mask drops the vertical alignment bits, which are not under test.
    EXPECT_EQ(form->txtName->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(form->lblDept->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(form->lblDept->palette().color(QPalette::Window), QColor(255, 255, 255));
    EXPECT_EQ(forms::testing::ringColour(forms::testing::shownImage(form->lblDept)),
              forms::toQColor(forms::SystemColor::WindowFrame));
    // The graphical button shows the arrow at 32 pixels and is announced by its tip text.
    EXPECT_EQ(form->cmdMove->text(), QString());
    EXPECT_EQ(form->cmdMove->iconSize(), QSize(32, 32));
    EXPECT_EQ(form->cmdMove->icon().availableSizes().size(), 2);
    EXPECT_EQ(form->cmdMove->toolTip(), QStringLiteral("调动"));
    EXPECT_EQ(form->cmdMove->accessibleName(), QStringLiteral("调动"));
    EXPECT_EQ(form->cmdExit->accessibleName(), QStringLiteral("退出"));
    EXPECT_EQ(form->lblNameMsg->accessibleName(), QStringLiteral("输入职工姓名"));
}

// What assistive tools and UI automation see: every control found by the text a user reads.
TEST_F(StaffTransfer, AccessibilityTreeNamesControlsByWhatTheUserSees)
{
    QStringList names;
    // A std::function, so that the lambda can call itself on each child.
    std::function<void(QAccessibleInterface *)> collect = [&](QAccessibleInterface *node) {
        if (!node)
            return;
        names << node->text(QAccessible::Name);
        for (int i = 0; i < node->childCount(); ++i)
            collect(node->child(i));
    };
    collect(QAccessible::queryAccessibleInterface(form));
    // The last two are list entries, so the walk must reach inside the combo box. contains()
    // compares whole strings, so the title 人员调动 cannot stand in for the button's 调动.
    for (const char *expected : {"人员调动", "调动", "退出", "输入职工姓名", "职工所属部门", "全校部门名称", "计算机系", "中文系"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(expected))) << expected;
}

TEST_F(StaffTransfer, TabOrderRunsThroughTheEnabledControlsByTabIndex)
{
    // Without a lookup and a choice, the list and the button would be disabled and Tab would pass
    // them by.
    lookUp("王五");
    chooseDept("数学系");
    form->cmdMove->setFocus();
    // From cmdMove at index 0 the order is cboDept 1, txtName 2, cmdExit 7 and round again; the
    // labels at 3 to 6 take no focus. The combo box is entered through its edit field.
    const QWidget *expected[] = {form->cboDept->editField(), form->txtName, form->cmdExit, form->cmdMove};
    for (const QWidget *next : expected) {
        forms::testing::pressKey(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
}

TEST_F(StaffTransfer, NamesNotInTheRosterAreWarnedAboutAndClearEverything)
{
    // Near misses of 王五 show that the comparison neither trims spaces nor accepts part of a name.
    for (const QString &name : {QString(), QStringLiteral(" 王五"), QStringLiteral("王五 "), QStringLiteral("王"),
                               QStringLiteral("wang")}) {
        lookUp("方晓岚");  // from Employee found, with a department on show
        chooseDept("外语系");
        ASSERT_EQ(state(), State::DeptChosen);
        // Drops the warning of the round before, so that exactly one prompt is expected below.
        modal.clear();
        lookUp(name);
        EXPECT_EQ(modal.prompts(), std::vector<Prompt>{warning(name)}) << name.toStdString();
        EXPECT_EQ(form->txtName->text(), QString());
        // The first edit inside lookUp already disables the controls, but only the failed search
        // clears the caption.
        EXPECT_EQ(form->lblDept->caption(), QString());
        EXPECT_EQ(state(), State::NoEmployee);
    }
}

TEST_F(StaffTransfer, FoundNameShowsItsDepartmentAndOnlyEnterSearches)
{
    forms::testing::type(form->txtName, "龙飞");
    EXPECT_EQ(form->lblDept->caption(), QString());  // typing alone never searches
    forms::testing::pressKey(form->txtName, Qt::Key_Return);
    EXPECT_EQ(form->lblDept->caption(), QStringLiteral("化学系"));
    EXPECT_EQ(form->txtName->text(), QStringLiteral("龙飞"));
    EXPECT_EQ(state(), State::EmployeeFound);
    EXPECT_EQ(form->cboDept->text(), QStringLiteral("外单位"));  // the list's text is not touched
    EXPECT_TRUE(modal.prompts().empty());
}

TEST_F(StaffTransfer, EditingTheNameAfterALookupDisablesButKeepsTheDepartmentOnShow)
{
    lookUp("石川");
    chooseDept("中文系");
    ASSERT_EQ(state(), State::DeptChosen);
    // Leaves 石 in the box. The change disables both controls and writes no caption.
    forms::testing::pressKey(form->txtName, Qt::Key_Backspace);
    EXPECT_EQ(state(), State::NoEmployee);
    // Still the department the lookup found, not the 中文系 chosen in the list, because no transfer
    // was confirmed.
    EXPECT_EQ(form->lblDept->caption(), QStringLiteral("外语系"));
    EXPECT_EQ(form->txtName->text(), QStringLiteral("石"));
}

TEST_F(StaffTransfer, YesMovesTheEmployeeAndALaterLookupShowsTheNewDepartment)
{
    lookUp("王五");
    EXPECT_EQ(state(), State::EmployeeFound);
    chooseDept("中文系");
    EXPECT_EQ(state(), State::DeptChosen);
    transfer(MsgBoxAnswer::Yes);
    EXPECT_EQ(modal.prompts(), std::vector<Prompt>{confirmation()});
    EXPECT_EQ(form->lblDept->caption(), QStringLiteral("中文系"));
    EXPECT_EQ(state(), State::EmployeeFound);
    // Another employee's lookup replaces the caption, so the next one has to read 王五's department
    // back from the table.
    lookUp("邵志远");
    lookUp("王五");
    EXPECT_EQ(form->lblDept->caption(), QStringLiteral("中文系"));
}

// A press that slides to another entry before the button comes up chooses the entry it ends on,
// the one the list shows chosen.
TEST_F(StaffTransfer, PressingAnEntryAndSlidingToAnotherChoosesTheOneReleasedOn)
{
    QListWidget *list = form->cboDept->listWidget();
    // Presses on row 0, passes over row 1 and releases on row 2.
    const auto slide = [list] {
        forms::testing::stroke(list->viewport(), {list->visualItemRect(list->item(0)).center(),
                                                  list->visualItemRect(list->item(1)).center(),
                                                  list->visualItemRect(list->item(2)).center()});
    };
    slide();  // the list cannot be used yet
    EXPECT_EQ(form->cboDept->text(), QStringLiteral("外单位"));
    EXPECT_EQ(state(), State::NoEmployee);
    lookUp("王五");
    slide();
    // Row 2 is 数学系, counting from 外单位 at row 0.
    EXPECT_EQ(list->currentRow(), 2);
    EXPECT_EQ(form->cboDept->text(), QStringLiteral("数学系"));
    EXPECT_EQ(state(), State::DeptChosen);
}

TEST_F(StaffTransfer, NoChangesNothingAndChoosingAgainEnablesTheButtonAgain)
{
    lookUp("王五");
    chooseDept("中文系");
    transfer(MsgBoxAnswer::No);
    EXPECT_EQ(form->lblDept->caption(), QStringLiteral("数学系"));
    // No disables the button just as Yes does, while the list stays usable.
    EXPECT_EQ(state(), State::EmployeeFound);
    chooseDept("外单位");
    EXPECT_EQ(state(), State::DeptChosen);
    // A fresh lookup reads the stored table, so it shows that neither the refused transfer nor the
    // second choice wrote to it.
    lookUp("王五");
    EXPECT_EQ(form->lblDept->caption(), QStringLiteral("数学系"));
}

// The transfer takes the combo box's text as it stands, without comparing it with the department
// table; an empty text is stored too.
TEST_F(StaffTransfer, TextTypedIntoTheListsEditFieldIsWhatATransferStores)
{
    struct Case {
        QString typed;  // replaces the edit field's text after an entry was chosen
        QString stored;
    };
    // Both rounds use the same form, so the empty text has to overwrite the 后勤处 stored by the
    // first.
    for (const Case &c : {Case{"后勤处", "后勤处"}, Case{"", ""}}) {
        lookUp("贺鸣");
        // Choosing an entry comes first because the list's click enables the button; typing over
        // the text afterwards leaves it enabled.
        chooseDept("历史系");
        QLineEdit *edit = form->cboDept->editField();
        edit->setFocus();
        edit->selectAll();
        forms::testing::pressKey(edit, Qt::Key_Delete);
        forms::testing::type(edit, c.typed);
        ASSERT_EQ(state(), State::DeptChosen);
        transfer(MsgBoxAnswer::Yes);
        EXPECT_EQ(form->lblDept->caption(), c.stored);
        lookUp("贺鸣");
        EXPECT_EQ(form->lblDept->caption(), c.stored);
    }
}

TEST_F(StaffTransfer, MovingOneEmployeeLeavesOthersOfTheSameDepartmentAlone)
{
    lookUp("方晓岚");
    chooseDept("物理系");
    transfer(MsgBoxAnswer::Yes);
    // Each roster row holds its own department text, so these two keep 计算机系 when 方晓岚, who started
    // there too, is moved.
    for (const QString &name : {QStringLiteral("韦子健"), QStringLiteral("钟立新")}) {
        lookUp(name);
        EXPECT_EQ(form->lblDept->caption(), QStringLiteral("计算机系")) << name.toStdString();
    }
    lookUp("方晓岚");
    EXPECT_EQ(form->lblDept->caption(), QStringLiteral("物理系"));
}

TEST_F(StaffTransfer, ExitButtonAndCloseBoxEndTheProgram)
{
    forms::testing::click(form->cmdExit);
    EXPECT_TRUE(Program::hasEnded());
    // hasEnded() is already true here; without the reset the last check would pass whatever
    // close() did.
    Application::resetForTesting();
    frmStaffTransfer &again = instance<frmStaffTransfer>();
    again.Show();
    again.close();
    EXPECT_TRUE(Program::hasEnded());
}

} // namespace
