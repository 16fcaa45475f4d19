#pragma once

#include <functional>
#include <memory>

namespace forms {

// A repeating timer of a clock: once started, its handler runs each time the interval has passed,
// until it is stopped or destroyed.
class ClockTimer {
public:
    virtual ~ClockTimer() = default;
    void setHandler(std::function<void()> handler) { mHandler = std::move(handler); }
    // Starts the interval anew, also on a running timer.
    virtual void start(int milliseconds) = 0;
    virtual void stop() = 0;
    // Milliseconds until the handler next runs; -1 while stopped.
    virtual int remainingTime() const = 0;

protected:
    void fire()
    {
        if (mHandler)
            mHandler();
    }

private:
    std::function<void()> mHandler;
};

// What the timers of the forms run from. The real clock is the toolkit's precise timers; tests
// install one that they advance themselves (testing/TestClock.h).
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::unique_ptr<ClockTimer> makeTimer() = 0;
};

// The clock in force: timers take the one in force when they are made. Installing nullptr goes
// back to the real clock; the caller keeps ownership.
Clock &clock();
void setClock(Clock *clock);

} // namespace forms
