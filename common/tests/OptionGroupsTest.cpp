#include "forms/Form.h"
#include "forms/Frame.h"
#include "forms/OptionButton.h"
#include "testing/Driving.h"

#include <gtest/gtest.h>

namespace {

using namespace forms;
using forms::testing::click;
using forms::testing::pressKey;
using forms::testing::showAndWait;

// Two frames of two option buttons each, and two more on the form itself: three groups.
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
    },
};

class OptionGroups : public ::testing::Test {
protected:
    Form form{kGroups};
    OptionButton *opt(const char *name) { return form.control<OptionButton>(name); }

    // The names of the selected buttons, in layout order.
    std::string selected()
    {
        std::string names;
        for (const char *name : {"optA1", "optA2", "optB1", "optB2", "optF1", "optF2"})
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

} // namespace
