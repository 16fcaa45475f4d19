/*
 * Sends mouse events to a widget's top-level window instead of the widget itself, translating each
 * point into the window's coordinates first. A stroke is put together from the same press, move
 * and release that tests can call singly.
 */
#include "testing/Mouse.h"

#include <QTest>
#include <QWidget>
#include <QWindow>
#include <initializer_list>

namespace forms::testing {

namespace {

QWindow *windowOf(QWidget *widget)
{
    QWindow *window = widget->window()->windowHandle();
    Q_ASSERT_X(window, "forms::testing", "the widget's window is not shown");
    return window;
}

QPoint inWindow(QWidget *widget, QPoint at) { return widget->mapTo(widget->window(), at); }

} // namespace

void press(QWidget *widget, Qt::MouseButton button, QPoint at, Qt::KeyboardModifiers modifiers)
{
    QTest::mousePress(windowOf(widget), button, modifiers, inWindow(widget, at));
}

void moveTo(QWidget *widget, QPoint at) { QTest::mouseMove(windowOf(widget), inWindow(widget, at)); }

void release(QWidget *widget, Qt::MouseButton button, QPoint at)
{
    // The release carries no modifiers, even if the press before it was given some.
    QTest::mouseRelease(windowOf(widget), button, Qt::NoModifier, inWindow(widget, at));
}

void stroke(QWidget *widget, std::initializer_list<QPoint> points)
{
    if (points.size() == 0)
        return;
    press(widget, Qt::LeftButton, *points.begin());
    // With a single point this loop has no turn, and the stroke is a press and release at the same
    // place.
    for (auto it = points.begin() + 1; it != points.end(); ++it)
        moveTo(widget, *it);
    release(widget, Qt::LeftButton, *(points.end() - 1));
}

} // namespace forms::testing
