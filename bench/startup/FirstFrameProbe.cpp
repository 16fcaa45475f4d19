// The first-frame probe, loaded into every process that the start-up benchmark starts (through
// LD_PRELOAD), so that the shipped programs and their baselines are measured alike and unchanged.
// As the toolkit's application object is made it starts watching paints; once the first paint
// of any window has been flushed, it prints the moment (the monotonic clock, in nanoseconds)
// on standard output and ends the process at once, before any tear-down.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <cstdio>
#include <ctime>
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
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                std::printf("first-frame %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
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

// Runs as the library is loaded, before the program's main.
__attribute__((constructor)) void registerProbe() { qAddPreRoutine(watchPaints); }

} // namespace
