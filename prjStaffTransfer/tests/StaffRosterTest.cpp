/*
 * Checks the roster search, the warning text and the button's icon without opening the form. The
 * search runs over names converted from kRoster, and the icon is measured pixel by pixel in both
 * of its sizes.
 */
#include "StaffRoster.h"

#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>

namespace {

std::array<QString, kStaffCount> rosterNames()
{
    std::array<QString, kStaffCount> names;
    for (int i = 0; i < kStaffCount; ++i)
        names[std::size_t(i)] = QString::fromUtf16(kRoster[std::size_t(i)].name);
    return names;
}

TEST(StaffRoster, SearchIsExactAndEndsPastTheLastIndexWhenNothingMatches)
{
    struct Case {
        const char *text;
        int index;
    };
    // 16 is kStaffCount, the not-found result. The misses are the empty text, outer spaces, a
    // shorter and a longer name, and a full-width space inside the name.
    const Case cases[] = {{"方晓岚", 0}, {"夏勇", 15}, {"王五", 4}, {"", 16}, {" 王五", 16},
                          {"王五 ", 16}, {"王", 16},   {"王五五", 16}, {"王　五", 16}};
    const auto names = rosterNames();
    for (const Case &c : cases)
        EXPECT_EQ(findStaff(names, QString::fromUtf8(c.text)), c.index) << c.text;
}

TEST(StaffRoster, WarningQuotesTheInputAsTyped)
{
    EXPECT_EQ(notInRosterPrompt(QString()), QStringLiteral("没有名为''的职工！"));
    EXPECT_EQ(notInRosterPrompt(QStringLiteral(" 王五")), QStringLiteral("没有名为' 王五'的职工！"));
}

// The transfer button's icon: two 16-colour images of a right-pointing arrow, dark cyan with a
// black outline on a transparent background.
TEST(ArrowIcon, HoldsTheArrowAt32And16Pixels)
{
    QImageReader reader(QStringLiteral(":/prjStaffTransfer/arrow.ico"));
    ASSERT_EQ(reader.imageCount(), 2);
    struct Expected {
        int size;
        int minLength, maxLength, minHeight, maxHeight;
    };
    for (const Expected e : {Expected{32, 19, 21, 21, 23}, Expected{16, 9, 11, 10, 12}}) {
        const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(e.size, e.size));
        QRect drawn;
        int outlineLeft = -1;
        for (int y = 0; y < e.size; ++y)
            for (int x = 0; x < e.size; ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (qAlpha(pixel) == 0)
                    continue;
                // Uniting with a null rectangle gives the other one, so drawn grows from nothing
                // to the bounding box of the visible pixels.
                drawn |= QRect(x, y, 1, 1);
                EXPECT_TRUE(pixel == qRgb(0, 0, 0) || pixel == qRgb(0, 128, 128)) << x << "," << y;
                // x runs from left to right, so the first visible pixel in the middle row is the
                // arrow's left edge.
                if (y == e.size / 2 && outlineLeft < 0)
                    outlineLeft = x;
            }
        EXPECT_GE(drawn.width(), e.minLength);
        EXPECT_LE(drawn.width(), e.maxLength);
        EXPECT_GE(drawn.height(), e.minHeight);
        EXPECT_LE(drawn.height(), e.maxHeight);
        EXPECT_LE(std::abs(drawn.center().x() - e.size / 2), 1);
        EXPECT_EQ(image.pixel(drawn.center()), qRgb(0, 128, 128));
        EXPECT_EQ(image.pixel(outlineLeft, e.size / 2), qRgb(0, 0, 0));
        // Pointing right: the head is taller than the shaft, so its column at the left edge is short.
        int leftColumn = 0, headColumn = 0;
        for (int y = 0; y < e.size; ++y) {
            leftColumn += qAlpha(image.pixel(drawn.left(), y)) != 0;
            // Samples just right of the middle: with a drawn width of 20 this is the column 11 to
            // the right of the left edge.
            headColumn += qAlpha(image.pixel(drawn.left() + drawn.width() / 2 + 1, y)) != 0;
        }
        EXPECT_LT(leftColumn, headColumn);
        // The second pass reads the image selected here, so the 16-pixel image has to follow the
        // 32-pixel one.
        reader.jumpToNextImage();
    }
}

} // namespace
