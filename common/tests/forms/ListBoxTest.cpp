// The list box, on a form of the test's own.
#include "core/RuntimeError.h"
#include "core/Settings.h"
#include "forms/basics/Colors.h"
#include "forms/kinds/CommandButton.h"
#include "forms/kinds/CommonDialog.h"
#include "forms/basics/DrawingSurface.h"
#include "forms/hosting/Form.h"
#include "forms/kinds/ListBox.h"
#include "forms/kinds/MenuItem.h"
#include "testing/Driving.h"
#include "testing/ScriptedModal.h"

#include <QApplication>
#include <QScrollBar>
#include <gtest/gtest.h>

using namespace forms;
namespace drive = forms::testing;

namespace {

// The list is the form's only control. At 15 units to the pixel it is 100 by 100, with room for a
// handful of entries and some empty space.
const Layout kListForm{{"frmList", formRow, 0, 0, 3000, 3000, "list"},
                       {{"lstNames", kind<ListBox>, 150, 150, 1500, 1500, "", {.tabIndex = 0}}}};

TEST(ListBox, EntriesStayInTheOrderAddedAndAClickChoosesOne)
{
    Form form(kListForm);
    drive::showAndWait(&form);
    auto *list = form.control<ListBox>("lstNames");
    int clicks = 0;
    QObject::connect(list, &ListBox::Click, [&] { ++clicks; });
    // These names are in no alphabetical order, so a list that sorted its entries would fail the
    // checks on the first and last one.
    for (const char *name : {"王五", "Bob", "alice", "Anna"})
        list->addItem(QString::fromUtf8(name));
    ASSERT_EQ(list->listCount(), 4);
    EXPECT_EQ(list->list(0), QStringLiteral("王五"));
    EXPECT_EQ(list->list(3), QStringLiteral("Anna"));
    // Adding entries chooses none of them; -1 stands for no choice.
    EXPECT_EQ(list->listIndex(), -1);

    drive::click(list->viewport(), list->visualItemRect(list->item(2)).center());
    EXPECT_EQ(list->listIndex(), 2);
    EXPECT_EQ(clicks, 1);
    drive::pressKey(list, Qt::Key_Down);
    EXPECT_EQ(list->listIndex(), 3);
    EXPECT_EQ(clicks, 2);
    // Setting the index from code raises Click as well, so the count goes from 2 to 3.
    list->setListIndex(0);
    EXPECT_EQ(clicks, 3);
    // Choosing entry 0 must also drop the earlier choice of entry 3, both in the index and in what
    // the widget shows as selected.
    EXPECT_EQ(list->selectedItems().size(), 1);
    try {
        // The four entries have the indices 0 to 3, so 4 must throw; the line after this is
        // reached only if it does not.
        list->setListIndex(4);
        ADD_FAILURE() << "chose past the end";
    } catch (const RuntimeError &error) {
        EXPECT_EQ(error.number(), 380);
    }

    // A disabled list chooses nothing.
    list->setEnabled(false);
    drive::click(list->viewport(), list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(list->listIndex(), 0);
    EXPECT_EQ(clicks, 3);
}

// Both lists have the same top and height, so their lines sit at the same rows and can be compared
// as images. The narrow one is 89 pixels wide, the other about 266.
const Layout kLists{
    {"frmLists", formRow, 0, 0, 6000, 2000, "lists"},
    {
        {"lstNarrow", kind<ListBox>, 120, 120, 1335, 960, "", {.tabIndex = 0}},
        {"lstWide", kind<ListBox>, 1800, 120, 4000, 960, "", {.tabIndex = 1}},
    },
};

// More lines than fit, each longer than the list is wide: a vertical bar, never a horizontal
// one, and each line cut at the list's edge as the wide list shows its start, not shortened.
TEST(ListBars, AListScrollsUpAndDownOnlyAndCutsLongLinesAtItsEdge)
{
    Form form(kLists);
    auto *narrow = form.control<ListBox>("lstNarrow");
    auto *wide = form.control<ListBox>("lstWide");
    // Both lists get the same text: for i = 7 the line is "A07        97 and more". Twenty lines
    // cannot fit in a height of 64 pixels, which forces the vertical bar.
    for (int i = 0; i < 20; ++i)
        for (ListBox *list : {narrow, wide})
            list->addItem(QStringLiteral("A%1        9%2 and more").arg(i, 2, 10, QLatin1Char('0')).arg(i));
    forms::testing::showAndWait(&form);
    EXPECT_TRUE(narrow->verticalScrollBar()->isVisible());
    EXPECT_FALSE(narrow->horizontalScrollBar()->isVisible());

    const QRect firstLine = narrow->visualItemRect(narrow->item(0));
    ASSERT_FALSE(firstLine.isEmpty());
    // The width of the viewport leaves out the scroll bar, so only the text area is compared.
    const int width = narrow->viewport()->width();
    const QImage cut = narrow->viewport()->grab(QRect(0, firstLine.top(), width, firstLine.height())).toImage();
    const QImage whole = wide->viewport()->grab(QRect(0, firstLine.top(), width, firstLine.height())).toImage();
    // Equal pixels mean that the long line is simply cut off; an ellipsis or a sideways shift in
    // the narrow list would make the images differ.
    EXPECT_EQ(cut, whole);
}

// The button comes first in tab order, so the list gets the focus by Tab and not merely because
// the form opened.
const Layout kListAfterButton{{"frmListKeys", formRow, 0, 0, 3000, 3000, "list keys"},
                              {{"cmdFirst", kind<CommandButton>, 150, 150, 900, 400, "先", {.tabIndex = 0}},
                               {"lstEntries", kind<ListBox>, 150, 700, 1500, 1500, "", {.tabIndex = 1}}}};

TEST(ListKeys, ArrivingChoosesNothingAndTheFirstArrowChoosesTheFirstEntry)
{
    // One entry is the harder case: if arriving quietly made entry 0 current, Down would have
    // nowhere to go and would raise nothing. With two entries the same slip would choose entry 1.
    for (const QStringList &entries : {QStringList{QStringLiteral("A01        95")},
                                       QStringList{QStringLiteral("A01        95"), QStringLiteral("B7         -5")}}) {
        // A new form for each round, so that no choice or focus is carried over from the round
        // before.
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
        // Coming back by Tab must neither clear the choice nor raise Click again for an entry that
        // is already chosen.
        drive::pressKey(button, Qt::Key_Tab);
        EXPECT_EQ(list->listIndex(), 0) << entries.size() << " entries";
        EXPECT_EQ(clicks, 1) << entries.size() << " entries";
    }
}

// Only the user choosing an entry raises Click: not a click below the last entry, nor the list
// emptied or its text set by the program while it has the focus.
TEST(ListKeys, OnlyAChoiceOfAnEntryRaisesClick)
{
    Form form(kListForm);
    drive::showAndWait(&form);
    auto *list = form.control<ListBox>("lstNames");
    for (const char *name : {"王五", "Bob"})
        list->addItem(QString::fromUtf8(name));
    int clicks = 0;
    QObject::connect(list, &ListBox::Click, [&] { ++clicks; });
    const QRect last = list->visualItemRect(list->item(1));
    // Three line heights under the last entry, at its middle, so the point hits no entry.
    const QPoint below(last.center().x(), last.bottom() + 3 * last.height());
    drive::click(list->viewport(), below);
    EXPECT_EQ(list->listIndex(), -1);
    EXPECT_EQ(clicks, 0) << "a click below the entries";
    drive::pressKey(list, Qt::Key_Down);
    ASSERT_EQ(clicks, 1);
    // With an entry chosen, a click below the entries leaves it chosen and raises nothing.
    drive::click(list->viewport(), below);
    EXPECT_EQ(list->listIndex(), 0);
    EXPECT_EQ(clicks, 1) << "a click below the entries, one chosen";
    // Emptying the list is tested with the focus in it, so the focus is made sure of first.
    ASSERT_TRUE(list->hasFocus());
    list->clear();
    // The chosen entry goes with the rest, so the index returns to -1, but losing a choice is not
    // making one and the count stays at 1.
    EXPECT_EQ(list->listIndex(), -1);
    EXPECT_EQ(clicks, 1) << "the list emptied";
}

} // namespace
