#pragma once

#include "forms/hosting/Application.h"

#include <QPoint>
#include <QString>
#include <Qt>

class QAction;
class QWidget;

namespace forms::testing {

// Real input events, as the user makes them, sent through the toolkit to the widget under them.

// A left click in the middle of the widget (or at a point of it).
void click(QWidget *widget, QPoint at = QPoint(-1, -1));
void doubleClick(QWidget *widget, QPoint at = QPoint(-1, -1));

// Typing text key by key into the widget that has the focus, or into the given one.
void type(QWidget *widget, const QString &text);
void pressKey(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Keys as the keyboard gives them: to the active window, which hands each to its focus widget
// (the widget a control's part names as its focus proxy, not the part), through the shortcuts
// and every event filter on the way.
void keyboardType(const QString &text);
void keyboardPress(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A modifier key pressed and released alone (Alt).
void keyboardTap(Qt::Key modifierKey, Qt::KeyboardModifier modifier);

// Chooses an item of a form's menu with the mouse: a click on its menu in the menu bar opens the
// menu's list, a click on the item in the list chooses it.
void chooseMenuItem(QAction *item);

// Shows the window and waits until the window system has exposed and activated it.
void showAndWait(QWidget *window);

// Starts a program as the runtime does, its start-up form loaded (its Load handler run) and
// shown with its first focus, and waits until the window system shows it.
template <class StartUpForm>
StartUpForm &startProgram()
{
    StartUpForm &form = forms::instance<StartUpForm>();
    form.Show();
    showAndWait(&form);
    return form;
}

} // namespace forms::testing
