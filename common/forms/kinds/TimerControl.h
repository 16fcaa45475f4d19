#pragma once

#include "forms/kinds/Control.h"

#include <QObject>
#include <memory>

namespace forms {

class ClockTimer;

// A timer on the UI thread (layout rows name it `kind<TimerControl>`; the class cannot carry the
// kind's own name, which is also the name of its event). It has no widget. While enabled with a
// non-zero interval it raises `Timer` each time the interval has passed, between other events.
// It runs from the runtime's clock (see forms/basics/Clock.h), which tests may replace.
class TimerControl : public QObject, public Control {
    Q_OBJECT
public:
    static constexpr const char *kKindName = "Timer";
    struct Properties {
        bool enabled = true;
        int interval = 0;  // in milliseconds
    };

    TimerControl(const ControlRow &row, QObject *parent);
    ~TimerControl() override;

    // In milliseconds, 0 to 65535; 0 raises no event. Setting it on a running timer starts the
    // interval anew.
    int interval() const { return mInterval; }
    void setInterval(int milliseconds);

    // Enabling starts the interval anew, also when the timer was already enabled.
    bool isEnabled() const { return mEnabled; }
    void setEnabled(bool enabled);

    // Milliseconds until the next Timer event; -1 while the timer raises none.
    int remainingTime() const;

signals:
    void Timer();

private:
    void restart();

    std::unique_ptr<ClockTimer> mTimer;
    int mInterval = 0;
    bool mEnabled = true;
};

} // namespace forms
