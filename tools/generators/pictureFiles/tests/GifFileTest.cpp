/*
 * Checks the GIF writer by decoding its output with Qt's image reader and comparing pixels, so the
 * encoder is judged by an independent decoder. One helper builds pictures from an index function,
 * another writes, reads back and compares. The first test runs pictures that strain the
 * compression in different ways; the second feeds pictures that break one of the format's limits
 * and expects no bytes.
 */
#include "GifFile.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>
#include <random>

namespace {

using pictures::IndexedImage;

IndexedImage makeImage(int width, int height, int colours, const std::function<int(int x, int y)> &indexAt)
{
    IndexedImage image;
    image.width = width;
    image.height = height;
    // Green falls by one from entry to entry, so up to 256 colours all differ and a wrong index
    // shows up as a wrong colour.
    for (int i = 0; i < colours; ++i)
        image.palette.push_back(qRgb(i * 37 % 256, 255 - i, i * 11 % 256));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.pixels.push_back(std::uint8_t(indexAt(x, y)));
    return image;
}

// What the toolkit's own GIF reader makes of the bytes: the picture's colour at every pixel must
// be the palette colour written there.
void expectReadsBack(const IndexedImage &image, const char *what)
{
    const QByteArray bytes = pictures::gifFileBytes(image);
    // A fatal assertion leaves only this helper, so the remaining cases of the calling loop still
    // run; what tells them apart.
    ASSERT_FALSE(bytes.isEmpty()) << what;
    // Declared before the reader, which keeps a pointer to it.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    EXPECT_EQ(reader.format(), "gif") << what;
    const QImage read = reader.read();
    ASSERT_FALSE(read.isNull()) << what << ": " << reader.errorString().toStdString();
    ASSERT_EQ(read.size(), QSize(image.width, image.height)) << what;
    // Mismatches are counted so that a broken picture gives one failure instead of one for each
    // pixel.
    int wrong = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (read.pixel(x, y) != (image.palette[image.pixels[std::size_t(y * image.width + x)]] | 0xFF000000u))
                ++wrong;
    EXPECT_EQ(wrong, 0) << what;
}

TEST(GifFile, TheToolkitReadsBackExactlyThePixelsWritten)
{
    // The fixed seed gives the same noise in each run. The cases share the generator and draw from
    // it in order, so adding or moving a noise case changes the pixels of those after it.
    std::mt19937 random(5);
    // The inner lambda copies colours, a parameter that is gone by the time makeImage calls it,
    // but refers to the shared generator.
    auto noise = [&](int colours) { return [&random, colours](int, int) { return int(random() % unsigned(colours)); }; };
    struct Case {
        const char *what;
        IndexedImage image;
    };
    const Case cases[] = {
        {"one pixel", makeImage(1, 1, 1, [](int, int) { return 0; })},
        {"two colours, chequered", makeImage(7, 3, 2, [](int x, int y) { return (x + y) % 2; })},
        {"five colours: the table padded to eight", makeImage(33, 9, 5, [](int x, int y) { return (x * y) % 5; })},
        // Noise fills the code table quickly: the codes widen to 12 bits and the table starts afresh.
        {"two colours of noise", makeImage(300, 200, 2, noise(2))},
        {"sixteen colours of noise", makeImage(64, 64, 16, noise(16))},
        {"256 colours of noise", makeImage(300, 200, 256, noise(256))},
        // One long run makes ever longer strings, the other extreme of the table.
        {"one colour, a million pixels", makeImage(1000, 1000, 3, [](int, int) { return 2; })},
        {"stripes", makeImage(380, 200, 3, [](int, int y) { return y / 15 % 3; })},
    };
    for (const Case &c : cases)
        expectReadsBack(c.image, c.what);
}

TEST(GifFile, APictureTheFormatCannotHoldGivesNoBytes)
{
    // The indices here are only 0 and 1, so the palette size alone is at fault.
    IndexedImage tooManyColours = makeImage(2, 2, 257, [](int x, int) { return x; });
    IndexedImage indexOutsidePalette = makeImage(2, 2, 4, [](int, int) { return 0; });
    // With four colours the last valid index is 3, so 4 is the first one outside.
    indexOutsidePalette.pixels[3] = 4;
    IndexedImage noPalette = makeImage(2, 2, 1, [](int, int) { return 0; });
    noPalette.palette.clear();
    IndexedImage pixelsMissing = makeImage(3, 3, 2, [](int, int) { return 1; });
    // Leaves 8 pixels where 3 * 3 = 9 are needed.
    pixelsMissing.pixels.pop_back();
    IndexedImage empty;
    for (const IndexedImage *image : {&tooManyColours, &indexOutsidePalette, &noPalette, &pixelsMissing, &empty})
        EXPECT_TRUE(pictures::gifFileBytes(*image).isEmpty());
}

} // namespace
