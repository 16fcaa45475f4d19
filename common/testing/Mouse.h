#pragma once

#include <QPoint>
#include <Qt>
#include <initializer_list>

class QWidget;

namespace forms::testing {

// Mouse input sent to the widget's window, as the window system delivers it: the toolkit finds the
// widget under the pointer, and the widget that took a press keeps the mouse while a button is
// held. Points are in the widget's own pixels and may lie outside it. The window must be shown.
void press(QWidget *widget, Qt::MouseButton button, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void moveTo(QWidget *widget, QPoint at);
void release(QWidget *widget, Qt::MouseButton button, QPoint at);

// A left-button stroke: press at the first point, move through the others, release at the last.
void stroke(QWidget *widget, std::initializer_list<QPoint> points);

} // namespace forms::testing
