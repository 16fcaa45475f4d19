// The menu bar and its items, on a form of the test's own.
#include "forms/hosting/Form.h"
#include "forms/kinds/MenuItem.h"
#include "testing/Driving.h"

#include <QAction>
#include <QMenuBar>
#include <gtest/gtest.h>

using namespace forms;
namespace drive = forms::testing;

namespace {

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
    EXPECT_EQ(quitted, 1);
    EXPECT_EQ(form.control<MenuItem>("mnuFile")->widget(), nullptr);
}

} // namespace
