// A user control placed in a host.
#include "forms/kinds/CommandButton.h"
#include "forms/hosting/Form.h"
#include "forms/kinds/Label.h"
#include "forms/kinds/TimerControl.h"
#include "forms/kinds/UserControl.h"
#include "testing/Driving.h"
#include "testing/TestClock.h"

#include <QPointer>
#include <gtest/gtest.h>

using namespace forms;
namespace drive = forms::testing;

namespace {

// A user control: its own layout with a label and a timer that counts up on the label.
class Counter : public UserControl {
public:
    Counter(const ControlRow &row, QWidget *parent)
        : UserControl(layout(), row, parent), lblCount(control<Label>("lblCount")), tmrCount(control<TimerControl>("tmrCount"))
    {
        on(tmrCount, &TimerControl::Timer, &Counter::tmrCount_Timer);
    }

    static const Layout &layout()
    {
        static const Layout table{{"Counter", userControlRow, 0, 0, 1500, 600, "", {.backColor = rgb(255, 255, 255)}},
                                  {{"lblCount", kind<Label>, 0, 0, 1500, 300, "0"},
                                   {"tmrCount", kind<TimerControl>, 0, 0, 0, 0, "", {.interval = 1000}}}};
        return table;
    }

    Label *const lblCount;
    TimerControl *const tmrCount;

private:
    void tmrCount_Timer() { lblCount->setCaption(QString::number(lblCount->caption().toInt() + 1)); }
};

TEST(UserControlInAHost, ItsControlsAreFoundItsTimerRunsAndItGoesWithItsHost)
{
    drive::TestClock clock;
    auto *host = new Form({{"frmHost", formRow, 0, 0, 4500, 3000, "host"},
                           {{"cmdFirst", kind<CommandButton>, 0, 0, 900, 375, "first", {.tabIndex = 0}},
                            {"ctlCounter", kind<Counter>, 1500, 750, 1800, 900, ""}}});
    drive::showAndWait(host);
    auto *counter = host->control<Counter>("ctlCounter");

    // A child of the host's client area, not a window; placed and sized in twips by the host's row.
    EXPECT_FALSE(counter->isWindow());
    EXPECT_EQ(counter->window(), host);
    EXPECT_EQ(counter->geometry(), QRect(100, 50, 120, 60));
    EXPECT_TRUE(counter->isVisible());
    EXPECT_EQ(counter->lblCount->parentWidget(), counter);
    EXPECT_EQ(counter->palette().color(QPalette::Window), QColor(255, 255, 255));
    // Its controls are its own, not the host's.
    EXPECT_THROW(host->control<Label>("lblCount"), LayoutError);

    clock.advance(999);
    EXPECT_EQ(counter->lblCount->caption(), QStringLiteral("0"));
    clock.advance(1);
    EXPECT_EQ(counter->lblCount->caption(), QStringLiteral("1"));
    clock.advance(2000);
    EXPECT_EQ(counter->lblCount->caption(), QStringLiteral("3"));

    const QPointer<Counter> alive = counter;
    const QPointer<TimerControl> timer = counter->tmrCount;
    delete host;
    EXPECT_TRUE(alive.isNull());
    EXPECT_TRUE(timer.isNull());
    clock.advance(5000);  // no timer of the destroyed control is left to run
}

} // namespace
