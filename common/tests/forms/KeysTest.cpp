// Keys on a form with a password box and a default button: one star a character typed, and
// Enter clicks the focused button, else the default one.
#include "forms/kinds/CommandButton.h"
#include "forms/hosting/Form.h"
#include "forms/kinds/TextBox.h"
#include "testing/Driving.h"

#include <QAccessible>
#include <QApplication>
#include <gtest/gtest.h>

using namespace forms;
using forms::testing::click;
using forms::testing::pressKey;
using forms::testing::showAndWait;
using forms::testing::type;

namespace {

// A login-like form: a password box, a plain box, "确认" first in tab order, "退出" the default.
class KeysForm : public Form {
public:
    KeysForm()
        : Form({{"KeysForm", formRow, 0, 0, 3270, 1830, "keys"},
                {
                    {"txtSecret", kind<TextBox>, 1440, 360, 1575, 495, "", {.tabIndex = 2}, {.passwordChar = "*", .imeMode = ImeMode::Disable}},
                    {"txtPlain", kind<TextBox>, 1440, 900, 1575, 300, "", {.tabIndex = 3}},
                    {"cmdExit", kind<CommandButton>, 1800, 1080, 975, 495, "退出", {.tabIndex = 1}, {.isDefault = true}},
                    {"cmdEnter", kind<CommandButton>, 360, 1080, 975, 495, "确认", {.tabIndex = 0}},
                }}),
          txtSecret(control<TextBox>("txtSecret")),
          txtPlain(control<TextBox>("txtPlain")),
          cmdExit(control<CommandButton>("cmdExit")),
          cmdEnter(control<CommandButton>("cmdEnter"))
    {
        connect(cmdExit, &CommandButton::Click, this, [this] { ++exitClicks; });
        connect(cmdEnter, &CommandButton::Click, this, [this] { ++enterClicks; });
        connect(txtPlain, &TextBox::KeyPress, this, [](short &keyAscii) {
            if (keyAscii == 13)
                keyAscii = 0;  // this box keeps its Enter
        });
    }

    TextBox *const txtSecret;
    TextBox *const txtPlain;
    CommandButton *const cmdExit;
    CommandButton *const cmdEnter;
    int exitClicks = 0;
    int enterClicks = 0;
};

TEST(PasswordBox, ShowsOneStarPerCharacterAndKeepsTheText)
{
    KeysForm &form = instance<KeysForm>();
    form.Show();
    showAndWait(&form);
    type(form.txtSecret, QStringLiteral(" 73a密 "));
    EXPECT_EQ(form.txtSecret->text(), QStringLiteral(" 73a密 "));
    EXPECT_EQ(form.txtSecret->displayText(), QStringLiteral("******"));
    EXPECT_FALSE(form.txtSecret->testAttribute(Qt::WA_InputMethodEnabled));
    // Assistive tools get the stars too, never the text.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(form.txtSecret);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Value), QStringLiteral("******"));

    // The toolkit's own mask character would be a dot; the box shows the layout's character.
    form.txtSecret->setPasswordChar(QStringLiteral("#"));
    EXPECT_EQ(form.txtSecret->displayText(), QStringLiteral("######"));
    EXPECT_FALSE(form.txtSecret->testAttribute(Qt::WA_InputMethodEnabled));
    form.txtSecret->setPasswordChar(QString());
    EXPECT_EQ(form.txtSecret->displayText(), QStringLiteral(" 73a密 "));

    form.txtPlain->setText(QStringLiteral("******"));
    type(form.txtPlain, QStringLiteral("x"));
    EXPECT_EQ(form.txtPlain->displayText(), QStringLiteral("******x"));
    EXPECT_TRUE(form.txtPlain->testAttribute(Qt::WA_InputMethodEnabled));
}

TEST(DefaultButton, EnterClicksTheFocusedButtonElseTheDefault)
{
    KeysForm &form = instance<KeysForm>();
    form.Show();
    showAndWait(&form);

    // The form opens with the focus on the first button in tab order, which takes Enter itself.
    ASSERT_EQ(QApplication::focusWidget(), form.cmdEnter);
    pressKey(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(form.enterClicks, 1);
    EXPECT_EQ(form.exitClicks, 0);

    // The default button with the focus is clicked once, not twice.
    form.cmdExit->setFocus();
    pressKey(QApplication::focusWidget(), Qt::Key_Enter);
    EXPECT_EQ(form.exitClicks, 1);

    // Enter in a text box clicks the default button.
    click(form.txtSecret);
    ASSERT_EQ(QApplication::focusWidget(), form.txtSecret);
    type(form.txtSecret, QStringLiteral("12"));
    pressKey(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(form.exitClicks, 2);
    EXPECT_EQ(form.enterClicks, 1);
    EXPECT_EQ(form.txtSecret->text(), QStringLiteral("12"));

    // A box whose KeyPress swallows Enter keeps it; a disabled default button is not clicked.
    click(form.txtPlain);
    pressKey(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(form.exitClicks, 2);
    form.cmdExit->setEnabled(false);
    click(form.txtSecret);
    pressKey(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(form.exitClicks, 2);
}

} // namespace
