#include "forms/TimerControl.h"

#include "forms/RuntimeError.h"

namespace forms {

TimerControl::TimerControl(QWidget *parent) : QWidget(parent)
{
    hide();
    // Never early: a coarse timer may fire up to 5 % before its interval has passed.
    mTimer.setTimerType(Qt::PreciseTimer);
    connect(&mTimer, &QTimer::timeout, this, [this] {
        if (mEnabled && mInterval > 0)
            emit Timer();
    });
}

void TimerControl::setInterval(int milliseconds)
{
    // Checked before anything is stored, so a refused value leaves both the interval and the
    // running timer as they were.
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

void TimerControl::applyOwn(const ControlRow &row)
{
    // The row's Enabled is the timer's; the widget itself stays enabled and hidden.
    QWidget::setEnabled(true);
    mEnabled = row.props.enabled;
    mInterval = std::clamp(row.props.interval, 0, 65535);
    restart();
}

void TimerControl::restart()
{
    if (mEnabled && mInterval > 0)
        mTimer.start(mInterval);
    else
        mTimer.stop();
}

} // namespace forms
