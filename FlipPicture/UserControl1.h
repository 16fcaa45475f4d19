#pragma once

#include "forms/kinds/Image.h"
#include "forms/kinds/TimerControl.h"
#include "forms/kinds/UserControl.h"

#include <QSet>
#include <cstdint>

// The flip picture control: once a second its timer shows the first or the second panda picture,
// read from disk anew each time, in turn.
class UserControl1 : public forms::UserControl {
    Q_OBJECT
public:
    explicit UserControl1(QWidget *parent);

    static const forms::Layout &layout();

    forms::Image *const Image1;
    forms::TimerControl *const Timer1;

private:
    void Timer1_Timer();

    // A picture that does not load must not stop the host with a message box each second: the
    // failure is told once on standard error, and the control keeps what it shows.
    void reportOnce(const QString &path, const QString &message);

    // Belongs to Timer1_Timer: 0 shows the first picture next, -1 the second.
    std::int16_t flip = 0;
    QSet<QString> mReported;
};
