#include "forms/hosting/Form.h"
#include "forms/kinds/Frame.h"
#include "forms/kinds/OptionButton.h"
#include "testing/Driving.h"

#include <QAccessible>
#include <QApplication>
#include <gtest/gtest.h>
#include <functional>
#include <map>

namespace {

using namespace forms;
using forms::testing::click;
using forms::testing::pressKey;
using forms::testing::showAndWait;

// Two frames of two option buttons each, and three more on the form itself: three groups.
const Layout kGroups{
    {"frmGroups", formRow, 0, 0, 4500, 3000, "groups"},
    {
        {"fraA", kind<Frame>, 120, 120, 1500, 1200, "A", {.tabIndex = 0}},
        {"optA1", kind<OptionButton>, 120, 300, 1200, 300, "A1", {.tabIndex = 1, .container = "fraA"}},
        {"optA2", kind<OptionButton>, 120, 700, 1200, 300, "A2", {.tabIndex = 2, .container = "fraA"}},
        {"fraB", kind<Frame>, 1800, 120, 1500, 1200, "B", {.tabIndex = 3}},
        {"optB1", kind<OptionButton>, 120, 300, 1200, 300, "B1", {.tabIndex = 4, .container = "fraB"}},
        {"optB2", kind<OptionButton>, 120, 700, 1200, 300, "B2", {.tabIndex = 5, .container = "fraB"}},
        {"optF1", kind<OptionButton>, 120, 1800, 1200, 300, "F1", {.tabIndex = 6}},
        {"optF2", kind<OptionButton>, 120, 2200, 1200, 300, "F2", {.tabIndex = 7}},
        {"optF3", kind<OptionButton>, 120, 2600, 1200, 300, "F3", {.tabIndex = 8}},
    },
};

class OptionGroups : public ::testing::Test {
protected:
    Form form{kGroups};
    OptionButton *opt(const char *name) { return form.control<OptionButton>(name); }

    // The name of the option button that has the focus.
    std::string focused()
    {
        for (Control *control : form.controls())
            if (control->widget() == QApplication::focusWidget())
                return control->name().toStdString();
        return "(none)";
    }

