// A list box's scroll bars and the lines it cuts; the single-line border of a drawing surface.
#include "forms/Colors.h"
#include "forms/DrawingSurface.h"
#include "forms/Form.h"
#include "forms/ListBox.h"
#include "testing/Driving.h"

#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

using namespace forms;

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
    for (int i = 0; i < 20; ++i)
        for (ListBox *list : {narrow, wide})
            list->addItem(QStringLiteral("A%1        9%2 and more").arg(i, 2, 10, QLatin1Char('0')).arg(i));
    forms::testing::showAndWait(&form);
    EXPECT_TRUE(narrow->verticalScrollBar()->isVisible());
    EXPECT_FALSE(narrow->horizontalScrollBar()->isVisible());

    const QRect firstLine = narrow->visualItemRect(narrow->item(0));
    ASSERT_FALSE(firstLine.isEmpty());
    const int width = narrow->viewport()->width();
    const QImage cut = narrow->viewport()->grab(QRect(0, firstLine.top(), width, firstLine.height())).toImage();
    const QImage whole = wide->viewport()->grab(QRect(0, firstLine.top(), width, firstLine.height())).toImage();
    EXPECT_EQ(cut, whole);
}

// A surface with a single-line border draws it in the window-frame colour, as a label does.
class FramedSurface : public DrawingSurface {
public:
    explicit FramedSurface(QWidget *parent) : DrawingSurface(parent) { setBorderWidth(1); }
};

TEST(Borders, ASingleLineBorderIsInTheWindowFrameColour)
{
    QWidget window;
    FramedSurface surface(&window);
    surface.setGeometry(0, 0, 40, 30);
    const QImage shown = surface.grab().toImage();
    for (const QPoint corner : {QPoint(0, 0), QPoint(39, 29), QPoint(20, 0), QPoint(0, 15)})
        EXPECT_EQ(shown.pixelColor(corner), toQColor(SystemColor::WindowFrame)) << corner.x() << "," << corner.y();
    EXPECT_NE(shown.pixelColor(20, 15), toQColor(SystemColor::WindowFrame));
}

} // namespace
