/*
 * Checks written icon and cursor files by reading them back. Pixels, sizes and transparency go
 * through Qt's icon reader, while hot spots are taken from the directory with the project's own
 * parser.
 */
#include "IconFile.h"
#include "files/IconDirectory.h"

#include <QBuffer>
#include <QImageReader>
#include <gtest/gtest.h>

namespace {

using pictures::IconImage;

// Every image of the file as the toolkit's icon reader gives it, in file order.
std::vector<QImage> readBack(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    std::vector<QImage> images;
    for (int i = 0; i < reader.imageCount(); ++i) {
        // Stopping here leaves the list short, which the callers' size assertions catch.
        if (!reader.jumpToImage(i))
            break;
        // A common format with alpha lets the tests compare pixels and transparency directly.
        images.push_back(reader.read().convertToFormat(QImage::Format_ARGB32));
    }
    return images;
}

TEST(IconFile, WrittenIconsReadBackWithEverySizeColourAndTransparency)
{
    // All transparent but for the three pixels set below, so a misplaced colour or mask bit shows.
    IconImage big{32, std::vector<std::uint8_t>(32 * 32, IconImage::kTransparent)};
    IconImage small{16, std::vector<std::uint8_t>(16 * 16, 6)};
    big.pixels[0] = 9;            // top-left: bright red
    big.pixels[32 * 31 + 31] = 0; // bottom-right: black
    // Index 190 is x = 30, y = 5. It shares a byte with x = 31, which stays transparent.
    big.pixels[32 * 5 + 30] = 15; // a white pixel in an odd column of a row with an even one
    const std::vector<QImage> images = readBack(pictures::iconFileBytes({big, small}));
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].size(), QSize(32, 32));
    // Opposite corners have different colours, so rows written in the wrong order would be
    // noticed.
    EXPECT_EQ(images[0].pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(images[0].pixel(31, 31), qRgb(0, 0, 0));
    EXPECT_EQ(images[0].pixel(30, 5), qRgb(255, 255, 255));
    EXPECT_EQ(qAlpha(images[0].pixel(5, 5)), 0);
    EXPECT_EQ(qAlpha(images[0].pixel(31, 5)), 0);
    EXPECT_EQ(images[1].size(), QSize(16, 16));
    // Entry 6 of the standard palette, which iconFileBytes uses by default.
    EXPECT_EQ(images[1].pixel(8, 8), qRgb(0, 128, 128));
}

TEST(IconFile, ACursorFileNamesEachImagesHotSpot)
{
    const IconImage small{16, std::vector<std::uint8_t>(16 * 16, 15)};
    const IconImage big{32, std::vector<std::uint8_t>(32 * 32, 15)};
    // The points have unequal coordinates and lie off the centres (8, 8) and (16, 16), so neither
    // swapped coordinates nor the default hot spot could pass.
    const QByteArray bytes = pictures::cursorFileBytes({small, big}, {QPoint(0, 5), QPoint(3, 10)});
    const std::vector<forms::IconDirectoryEntry> directory = forms::iconDirectory(bytes);
    ASSERT_EQ(directory.size(), 2u);
    EXPECT_EQ(directory[0].size, QSize(16, 16));
    EXPECT_EQ(directory[0].hotSpot, QPoint(0, 5));
    EXPECT_EQ(directory[1].size, QSize(32, 32));
    EXPECT_EQ(directory[1].hotSpot, QPoint(3, 10));
    const std::vector<QImage> images = readBack(bytes);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[1].pixel(20, 20), qRgb(255, 255, 255));
    // An icon file names none.
    for (const forms::IconDirectoryEntry &entry : forms::iconDirectory(pictures::iconFileBytes({big})))
        EXPECT_FALSE(entry.hotSpot);
}

} // namespace
