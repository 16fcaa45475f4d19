#pragma once

#include "forms/basics/Clock.h"

#include <cstdint>
#include <vector>

namespace forms::testing {

// Installed for its lifetime in place of the real clock: the timers made meanwhile run only when
// the test advances it, each in turn at the moment it is due, so a test of a five-second timer
// takes no five seconds.
class TestClock : public Clock {
public:
    TestClock();
    ~TestClock() override;
    TestClock(const TestClock &) = delete;
    TestClock &operator=(const TestClock &) = delete;

    // Milliseconds since the clock was installed.
    std::int64_t now() const { return mNow; }

    // Moves the clock on, running every timer that falls due on the way, in the order they fall
    // due (a handler may start, stop or destroy timers, its own included).
    void advance(std::int64_t milliseconds);

    std::unique_ptr<ClockTimer> makeTimer() override;

private:
    class Timer;
    std::int64_t mNow = 0;
    std::vector<Timer *> mTimers;
};

} // namespace forms::testing
