/*
 * Supplies the clock that timers are made from: precise toolkit timers, unless a replacement is
 * installed.
 */
#include "forms/basics/Clock.h"

#include <QTimer>

namespace forms {

namespace {

class PreciseTimer final : public ClockTimer {
public:
    PreciseTimer()
    {
        // Never early: a coarse timer may fire up to 5 % before its interval has passed.
        mTimer.setTimerType(Qt::PreciseTimer);
        // The timer is a member, so the connection ends with this object and the captured pointer
        // can't outlive it.
        QObject::connect(&mTimer, &QTimer::timeout, [this] { fire(); });
    }
    void start(int milliseconds) override { mTimer.start(milliseconds); }
    void stop() override { mTimer.stop(); }
    int remainingTime() const override { return mTimer.isActive() ? mTimer.remainingTime() : -1; }

private:
    QTimer mTimer;
};

class RealClock final : public Clock {
public:
    std::unique_ptr<ClockTimer> makeTimer() override { return std::make_unique<PreciseTimer>(); }
};

// Not owned: clock() dereferences it, so reset it before the replacement is destroyed.
Clock *installedClock = nullptr;

} // namespace

Clock &clock()
{
    static RealClock realClock;
    return installedClock ? *installedClock : realClock;
}

void setClock(Clock *replacement) { installedClock = replacement; }

} // namespace forms
