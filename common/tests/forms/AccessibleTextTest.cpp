// A screen reader reads a box's text by its runs of text attributes: every single-line box of the
// runtime reports its whole text as one run, so no character is lost, and a password box gives
// its stars only.
#include "forms/access/CaretFilter.h"
#include "forms/kinds/ComboBox.h"
#include "forms/hosting/Form.h"
#include "forms/kinds/TextBox.h"
#include "testing/Driving.h"

#include <QAccessible>
#include <QLineEdit>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace forms;

const Layout kBoxes{
    {"frmBoxes", formRow, 0, 0, 4500, 2000, "boxes"},
    {
        {"txtPlain", kind<TextBox>, 120, 120, 1800, 300, "", {.tabIndex = 0}},
        {"txtSecret", kind<TextBox>, 120, 600, 1800, 300, "", {.tabIndex = 1}, {.passwordChar = "*"}},
        {"cboBand", kind<ComboBox>, 120, 1100, 1800, 300, "", {.tabIndex = 2}, {.style = ComboStyle::DropDown}},
    },
};

// The offsets where a run starts and ends, the end being one past its last character, so a whole
// text of three is (0,3).
struct AttributeRun {
    int start;
    int end;
    bool operator==(const AttributeRun &) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace;
// failures then show offsets instead of raw bytes.
void PrintTo(const AttributeRun &run, std::ostream *os) { *os << "(" << run.start << "," << run.end << ")"; }

// Asks for the run at each offset in turn, keeping duplicates, so one offset with a wrong answer
// shows up in the list.
std::vector<AttributeRun> runs(QAccessibleTextInterface *text)
{
    std::vector<AttributeRun> found;
    // The bound includes the position after the last character, where a cursor can stand; an empty
    // text is therefore still asked once.
    for (int offset = 0; offset <= text->characterCount(); ++offset) {
        AttributeRun run{};
        text->attributes(offset, &run.start, &run.end);
        found.push_back(run);
    }
    return found;
}

TEST(AccessibleText, EveryBoxReportsItsWholeTextAsOneRun)
{
    Form form(kBoxes);
    // The combo box keeps its edit field as a child widget, so it is found by type.
    QLineEdit *comboEdit = form.control<QWidget>("cboBand")->findChild<QLineEdit *>();
    ASSERT_NE(comboEdit, nullptr);
    const std::pair<QLineEdit *, const char *> boxes[] = {
        {form.control<TextBox>("txtPlain"), "text box"}, {comboEdit, "combo box's edit field"}};
    // Latin letters, Chinese ones, a character beyond U+FFFF (two 16-bit units), and none.
    for (const QString &value : {QStringLiteral("abc"), QStringLiteral("方晓岚"), QStringLiteral("𠀀a"), QString()}) {
        for (const auto &[box, what] : boxes) {
            box->setText(value);
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(box);
            ASSERT_NE(accessible, nullptr) << what;
            QAccessibleTextInterface *text = accessible->textInterface();
            ASSERT_NE(text, nullptr) << what;
            // Both sides count 16-bit units: the last non-empty value has 3, two of them for its
            // first character.
            ASSERT_EQ(text->characterCount(), value.size()) << what;
            EXPECT_EQ(text->text(0, text->characterCount()), value) << what;
            const AttributeRun whole{0, int(value.size())};
            // For "abc" this expects four runs, each (0,3); for the null string, a single (0,0).
            EXPECT_EQ(runs(text), std::vector<AttributeRun>(value.size() + 1, whole)) << what << " holding " << value.toStdString();
        }
    }
}

TEST(AccessibleText, APasswordBoxGivesItsStarsAndTakesAnEdit)
{
    Form form(kBoxes);
    auto *secret = form.control<TextBox>("txtSecret");
    secret->setText(QStringLiteral("密码ab"));
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(secret);
    ASSERT_NE(accessible, nullptr);
    EXPECT_TRUE(accessible->state().passwordEdit);
    QAccessibleTextInterface *text = accessible->textInterface();
    ASSERT_NE(text, nullptr);
    // One star stands for each of the four characters, so the length stays readable but the text
    // does not.
    EXPECT_EQ(text->text(0, text->characterCount()), QStringLiteral("****"));
    EXPECT_EQ(accessible->text(QAccessible::Value), QStringLiteral("****"));
    // Starting from -1 makes the check fail if the call leaves either offset unwritten.
    int start = -1, end = -1;
    text->attributes(2, &start, &end);
    EXPECT_EQ(AttributeRun({start, end}), AttributeRun({0, 4}));

    // Assistive tools that type for the user (dictation) edit the text itself.
    QAccessibleEditableTextInterface *editable = accessible->editableTextInterface();
    ASSERT_NE(editable, nullptr);
    // The count taken from the stars also spans the real text, so 0 to 4 replaces all of it.
    editable->replaceText(0, text->characterCount(), QStringLiteral("73"));
    EXPECT_EQ(secret->text(), QStringLiteral("73"));
    // Offset 2 is the end of "73", so this appends.
    editable->insertText(2, QStringLiteral("x"));
    EXPECT_EQ(secret->text(), QStringLiteral("73x"));
    editable->deleteText(0, 1);
    EXPECT_EQ(secret->text(), QStringLiteral("3x"));
}

// Reads from any place and reads at the caret, as a screen reader reads a word or a character;
// edits land where they are made and leave the caret after them, as typing does.
TEST(AccessibleText, ReadsAndEditsTakeTheirPlaceAndTheCaret)
{
    Form form(kBoxes);
    auto *plain = form.control<TextBox>("txtPlain");
    plain->setText(QStringLiteral("abcd"));
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(plain);
    ASSERT_NE(accessible, nullptr);
    QAccessibleTextInterface *text = accessible->textInterface();
    QAccessibleEditableTextInterface *editable = accessible->editableTextInterface();
    ASSERT_NE(text, nullptr);
    ASSERT_NE(editable, nullptr);
    EXPECT_EQ(text->text(1, 3), QStringLiteral("bc"));
    EXPECT_EQ(text->text(2, 4), QStringLiteral("cd"));

    // Offset -2 is the caret.
    plain->setCursorPosition(2);
    const struct {
        const char *what;
        QString (QAccessibleTextInterface::*read)(int, QAccessible::TextBoundaryType, int *, int *) const;
        QString character;
        int start;
    } atCaret[] = {
        {"at", &QAccessibleTextInterface::textAtOffset, QStringLiteral("c"), 2},
        {"before", &QAccessibleTextInterface::textBeforeOffset, QStringLiteral("b"), 1},
        {"after", &QAccessibleTextInterface::textAfterOffset, QStringLiteral("d"), 3},
    };
    for (const auto &read : atCaret) {
        int start = -1, end = -1;
        EXPECT_EQ((text->*read.read)(-2, QAccessible::CharBoundary, &start, &end), read.character) << read.what;
        EXPECT_EQ(AttributeRun({start, end}), AttributeRun({read.start, read.start + 1})) << read.what;
    }

    editable->insertText(1, QStringLiteral("xy"));
    EXPECT_EQ(plain->text(), QStringLiteral("axybcd"));
    EXPECT_EQ(text->cursorPosition(), 3);
    editable->replaceText(4, 6, QStringLiteral("Z"));
    EXPECT_EQ(plain->text(), QStringLiteral("axybZ"));
    EXPECT_EQ(text->cursorPosition(), 5);
    editable->deleteText(0, 2);
    EXPECT_EQ(plain->text(), QStringLiteral("ybZ"));
    EXPECT_EQ(text->cursorPosition(), 0);
}

// A box the user cannot type into takes no edit from assistive tools either.
TEST(AccessibleText, AReadOnlyBoxTakesNoEdit)
{
    Form form(kBoxes);
    auto *plain = form.control<TextBox>("txtPlain");
    plain->setText(QStringLiteral("只读"));
    plain->setReadOnly(true);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(plain);
    ASSERT_NE(accessible, nullptr);
    EXPECT_TRUE(accessible->state().readOnly);
    QAccessibleEditableTextInterface *editable = accessible->editableTextInterface();
    ASSERT_NE(editable, nullptr);
    const std::pair<const char *, std::function<void()>> edits[] = {
        {"insert", [&] { editable->insertText(0, QStringLiteral("x")); }},
        {"delete", [&] { editable->deleteText(0, 1); }},
        {"replace", [&] { editable->replaceText(0, 2, QStringLiteral("x")); }},
        {"value", [&] { accessible->setText(QAccessible::Value, QStringLiteral("x")); }},
    };
    for (const auto &[what, edit] : edits) {
        edit();
        EXPECT_EQ(plain->text(), QStringLiteral("只读")) << what;
    }
}

// A box without the focus has no caret to report: its caret moves reach no screen reader, which
// would take one for the focus arriving there. The box with the focus reports its own.
TEST(AccessibleText, OnlyTheBoxWithTheFocusReportsItsCaret)
{
    Form form(kBoxes);
    forms::testing::showAndWait(&form);
    auto *plain = form.control<TextBox>("txtPlain");
    auto *secret = form.control<TextBox>("txtSecret");
    plain->setText(QStringLiteral("abc"));
    secret->setText(QStringLiteral("abc"));
    plain->setFocus();
    ASSERT_TRUE(plain->hasFocus());
    EXPECT_TRUE(reachesAssistiveTools(QAccessibleTextCursorEvent(plain, 1)));
    EXPECT_FALSE(reachesAssistiveTools(QAccessibleTextCursorEvent(secret, 1)));
    // What else a box tells reaches them, focus or not.
    EXPECT_TRUE(reachesAssistiveTools(QAccessibleTextInsertEvent(secret, 0, QStringLiteral("x"))));
    EXPECT_TRUE(reachesAssistiveTools(QAccessibleEvent(secret, QAccessible::NameChanged)));
}

} // namespace
