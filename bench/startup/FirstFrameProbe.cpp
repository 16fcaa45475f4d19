// The first-frame probe, loaded into every process that the start-up benchmark starts (through
// LD_PRELOAD), so that the shipped programs and their baselines are measured alike and unchanged.
// As the toolkit's application object is made it starts watching paints; once the first paint
// of any window has been flushed, it prints the moment (the monotonic clock, in nanoseconds)
// on standard output with the process's own peak memory (VmHWM: a child's ru_maxrss from wait4
// would start at its parent's size), and ends the process at once, before any tear-down.
#include "MeasuredChild.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

class FirstFrame : public QObject {
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // An opaque child may cover its window entirely, which then never paints itself: the
        // first paint of any widget counts.
        if (event->type() == QEvent::Paint && !mSeen && watched->isWidgetType()) {
            mSeen = true;
            // Once this paint has been flushed to the window.
            QTimer::singleShot(0, [] {
                std::printf("first-frame %lld peak-KiB %ld\n", bench::monotonicNanoseconds(), bench::ownPeakKiB());
                std::fflush(stdout);
                _exit(0);
            });
        }
        return false;
    }

private:
    bool mSeen = false;
};

void watchPaints() { QCoreApplication::instance()->installEventFilter(new FirstFrame); }

// Runs as the library is loaded, before the program's main. The programs that this one starts (the
// income query's Jet reader) are not measured and start as they would without the probe.
__attribute__((constructor)) void registerProbe()
{
    unsetenv("LD_PRELOAD");
    qAddPreRoutine(watchPaints);
}

} // namespace
