// The timer control, on the test clock and on the real one.
#include "core/RuntimeError.h"
#include "forms/kinds/CommandButton.h"
#include "forms/hosting/Form.h"
#include "forms/kinds/TimerControl.h"
#include "testing/Driving.h"
#include "testing/TestClock.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

using namespace forms;

namespace {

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

} // namespace
