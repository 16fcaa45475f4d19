// The menu bar and its items, on a form of the test's own.
#include "forms/hosting/Form.h"
#include "forms/kinds/TextBox.h"
#include "forms/kinds/MenuItem.h"
#include "testing/Driving.h"

#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QMenu>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace forms;
namespace drive = forms::testing;

namespace {

// The container column makes the tree: mnuFile and mnuHelp name none and become menus of the bar,
// while mnuOpen and mnuQuit name mnuFile and become its items. mnuQuit starts disabled so that one
// form serves both the ignored and the accepted choice.
const Layout kMenuForm{{"frmMenu", formRow, 0, 0, 3000, 1500, "menu"},
                       {{"mnuFile", kind<MenuItem>, 0, 0, 0, 0, "文件"},
                        {"mnuOpen", kind<MenuItem>, 0, 0, 0, 0, "打开", {.container = "mnuFile"}},
                        {"mnuQuit", kind<MenuItem>, 0, 0, 0, 0, "退出", {.enabled = false, .container = "mnuFile"}},
                        {"mnuHelp", kind<MenuItem>, 0, 0, 0, 0, "帮助"}}};

TEST(Menus, RowsWithoutAContainerAreTheBarsMenusAndTheirItemsRaiseClickWhenChosen)
{
    Form form(kMenuForm);
    drive::showAndWait(&form);
    QStringList menus;
    for (QAction *menu : form.menuBar()->actions())
        menus << menu->text();
    EXPECT_EQ(menus, (QStringList{"文件", "帮助"}));

    auto *open = form.control<MenuItem>("mnuOpen");
    auto *quit = form.control<MenuItem>("mnuQuit");
    int opened = 0, quitted = 0;
    QObject::connect(open, &MenuItem::Click, [&] { ++opened; });
    QObject::connect(quit, &MenuItem::Click, [&] { ++quitted; });
    drive::chooseMenuItem(open->action());
    EXPECT_EQ(opened, 1);
    // A disabled item raises nothing; enabled again, it does.
    drive::chooseMenuItem(quit->action());
    EXPECT_EQ(quitted, 0);
    quit->setEnabled(true);
    drive::chooseMenuItem(quit->action());
    // One, not two: the choice made while the item was disabled is dropped, not kept until it is
    // enabled.
    EXPECT_EQ(quitted, 1);
    // mnuFile is a control of the form but has no widget, so code that calls widget() on a control
    // must allow for null.
    EXPECT_EQ(form.control<MenuItem>("mnuFile")->widget(), nullptr);
}

// The menu bar key: Alt pressed and released alone, or F10 alone, opens the first menu that can
// open. Alt with another modifier held, and F10 with a modifier (Shift+F10 is a context menu's
// key), open nothing.
TEST(Menus, AltAloneOrF10OpensTheFirstMenuThatCanOpen)
{
    // A hidden and a disabled menu stand before mnuFile, so simply opening the first menu of the
    // layout would fail the Alt and F10 cases.
    const Layout layout{{"frmMenu", formRow, 0, 0, 3000, 1500, "menu"},
                        {{"mnuHidden", kind<MenuItem>, 0, 0, 0, 0, "隐藏", {.visible = false}},
                         {"mnuOff", kind<MenuItem>, 0, 0, 0, 0, "关闭的", {.enabled = false}},
                         {"mnuFile", kind<MenuItem>, 0, 0, 0, 0, "文件"},
                         {"mnuOpen", kind<MenuItem>, 0, 0, 0, 0, "打开", {.container = "mnuFile"}},
                         {"txtIn", kind<TextBox>, 0, 0, 1500, 300, "", {.tabIndex = 0}}}};
    Form form(layout);
    drive::showAndWait(&form);
    // Gives an empty string when no popup is open, and also when the open popup is not a QMenu.
    const auto openMenu = [] {
        const auto *list = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        return list ? list->title() : QString();
    };
    const auto send = [&form](QTest::KeyAction action, Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QTest::sendKeyEvent(action, form.windowHandle(), key, QString(), modifiers);
    };
    const struct {
        const char *what;
        std::function<void()> keys;
        const char *opens;
    } cases[] = {
        {"Alt", [] { drive::keyboardTap(Qt::Key_Alt, Qt::AltModifier); }, "文件"},
        {"F10", [] { drive::keyboardPress(Qt::Key_F10); }, "文件"},
        {"Shift+F10", [] { drive::keyboardPress(Qt::Key_F10, Qt::ShiftModifier); }, ""},
        {"Ctrl+F10", [] { drive::keyboardPress(Qt::Key_F10, Qt::ControlModifier); }, ""},
        {"Alt with Ctrl held",
         [&] {
             // Ctrl goes down first and comes up last, so it is held for the whole of the Alt tap.
             // Each event carries its own modifiers: the release of Alt has Ctrl alone, the
             // release of Ctrl none.
             send(QTest::Press, Qt::Key_Control, Qt::ControlModifier);
             send(QTest::Press, Qt::Key_Alt, Qt::ControlModifier | Qt::AltModifier);
             send(QTest::Release, Qt::Key_Alt, Qt::ControlModifier);
             send(QTest::Release, Qt::Key_Control, Qt::NoModifier);
         },
         ""},
    };
    for (const auto &c : cases) {
        form.activateWindow();
        // Activation is asynchronous, hence the wait of up to two seconds. A failure ends the
        // whole test, because the remaining cases need the form to have the keyboard.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == form.windowHandle(); }, 2000)) << c.what;
        form.control<TextBox>("txtIn")->setFocus();
        c.keys();
        EXPECT_EQ(openMenu().toStdString(), c.opens) << c.what;
        // Closed again, and the bar left.
        while (QWidget *list = QApplication::activePopupWidget())
            list->close();
        // Sent once the popups are closed, so that it reaches the form's window; a bar still in
        // keyboard mode would change what the next case's keys do.
        send(QTest::Click, Qt::Key_Escape, Qt::NoModifier);
    }
}

} // namespace