    // The names of the selected buttons, in layout order.
    std::string selected()
    {
        std::string names;
        for (const char *name : {"optA1", "optA2", "optB1", "optB2", "optF1", "optF2", "optF3"})
            if (opt(name)->value())
                names += std::string(names.empty() ? "" : " ") + name;
        return names;
    }
};

TEST_F(OptionGroups, SelectingOneClearsOnlyTheOtherOfItsOwnGroup)
{
    showAndWait(&form);
    EXPECT_EQ(selected(), "");
    struct Step {
        const char *click;
        const char *selected;
    };
    const Step steps[] = {
        {"optA1", "optA1"},
        {"optB2", "optA1 optB2"},
        {"optF1", "optA1 optB2 optF1"},
        {"optA2", "optA2 optB2 optF1"},
        {"optB1", "optA2 optB1 optF1"},
        {"optF2", "optA2 optB1 optF2"},
        {"optF2", "optA2 optB1 optF2"}, // a selected button stays selected when clicked again
    };
    for (const Step &step : steps) {
        click(opt(step.click));
        EXPECT_EQ(selected(), step.selected) << "after a click on " << step.click;
    }
}

TEST_F(OptionGroups, FocusAloneSelectsNothingSpaceSelects)
{
    showAndWait(&form);
    form.Show();

    // Frames take no focus: the first button of the first frame has the first focus.
    EXPECT_TRUE(opt("optA1")->hasFocus());
    EXPECT_EQ(selected(), "");
    pressKey(opt("optA1"), Qt::Key_Space);
    EXPECT_EQ(selected(), "optA1");
}

TEST_F(OptionGroups, ValueSetByTheProgramFollowsTheGroupRuleAndRaisesClick)
{
    int clicks = 0;
    QObject::connect(opt("optB2"), &OptionButton::Click, [&] { ++clicks; });
    opt("optB1")->setValue(true);
    opt("optB2")->setValue(true);
    EXPECT_EQ(selected(), "optB2");
    EXPECT_EQ(clicks, 1);
    // Clearing leaves the group with nothing selected, as at start.
    opt("optB2")->setValue(false);
    EXPECT_EQ(selected(), "");
}

// Tab and Shift+Tab stop once in each group: at its selected button, or at its first while none is.
TEST_F(OptionGroups, EachGroupIsOneTabStopAtItsSelectedButton)
{
    showAndWait(&form);
    form.Show();
    const auto tabs = [&](Qt::KeyboardModifiers modifiers) {
        std::string visited = focused();
        for (int i = 0; i < 3; ++i) {
            pressKey(QApplication::focusWidget(), modifiers ? Qt::Key_Backtab : Qt::Key_Tab, modifiers);
            visited += ' ';
            visited += focused();
        }
        return visited;
    };
    EXPECT_EQ(tabs(Qt::NoModifier), "optA1 optB1 optF1 optA1");
    click(opt("optA2"));
    click(opt("optF3"));
    EXPECT_EQ(tabs(Qt::NoModifier), "optF3 optA2 optB1 optF3");
    EXPECT_EQ(tabs(Qt::ShiftModifier), "optF3 optB1 optA2 optF3");
    // A selected button that is disabled leaves the stop to the group's first; the focus moves on.
    opt("optF3")->setEnabled(false);
    EXPECT_EQ(tabs(Qt::NoModifier), "optA2 optB1 optF1 optA2");
    EXPECT_EQ(selected(), "optA2 optF3");
}

// The arrow keys move the focus to the next or previous button of the focused one's group, round
// at its ends and past disabled buttons, and select it.
TEST_F(OptionGroups, ArrowKeysMoveAndSelectWithinTheGroup)
{
    showAndWait(&form);
    int clicks = 0;
    for (const char *name : {"optF1", "optF2", "optF3"})
        QObject::connect(opt(name), &OptionButton::Click, [&] { ++clicks; });
    opt("optF1")->setFocus();
    struct Step {
        Qt::Key key;
        const char *focused;
        const char *selected;
    };
    const Step steps[] = {
        {Qt::Key_Down, "optF2", "optF2"},  {Qt::Key_Right, "optF3", "optF3"}, {Qt::Key_Down, "optF1", "optF1"},
        {Qt::Key_Up, "optF3", "optF3"},    {Qt::Key_Left, "optF2", "optF2"},  {Qt::Key_Up, "optF1", "optF1"},
    };
    for (const Step &step : steps) {
        pressKey(QApplication::focusWidget(), step.key);
        EXPECT_EQ(focused(), step.focused) << "after key " << step.key;
        EXPECT_EQ(selected(), step.selected) << "after key " << step.key;
    }
    EXPECT_EQ(clicks, 6);
    opt("optF2")->setEnabled(false);
    pressKey(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(focused(), "optF3");
    EXPECT_EQ(selected(), "optF3");
}

// What assistive tools and UI automation see: every option button as a radio button under its
// caption, checked while selected.
TEST_F(OptionGroups, AssistiveToolsSeeRadioButtonsByTheirCaptions)
{
    showAndWait(&form);
    opt("optB2")->setValue(true);
    std::map<std::string, std::pair<QAccessible::Role, bool>> found;
    std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *node) {
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface *child = node->child(i);
            if (!child)
                continue;
            if (qobject_cast<OptionButton *>(child->object()))
                found[child->text(QAccessible::Name).toStdString()] = {child->role(), bool(child->state().checked)};
            walk(child);
        }
    };
    walk(QAccessible::queryAccessibleInterface(&form));
    ASSERT_EQ(found.size(), 7u);
    for (const auto &[name, seen] : found) {
        EXPECT_EQ(seen.first, QAccessible::RadioButton) << name;
        EXPECT_EQ(seen.second, name == "B2") << name;
    }
}

} // namespace
