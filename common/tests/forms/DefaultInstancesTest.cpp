// The runtime pieces that the programs with two forms, a password box, a default button and a
// timer rely on, driven through real events on small forms of their own.
#include "forms/Application.h"
#include "forms/CommandButton.h"
#include "forms/Form.h"
#include "forms/TextBox.h"
#include "forms/TimerControl.h"
#include "testing/Driving.h"
#include "testing/TestClock.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace forms;
using forms::testing::click;
using forms::testing::pressKey;
using forms::testing::showAndWait;
using forms::testing::type;

// A login-like form: a password box, a plain box, "确认" first in tab order, "退出" the default.
class KeysForm : public Form {
public:
    KeysForm()
        : Form({{"KeysForm", formRow, 0, 0, 3270, 1830, "keys"},
                {
                    {"txtSecret", kind<TextBox>, 1440, 360, 1575, 495, "", {.tabIndex = 2}, {.passwordChar = "*", .imeMode = 3}},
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

class TimerForm : public Form {
public:
    TimerForm()
        : Form({{"TimerForm", formRow, 0, 0, 3000, 2000, "timer"},
                {{"Timer1", kind<TimerControl>, 0, 0, 0, 0, "", {.interval = 0}},
                 {"Timer2", kind<TimerControl>, 0, 0, 0, 0, "", {.enabled = false, .interval = 20}},
                 {"cmdBusy", kind<CommandButton>, 0, 0, 900, 400, "busy", {.tabIndex = 0}}}}),
          Timer1(control<TimerControl>("Timer1")),
          Timer2(control<TimerControl>("Timer2"))
    {
        on(Timer1, &TimerControl::Timer, &TimerForm::Timer1_Timer);
        on(Timer2, &TimerControl::Timer, &TimerForm::Timer2_Timer);
    }

    TimerControl *const Timer1;
    TimerControl *const Timer2;
    int ticks1 = 0;
    int ticks2 = 0;

private:
    void Timer1_Timer()
    {
        ++ticks1;
        Timer1->setEnabled(false);
    }
    void Timer2_Timer() { ++ticks2; }
};

TEST(Timer, RaisesItsEventOnlyWhileEnabledWithAnInterval)
{
    forms::testing::TestClock clock;
    TimerForm &form = instance<TimerForm>();
    form.Show();
    // A timer has no widget: nothing of it shows.
    EXPECT_EQ(form.Timer1->widget(), nullptr);
    EXPECT_TRUE(form.findChildren<QWidget *>(QStringLiteral("Timer1")).isEmpty());

    // Enabled with interval 0, and disabled with an interval: neither raises anything.
    EXPECT_TRUE(form.Timer1->isEnabled());
    EXPECT_FALSE(form.Timer2->isEnabled());
    clock.advance(100);
    EXPECT_EQ(form.ticks1, 0);
    EXPECT_EQ(form.ticks2, 0);

    // A handler that disables its timer gets exactly one event, when its interval has passed.
    form.Timer1->setInterval(20);
    clock.advance(19);
    EXPECT_EQ(form.ticks1, 0);
    clock.advance(1);
    EXPECT_EQ(form.ticks1, 1);
    form.Timer2->setEnabled(true);
    clock.advance(60);
    EXPECT_EQ(form.ticks2, 3);
    EXPECT_EQ(form.ticks1, 1);
    EXPECT_FALSE(form.Timer1->isEnabled());

    // Interval 0 stops it again; a value outside 0..65535 is refused.
    form.Timer2->setInterval(0);
    clock.advance(100);
    EXPECT_EQ(form.ticks2, 3);
    EXPECT_EQ(form.Timer2->remainingTime(), -1);

    // Enabling a running timer again starts its interval anew.
    form.Timer2->setInterval(2000);
    clock.advance(200);
    EXPECT_EQ(form.Timer2->remainingTime(), 1800);
    form.Timer2->setEnabled(true);
    EXPECT_EQ(form.Timer2->remainingTime(), 2000);

    EXPECT_THROW(form.Timer2->setInterval(-1), RuntimeError);
    EXPECT_THROW(form.Timer2->setInterval(65536), RuntimeError);
}

TEST(Timer, OnTheRealClockItIsNeverEarly)
{
    TimerForm &form = instance<TimerForm>();
    QElapsedTimer elapsed;
    form.Timer2->setInterval(50);
    elapsed.start();
    form.Timer2->setEnabled(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.ticks2 > 0; }, 5000));
    EXPECT_GE(elapsed.elapsed(), 50);
}

// Two plain forms that count their Load events.
template <int N>
class CountingForm : public Form {
public:
    CountingForm() : Form({{QStringLiteral("Form%1").arg(N), formRow, 0, 0, 3000, 2000, "form"}, {}})
    {
        on(this, &Form::Load, &CountingForm::Form_Load);
    }
    static inline int loads = 0;

private:
    void Form_Load() { ++loads; }
};
using FirstForm = CountingForm<1>;
using SecondForm = CountingForm<2>;

TEST(DefaultInstances, FirstReferenceLoadsAndHideKeepsTheFormLoaded)
{
    FirstForm::loads = SecondForm::loads = 0;
    FirstForm &first = instance<FirstForm>();
    EXPECT_EQ(FirstForm::loads, 1);
    EXPECT_FALSE(first.isVisible());
    first.Show();
    EXPECT_EQ(&instance<FirstForm>(), &first);
    EXPECT_EQ(FirstForm::loads, 1);

    first.Hide();
    instance<SecondForm>().Show();
    EXPECT_EQ(SecondForm::loads, 1);
    EXPECT_FALSE(first.isVisible());
    EXPECT_TRUE(instance<SecondForm>().isVisible());
    EXPECT_EQ(Application::loadedForms().size(), 2);

    // Closing the visible form leaves the hidden one loaded: the program goes on.
    instance<SecondForm>().close();
    EXPECT_FALSE(Program::hasEnded());
    EXPECT_EQ(Application::loadedForms(), QList<Form *>{&first});
    // Closing the last loaded form ends it.
    first.Show();
    first.close();
    EXPECT_TRUE(Program::hasEnded());
}

// A form whose Unload ends the program, as the quiz forms do.
class EndingForm : public Form {
public:
    EndingForm() : Form({{"EndingForm", formRow, 0, 0, 3000, 2000, "ending"}, {}})
    {
        on(this, &Form::Unload, &EndingForm::Form_Unload);
    }

private:
    void Form_Unload() { Program::end(); }
};

TEST(DefaultInstances, AnUnloadHandlerCanEndTheProgramWhileAHiddenFormIsLoaded)
{
    instance<FirstForm>().Show();
    instance<FirstForm>().Hide();
    instance<EndingForm>().Show();
    showAndWait(&instance<EndingForm>());
    instance<EndingForm>().close();
    EXPECT_TRUE(Program::hasEnded());
    EXPECT_TRUE(Application::loadedForms().isEmpty());
}

} // namespace
