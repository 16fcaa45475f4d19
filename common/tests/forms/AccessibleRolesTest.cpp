// Assistive tools find each control by what it is: its accessible role.
#include "forms/kinds/ComboBox.h"
#include "forms/kinds/CommandButton.h"
#include "forms/hosting/Form.h"
#include "forms/kinds/Frame.h"
#include "forms/kinds/Image.h"
#include "forms/kinds/Label.h"
#include "forms/kinds/OptionButton.h"
#include "forms/kinds/PictureBox.h"
#include "forms/kinds/TextBox.h"
#include "forms/kinds/UserControl.h"

#include <QAccessible>
#include <QComboBox>
#include <gtest/gtest.h>

namespace {

using namespace forms;

// The names here are the keys of the tables below. The two combo boxes differ in style because
// their roles are found on different widgets, and no label stands on the line of cboDrop, so its
// name falls back to the form's caption, "kinds".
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
        {"cboSimple", kind<ComboBox>, 3000, 120, 1200, 900, "", {.tabIndex = 7}, {.style = ComboStyle::Simple}},
        {"cboDrop", kind<ComboBox>, 3000, 1200, 1200, 300, "", {.tabIndex = 8}, {.style = ComboStyle::DropDown}},
    },
};

// A user control with no controls of its own, enough to ask for its role.
const Layout kPart{{"ctlPart", userControlRow, 0, 0, 600, 600, ""}, {}};

TEST(AccessibleRoles, EveryControlTellsWhatItIs)
{
    Form form(kEveryKind);
    // cboDrop is missing here because its role sits on the box inside it; it is checked after the
    // loop.
    const std::pair<const char *, QAccessible::Role> expected[] = {
        {"fraGroup", QAccessible::Grouping},   {"optOne", QAccessible::RadioButton},
        {"optLoose", QAccessible::RadioButton}, {"imgFlag", QAccessible::Graphic},
        {"picPad", QAccessible::Canvas},       {"cmdGo", QAccessible::Button},
        {"lblNote", QAccessible::StaticText},  {"txtIn", QAccessible::EditableText},
        {"cboSimple", QAccessible::ComboBox},
    };
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&form)->role(), QAccessible::Window);
    for (const auto &[name, role] : expected) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(form.control<QWidget>(name));
        // Stops the test at a control without an interface, before the next line would dereference
        // null.
        ASSERT_NE(accessible, nullptr) << name;
        EXPECT_EQ(accessible->role(), role) << name;
    }
    // A drop-down combo box is read as the toolkit's box it holds, by its name; what holds that
    // box stays a nameless part of the layout.
    auto *drop = form.control<ComboBox>("cboDrop");
    EXPECT_EQ(drop->accessibleWidget(), drop->dropDown());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(drop->dropDown())->role(), QAccessible::ComboBox);
    // If the holder also had the combo box role or a name, a screen reader would meet two boxes
    // where the user sees one.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(drop)->role(), QAccessible::Client);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(drop)->text(QAccessible::Name), QString());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(drop->dropDown())->text(QAccessible::Name), QStringLiteral("kinds"));
}

// A user control placed on a form reads as a panel of its own; a tool's plain window (the
// launcher's) as a window, like every form.
TEST(AccessibleRoles, UserControlsAndPlainWindows)
{
    Form form(kEveryKind);
    // Declared after the form so that it is destroyed first; a parent destroyed earlier would try
    // to delete this object on the stack.
    UserControl part(kPart, form.clientArea());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&part)->role(), QAccessible::Grouping);
    QWidget window;
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&window)->role(), QAccessible::Window);
    QWidget inner(&window);
    // The counterpart to the line above: a plain widget counts as a window only when it has no
    // parent.
    EXPECT_NE(QAccessible::queryAccessibleInterface(&inner)->role(), QAccessible::Window);
}

// What a form or a picture box prints is readable as text, line by line, until its next Cls.
TEST(AccessibleRoles, PrintedTextIsReadableUntilCls)
{
    Form form(kEveryKind);
    auto *pad = form.control<PictureBox>("picPad");
    // The casts give both surfaces one type for the list. The form's turn comes second, so its
    // count of 0 at the start also shows that the picture box's text did not reach it.
    for (DrawingSurface *surface : {static_cast<DrawingSurface *>(pad), static_cast<DrawingSurface *>(form.clientArea())}) {
        QAccessibleTextInterface *text = QAccessible::queryAccessibleInterface(surface)->textInterface();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->characterCount(), 0);
        surface->print({"平均值为：", "45."});
        // A print without items adds no empty line to the readable text, and Tab(4) below adds no
        // spaces to it.
        surface->print({});
        surface->print({Tab(4), "ab"}, LineEnd::Stay);
        // LineEnd::Stay above keeps the line open, so "c" joins "ab" as "abc". The line end after
        // it is not part of the text until more is printed.
        surface->print({"c"});
        const QString printed = QStringLiteral("平均值为：45.\nabc");
        EXPECT_EQ(text->text(0, text->characterCount()), printed);
        EXPECT_EQ(text->characterCount(), printed.size());
        // The five characters before the number take offsets 0 to 4, so "45." lies at 5 to 7 and
        // the end offset 8 is exclusive. With the line break and "abc" the whole text has 12
        // characters.
        EXPECT_EQ(text->text(5, 8), QStringLiteral("45."));
        surface->cls();
        // The interface fetched before the printing is still the one asked, so it must follow the
        // surface rather than keep a copy of its text.
        EXPECT_EQ(text->characterCount(), 0);
        EXPECT_EQ(text->text(0, -1), QString());
    }
}

} // namespace
