/*
 * Checks which cursor a label ends up with for a given pointer setting and icon path. A table
 * pairs each setting with the expected shape, and each row builds a form of its own and reads the
 * cursor from the label's widget. The icons are two fixtures, a junk file written into a temporary
 * directory and a path in it where no file exists.
 */
#include "forms/hosting/Form.h"
#include "forms/kinds/Label.h"
#include "forms/basics/MousePointer.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace forms;

// Returns the full path of the new file; the QFile closes on return, so the bytes are on disk
// before a form reads them.
QString write(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
}

TEST(MousePointer, TheMouseIconIsThePointerOverTheControlWithItsHotSpot)
{
    QTemporaryDir dir;
    const QString cursor = QStringLiteral(FORMS_TEST_FIXTURES "/twoSizes.cur");
    const QString icon = QStringLiteral(FORMS_TEST_FIXTURES "/twoSizes.ico");
    const QString broken = write(dir, "broken.ico", QByteArray("not an icon at all"));
    struct Case {
        const char *what;
        MousePointer mousePointer;
        QString mouseIcon;
        Qt::CursorShape shape;
        QPoint hotSpot;
    };
    const Case cases[] = {
        // The 32 x 32 image is the pointer, with the hot spot that the cursor file names for it.
        {"cursor file", MousePointer::Custom, cursor, Qt::BitmapCursor, QPoint(0, 10)},
        {"plain icon: the centre", MousePointer::Custom, icon, Qt::BitmapCursor, QPoint(16, 16)},
        // A mouse icon that cannot be read leaves the kind's own pointer; the form still opens.
        {"unreadable icon", MousePointer::Custom, broken, Qt::ArrowCursor, {}},
        {"missing icon", MousePointer::Custom, dir.filePath("none.cur"), Qt::ArrowCursor, {}},
        {"custom without icon", MousePointer::Custom, {}, Qt::ArrowCursor, {}},
        {"hourglass", MousePointer::Hourglass, {}, Qt::WaitCursor, {}},
        {"unknown value", static_cast<MousePointer>(57), {}, Qt::ArrowCursor, {}},
    };
    for (const Case &c : cases) {
        // The form is never shown: the cursor must already be set once the form is constructed.
        Form form({{"frmPointer", formRow, 0, 0, 3000, 3000, "pointer"},
                   {{"lblHere", kind<Label>, 0, 0, 1500, 500, "here",
                     {.mousePointer = c.mousePointer, .mouseIcon = c.mouseIcon}}}});
        const QCursor shown = form.control<Label>("lblHere")->cursor();
        EXPECT_EQ(shown.shape(), c.shape) << c.what;
        // Only bitmap cursors have a hot spot and pixmap to compare, so the other rows leave
        // hotSpot empty. For the plain icon, the centre of 32 x 32 is (16, 16).
        if (c.shape == Qt::BitmapCursor) {
            EXPECT_EQ(shown.hotSpot(), c.hotSpot) << c.what;
            EXPECT_EQ(shown.pixmap().size(), QSize(32, 32)) << c.what;
        }
    }
}

} // namespace
