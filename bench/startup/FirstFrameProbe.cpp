#include "FirstFrameProbe.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdlib>

namespace {

class FirstFrame : public QObject {
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !mSeen) {
            mSeen = true;
            // Once this paint has been flushed to the window.
            QTimer::singleShot(0, [] { std::exit(0); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool mSeen = false;
};

} // namespace

void quitAfterFirstFrame(QWidget *window) { window->installEventFilter(new FirstFrame); }
