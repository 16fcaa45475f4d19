/*
 * Raises Timer from a clock timer that runs only while the control is enabled with an interval
 * above zero; the constructor and both setters end in restart(), which brings the clock timer in
 * line.
 */
#include "forms/kinds/TimerControl.h"

#include "core/RuntimeError.h"
#include "forms/access/Announcer.h"
#include "forms/basics/Clock.h"

#include <algorithm>

namespace forms {

TimerControl::TimerControl(const ControlRow &row, QObject *parent)
    : QObject(parent), Control(row), mTimer(clock().makeTimer()), mInterval(std::clamp(row.own<TimerControl>().interval, 0, 65535)),
      mEnabled(row.own<TimerControl>().enabled)
{
    setObjectName(row.name);
    mTimer->setHandler([this] {
        // A tick answers no user: what it shows is not announced.
        const Announcer::Quiet quiet;
        if (mEnabled && mInterval > 0)
            emit Timer();
    });
    restart();
}

// Defaulted here because the header only declares ClockTimer, which the unique_ptr must know in
// full to delete.
TimerControl::~TimerControl() = default;

void TimerControl::setInterval(int milliseconds)
{
    // Unlike the constructor, which clamps 70000 to 65535, this throws, and before anything
    // changes: a running timer goes on.
    if (milliseconds < 0 || milliseconds > 65535)
        throw Error::invalidPropertyValue();
    mInterval = milliseconds;
    restart();
}

void TimerControl::setEnabled(bool enabled)
{
    mEnabled = enabled;
    restart();
}

int TimerControl::remainingTime() const { return mTimer->remainingTime(); }

void TimerControl::restart()
{
    if (mEnabled && mInterval > 0)
        mTimer->start(mInterval);
    else
        mTimer->stop();
}

} // namespace forms
