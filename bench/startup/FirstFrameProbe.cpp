#include "FirstFrameProbe.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdlib>

namespace {

// Watches every paint in the application: the first one of the window or of any widget in it
// (an opaque child may cover the window entirely, which then never paints itself).
class FirstFrame : public QObject {
public:
    explicit FirstFrame(QWidget *window) : mWindow(window) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (event->type() == QEvent::Paint && !mSeen && widget && widget->window() == mWindow) {
            mSeen = true;
            // Once this paint has been flushed to the window.
            QTimer::singleShot(0, [] { std::exit(0); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> mWindow;
    bool mSeen = false;
};

} // namespace

void quitAfterFirstFrame(QWidget *window) { qApp->installEventFilter(new FirstFrame(window)); }
