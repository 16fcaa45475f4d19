// A screen reader reads a box's text by its runs of text attributes: every single-line box of the
// runtime reports its whole text as one run, so no character is lost, and a password box gives
// its stars only.
#include "forms/kinds/ComboBox.h"
#include "forms/hosting/Form.h"
#include "forms/kinds/TextBox.h"

#include <QAccessible>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

using namespace forms;

const Layout kBoxes{
    {"frmBoxes", formRow, 0, 0, 4500, 2000, "boxes"},
    {
        {"txtPlain", kind<TextBox>, 120, 120, 1800, 300, "", {.tabIndex = 0}},
        {"txtSecret", kind<TextBox>, 120, 600, 1800, 300, "", {.tabIndex = 1}, {.passwordChar = "*"}},
        {"cboBand", kind<ComboBox>, 120, 1100, 1800, 300, "", {.tabIndex = 2}, {.style = 0}},
    },
};

struct AttributeRun {
    int start;
    int end;
    bool operator==(const AttributeRun &) const = default;
};

void PrintTo(const AttributeRun &run, std::ostream *os) { *os << "(" << run.start << "," << run.end << ")"; }

std::vector<AttributeRun> runs(QAccessibleTextInterface *text)
{
    std::vector<AttributeRun> found;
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
            ASSERT_EQ(text->characterCount(), value.size()) << what;
            EXPECT_EQ(text->text(0, text->characterCount()), value) << what;
            const AttributeRun whole{0, int(value.size())};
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
    EXPECT_EQ(text->text(0, text->characterCount()), QStringLiteral("****"));
    EXPECT_EQ(accessible->text(QAccessible::Value), QStringLiteral("****"));
    int start = -1, end = -1;
    text->attributes(2, &start, &end);
    EXPECT_EQ(AttributeRun({start, end}), AttributeRun({0, 4}));

    // Assistive tools that type for the user (dictation) edit the text itself.
    QAccessibleEditableTextInterface *editable = accessible->editableTextInterface();
    ASSERT_NE(editable, nullptr);
    editable->replaceText(0, text->characterCount(), QStringLiteral("73"));
    EXPECT_EQ(secret->text(), QStringLiteral("73"));
    editable->insertText(2, QStringLiteral("x"));
    EXPECT_EQ(secret->text(), QStringLiteral("73x"));
    editable->deleteText(0, 1);
    EXPECT_EQ(secret->text(), QStringLiteral("3x"));
}

} // namespace
