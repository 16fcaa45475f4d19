/*
 * Drives widgets with synthetic mouse and key events through QTest. Functions that take a widget
 * send events straight to it, while the keyboard ones send to the window that has the focus and
 * leave the toolkit to find the receiver. Those need an active window first, which showAndWait
 * waits for.
 */
#include "testing/Driving.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWidget>

namespace forms::testing {

namespace {
// The point (-1, -1) stands for the middle of the widget; other points are used as given, in the
// widget's own coordinates.
QPoint pointIn(QWidget *widget, QPoint at) { return at == QPoint(-1, -1) ? widget->rect().center() : at; }
} // namespace

void click(QWidget *widget, QPoint at) { QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, pointIn(widget, at)); }

void doubleClick(QWidget *widget, QPoint at)
{
    // As the window system delivers one: press and release, then a second press that the toolkit
    // follows with a double click event, then the last release.
    const QPoint point = pointIn(widget, at);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, point);
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, point);
    QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, point);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, point);
}

void type(QWidget *widget, const QString &text)
{
    for (const QChar ch : text) {
        // Only a carriage return becomes a real Return key; other characters, a line feed
        // included, travel as text with an unknown key code.
        if (ch == QLatin1Char('\r'))
            QTest::keyClick(widget, Qt::Key_Return);
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

void pressKey(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers) { QTest::keyClick(widget, key, modifiers); }

void keyboardType(const QString &text)
{
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, QGuiApplication::focusWindow(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

void keyboardPress(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // Enter carries a carriage return as its text, so code that reads the typed character sees 13.
    // Other keys go without text: pressing a letter key here types no letter.
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    QTest::sendKeyEvent(QTest::Click, QGuiApplication::focusWindow(), key,
                        enter ? QStringLiteral("\r") : QString(), modifiers);
}

void keyboardTap(Qt::Key modifierKey, Qt::KeyboardModifier modifier)
{
    QTest::sendKeyEvent(QTest::Press, QGuiApplication::focusWindow(), modifierKey, QString(), modifier);
    QTest::sendKeyEvent(QTest::Release, QGuiApplication::focusWindow(), modifierKey, QString(), Qt::NoModifier);
}

void chooseMenuItem(QAction *item)
{
    // The item leads to the menu that holds it, and that menu's own action leads to the bar. An
    // item of a submenu finds no bar, because the submenu's action sits in another menu, and ends
    // at the warning.
    QMenu *list = nullptr;
    QMenuBar *bar = nullptr;
    for (QObject *holder : item->associatedObjects())
        if ((list = qobject_cast<QMenu *>(holder)))
            break;
    if (list)
        for (QObject *holder : list->menuAction()->associatedObjects())
            if ((bar = qobject_cast<QMenuBar *>(holder)))
                break;
    if (!list || !bar) {
        qWarning("%s is not an item of a menu of a menu bar", qPrintable(item->text()));
        return;
    }
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(list->menuAction()).center());
    // The item can be clicked only once its menu is on screen.
    if (!QTest::qWaitForWindowExposed(list)) {
        qWarning("the menu %s did not open", qPrintable(list->title()));
        return;
    }
    QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, list->actionGeometry(item).center());
}

void showAndWait(QWidget *window)
{
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowExposed(window))
        qWarning("window was not exposed");
    // Being exposed does not yet mean having the focus, which keyboard events need.
    if (!QTest::qWaitForWindowActive(window))
        qWarning("window was not activated");
}

} // namespace forms::testing
