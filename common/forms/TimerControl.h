#pragma once

#include "forms/Control.h"

#include <QTimer>
#include <QWidget>

namespace forms {

// A timer on the UI thread (layout rows name it `kind<TimerControl>`; the class cannot carry the
// kind's own name, which is also the name of its event). It is never shown. While enabled with a
// non-zero interval it raises `Timer` each time the interval has passed, between other events.
class TimerControl : public QWidget, public Control {
    Q_OBJECT
public:
    explicit TimerControl(QWidget *parent);

    QWidget *widget() override { return this; }
    bool takesFocus() const override { return false; }

    // In milliseconds, 0 to 65535; 0 raises no event. Setting it on a running timer starts the
    // interval anew.
    int interval() const { return mInterval; }
    void setInterval(int milliseconds);

    // The timer's own Enabled, apart from the widget's. Enabling starts the interval anew, also
    // when the timer was already enabled.
    bool isEnabled() const { return mEnabled; }
    void setEnabled(bool enabled);

    // Milliseconds until the next Timer event; -1 while the timer raises none.
    int remainingTime() const { return mTimer.isActive() ? mTimer.remainingTime() : -1; }

signals:
    void Timer();

protected:
    void applyOwn(const ControlRow &row) override;

private:
    void restart();

    QTimer mTimer;
    int mInterval = 0;
    bool mEnabled = true;
};

} // namespace forms
