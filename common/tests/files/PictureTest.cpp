// Loading pictures: bitmaps, JPEG and icons through the drive map, and the files refused.
#include "MappedDrive.h"
#include "core/RuntimeError.h"
#include "files/Picture.h"

#include <QBuffer>
#include <QImageReader>
#include <gtest/gtest.h>

using namespace forms;

namespace {

// Pictures are loaded by path and judged by what the resulting Picture reports, or by the
// RuntimeError raised instead. The MappedDrive tests name files on drive e: and place their own
// under the fixture's Coursework folder, while the icon test opens its file directly. A refusal
// must carry the expected number and repeat the path just as the caller wrote it. The ADD_FAILURE
// after each load that must fail catches a load that returns.
TEST_F(MappedDrive, PictureLoadingReportsMissingAndUnreadableFiles)
{
    struct Case {
        const char *fixed;
        int error;
    };
    // A path that names a folder, the last case, counts as a missing file (53), not as an
    // unreadable one (481).
    for (const Case c : {Case{"e:\\coursework\\第3章\\none.gif", 53}, Case{"e:\\coursework\\第3章\\flag.gif", 481},
                         Case{"e:\\coursework", 53}}) {
        try {
            loadPicture(QString::fromUtf8(c.fixed));
            ADD_FAILURE() << "loaded " << c.fixed;
        } catch (const RuntimeError &error) {
            EXPECT_EQ(error.number(), c.error) << c.fixed;
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.fixed))) << c.fixed;
        }
    }
}

// A small JPEG file whose header claims 60,000 x 60,000 pixels is refused before decoding, saying
// why.
TEST_F(MappedDrive, APictureOfTooManyPixelsIsRefusedWithTheReason)
{
    QImage small(64, 64, QImage::Format_RGB32);
    small.fill(Qt::red);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(small.save(&buffer, "JPEG"));
    const qsizetype frame = jpeg.indexOf("\xff\xc0");  // the frame header: precision, height, width
    ASSERT_GT(frame, 0);
    // After the two marker bytes come two of length and one of precision, so height starts at
    // offset 5 and width at 7. Both are big-endian: 60000 is 0xEA60, written as EA then 60.
    for (int at : {5, 7}) {
        jpeg[frame + at] = char(60000 >> 8);
        jpeg[frame + at + 1] = char(60000 & 0xFF);
    }
    write(QStringLiteral("Coursework/huge.jpg"), jpeg);
    try {
        loadPicture(QStringLiteral("e:\\coursework\\huge.jpg"));
        ADD_FAILURE() << "loaded";
    } catch (const RuntimeError &error) {
        EXPECT_EQ(error.number(), 481);
        EXPECT_TRUE(error.message().contains(QStringLiteral("e:\\coursework\\huge.jpg"))) << error.what();
        EXPECT_TRUE(error.message().contains(QStringLiteral("60000×60000"))) << error.what();
    }
}

TEST_F(MappedDrive, BitmapAndJpegPicturesLoadThroughTheDriveMap)
{
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(QColor(0, 0, 255));
    // The names on disk differ in case from the paths asked for below, so the loads pass on a
    // case-sensitive file system only if the drive map ignores case.
    ASSERT_TRUE(image.save(root.filePath(QStringLiteral("Coursework/Blue.BMP")), "BMP"));
    ASSERT_TRUE(image.save(root.filePath(QStringLiteral("Coursework/blue.jpg")), "JPEG"));
    for (const char *fixed : {"e:\\coursework\\blue.bmp", "E:\\COURSEWORK\\BLUE.JPG"}) {
        const Picture picture = loadPicture(QString::fromUtf8(fixed));
        EXPECT_EQ(picture.size(), QSize(30, 20)) << fixed;
        EXPECT_FALSE(picture.isIcon());
        // JPEG is lossy, so the centre pixel may be off by 2 from full blue.
        EXPECT_LE(std::abs(QColor(picture.image().pixel(15, 10)).blue() - 255), 2) << fixed;
    }
}

TEST(IconPicture, LoadsWithEverySizeColourAndTransparency)
{
    const QString path = QStringLiteral(FORMS_TEST_FIXTURES "/twoSizes.ico");
    const Picture picture = Picture::fromFile(path);
    EXPECT_TRUE(picture.isIcon());
    EXPECT_EQ(picture.size(), QSize(32, 32));
    EXPECT_EQ(picture.icon().availableSizes().size(), 2);
    const QImage image = picture.image().convertToFormat(QImage::Format_ARGB32);
    // qRgb sets alpha to 255, so these comparisons also require opaque pixels; opaque black at
    // (31, 31) differs from a transparent pixel.
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(31, 31), qRgb(0, 0, 0));
    EXPECT_EQ(qAlpha(image.pixel(5, 5)), 0);
    QImageReader reader(path);
    // Images count from 0, so this is the second one, read without Picture to check the file's
    // 16x16 entry itself.
    ASSERT_TRUE(reader.jumpToImage(1));
    const QImage second = reader.read().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(second.size(), QSize(16, 16));
    EXPECT_EQ(second.pixel(8, 8), qRgb(0, 128, 128));
}

} // namespace
