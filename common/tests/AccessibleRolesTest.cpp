// Assistive tools find each control by what it is: its accessible role.
#include "forms/CommandButton.h"
#include "forms/Form.h"
#include "forms/Frame.h"
#include "forms/Image.h"
#include "forms/Label.h"
#include "forms/OptionButton.h"
#include "forms/PictureBox.h"
#include "forms/TextBox.h"

#include <QAccessible>
#include <gtest/gtest.h>

namespace {

using namespace forms;

// The names are the keys by which the test finds the controls again, so a control added here is
// checked only once it also has a row in the test's table. The option button appears twice, inside
// the frame and directly on the form, because its role must not depend on its container.
const Layout kEveryKind{
    {"frmKinds", formRow, 0, 0, 4500, 3000, "kinds"},
    {
        {"fraGroup", kind<Frame>, 120, 120, 1500, 1200, "组", {.tabIndex = 0}},
        {"optOne", kind<OptionButton>, 120, 300, 1200, 300, "一", {.tabIndex = 1, .container = "fraGroup"}},
        {"optLoose", kind<OptionButton>, 1800, 300, 1200, 300, "散", {.tabIndex = 2}},
        {"imgFlag", kind<Image>, 1800, 900, 600, 300, ""},
        {"picPad", kind<PictureBox>, 120, 1500, 1500, 900, "", {.tabIndex = 3}},
        {"cmdGo", kind<CommandButton>, 1800, 1500, 900, 450, "走", {.tabIndex = 4}},
        {"lblNote", kind<Label>, 1800, 2100, 900, 300, "注", {.tabIndex = 5}},
        {"txtIn", kind<TextBox>, 3000, 2100, 900, 300, "", {.tabIndex = 6}},
    },
};

TEST(AccessibleRoles, EveryControlTellsWhatItIs)
{
    Form form(kEveryKind);
    const std::pair<const char *, QAccessible::Role> expected[] = {
        {"fraGroup", QAccessible::Grouping},   {"optOne", QAccessible::RadioButton},
        {"optLoose", QAccessible::RadioButton}, {"imgFlag", QAccessible::Graphic},
        {"picPad", QAccessible::Canvas},       {"cmdGo", QAccessible::Button},
        {"lblNote", QAccessible::StaticText},  {"txtIn", QAccessible::EditableText},
    };
    // The form is not among its own named controls, so its role is checked apart from the table.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&form)->role(), QAccessible::Window);
    for (const auto &[name, role] : expected) {
        // The interface belongs to the toolkit, which keeps it for the widget, so the test does
        // not delete it.
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(form.control<QWidget>(name));
        // A missing interface ends the test here, since the next line would call through a null
        // pointer.
        ASSERT_NE(accessible, nullptr) << name;
        EXPECT_EQ(accessible->role(), role) << name;
    }
}

} // namespace
