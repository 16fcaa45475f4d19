/*
 * Replaces the clock with a counter that moves only in advance(), which runs the handlers of due
 * timers on the calling thread. Clock and timers point at each other, and whichever goes first
 * clears the other's pointer, so they may be destroyed in either order.
 */
#include "testing/TestClock.h"

#include <algorithm>
#include <limits>

namespace forms::testing {

class TestClock::Timer final : public ClockTimer {
public:
    explicit Timer(TestClock *clock) : mClock(clock) { mClock->mTimers.push_back(this); }
    ~Timer() override
    {
        if (mClock)
            std::erase(mClock->mTimers, this);
    }

    void start(int milliseconds) override
    {
        mInterval = milliseconds;
        // A due time of -1 means stopped, also for a timer whose clock is gone.
        mDue = mClock ? mClock->mNow + milliseconds : -1;
    }
    void stop() override { mDue = -1; }
    int remainingTime() const override { return mDue < 0 || !mClock ? -1 : int(mDue - mClock->mNow); }

    // Runs the handler and starts the next interval.
    void run()
    {
        // The next due time is set before the handler runs, so a stop() or start() in the handler
        // has the last word, and nothing touches the timer after fire(), which may destroy it. An
        // interval of 0 counts as 1; otherwise the timer would be due again at the same moment and
        // advance() would never end.
        mDue = mClock->mNow + std::max(mInterval, 1);
        fire();
    }

    TestClock *mClock;
    int mInterval = 0;
    std::int64_t mDue = -1;
};

TestClock::TestClock() { setClock(this); }

TestClock::~TestClock()
{
    setClock(nullptr);
    for (Timer *timer : mTimers)
        timer->mClock = nullptr;
}

std::unique_ptr<ClockTimer> TestClock::makeTimer() { return std::make_unique<Timer>(this); }

void TestClock::advance(std::int64_t milliseconds)
{
    const std::int64_t until = mNow + milliseconds;
    for (;;) {
        Timer *next = nullptr;
        // The search starts over after each run because handlers may change the list. A timer of
        // 1000 started at 0 runs at 1000 and 2000 during advance(2500), then waits for 3000. Of
        // timers due together, the one made first runs first.
        for (Timer *timer : mTimers)
            if (timer->mDue >= 0 && timer->mDue <= until && (!next || timer->mDue < next->mDue))
                next = timer;
        if (!next)
            break;
        // A handler may itself call advance(), so the time can already be past this point; it must
        // not go back.
        mNow = std::max(mNow, next->mDue);
        next->run();
    }
    mNow = std::max(mNow, until);
}

} // namespace forms::testing
