// A list reached with the keyboard: arriving in it chooses nothing, and the first arrow key goes to
// the first entry and chooses it, so a keyboard user (and a screen reader) meets every entry, the
// only one of a list of one included.
#include "forms/CommandButton.h"
#include "forms/Form.h"
#include "forms/ListBox.h"
#include "testing/Driving.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

using namespace forms;
namespace drive = forms::testing;

const Layout kListAfterButton{{"frmListKeys", formRow, 0, 0, 3000, 3000, "list keys"},
                              {{"cmdFirst", kind<CommandButton>, 150, 150, 900, 400, "先", {.tabIndex = 0}},
                               {"lstEntries", kind<ListBox>, 150, 700, 1500, 1500, "", {.tabIndex = 1}}}};

TEST(ListKeys, ArrivingChoosesNothingAndTheFirstArrowChoosesTheFirstEntry)
{
    for (const QStringList &entries : {QStringList{QStringLiteral("A01        95")},
                                       QStringList{QStringLiteral("A01        95"), QStringLiteral("B7         -5")}}) {
        Form form(kListAfterButton);
        drive::showAndWait(&form);
        auto *button = form.control<CommandButton>("cmdFirst");
        auto *list = form.control<ListBox>("lstEntries");
        for (const QString &entry : entries)
            list->addItem(entry);
        int clicks = 0;
        QObject::connect(list, &ListBox::Click, [&] { ++clicks; });
        button->setFocus();
        drive::pressKey(button, Qt::Key_Tab);
        ASSERT_TRUE(list->hasFocus()) << entries.size() << " entries";
        EXPECT_EQ(list->listIndex(), -1) << entries.size() << " entries";
        EXPECT_EQ(clicks, 0) << entries.size() << " entries";

        drive::pressKey(list, Qt::Key_Down);
        EXPECT_EQ(list->listIndex(), 0) << entries.size() << " entries";
        EXPECT_EQ(clicks, 1) << entries.size() << " entries";
        EXPECT_EQ(list->selectedItems().size(), 1) << entries.size() << " entries";

        // Leaving and coming back keeps the entry chosen.
        drive::pressKey(list, Qt::Key_Backtab);
        drive::pressKey(button, Qt::Key_Tab);
        EXPECT_EQ(list->listIndex(), 0) << entries.size() << " entries";
        EXPECT_EQ(clicks, 1) << entries.size() << " entries";
    }
}

} // namespace
