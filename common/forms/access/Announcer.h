#pragma once

#include <QString>

class QWidget;

namespace forms {

// What a handler shows in answer to the user (a label's or a button's new caption, a list's new
// line, a printed line) is spoken by a screen reader once, in the form's own words, wherever the focus is: the
// user cannot see that it changed, and would not otherwise hear it.
//
// The controls report what they show; what one handler shows is gathered and told when the
// handler returns, or before it moves the focus (the result is heard before the focus's new
// place). It is told as a notification inside a status area that the window keeps hidden: the
// screen reader speaks a notification that appears there by its text alone, without a role word.
namespace Announcer {

// How a control's new text stands to what it showed: a caption replaces the one before (set twice
// by one handler, only the last is told), a list's or a surface's line comes after the others.
enum class Change { Replaces, Adds };

// The control now shows the text. Nothing is told of a control that is not showing, of an empty
// text, or while a Quiet lives.
void shown(const QWidget *control, const QString &text, Change change = Change::Replaces);

// A window that a handler shows is told like a message box is: its labels' captions, line by
// line as they stand on it, left to right in a line (an addition quiz's "345 + 678 =").
void windowShown(const QWidget *window);

// Tells at once what has been gathered.
void flush();

// While one lives, what the controls show is not in answer to the user: a form loading, a
// timer's tick.
class Quiet {
public:
    Quiet();
    ~Quiet();
    Quiet(const Quiet &) = delete;
    Quiet &operator=(const Quiet &) = delete;
};

// What was last told in the window, empty if nothing: for tests, which have no screen reader.
QString lastTold(const QWidget *window);

} // namespace Announcer

} // namespace forms
