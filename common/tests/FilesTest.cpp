/*
 * Checks how paths with a drive letter become local paths, and what loading a picture through such
 * a path gives. The MappedDrive tests enter a temporary folder in the drives/E setting, call
 * DriveMap::resolve or loadPicture, and compare the result or the number of the RuntimeError
 * thrown. That setting is shared state, so it is made before each of these tests and removed after
 * it. The DriveMapDefault tests look at the roots used without it, and the icon test reads a local
 * file without the map.
 */
#include "files/DriveMap.h"
#include "files/Picture.h"
#include "core/RuntimeError.h"
#include "core/Settings.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace forms;

namespace {

// A drive E mapped to a folder of the test's own, holding a few files.
class MappedDrive : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        QDir(root.path()).mkpath(QStringLiteral("Coursework/第3章"));
        // The capitals in the name give the lower-case lookups something to match. The bytes are
        // no image, so loading finds the file and then fails to decode it.
        write(QStringLiteral("Coursework/第3章/Flag.GIF"), "not a picture");
        runtimeSettings()->setValue(QStringLiteral("drives/E"), root.path());
    }
    // The folder is deleted with the fixture. A setting left behind would point drive E at nothing
    // and change what the DriveMapDefault tests see.
    void TearDown() override { runtimeSettings()->remove(QStringLiteral("drives")); }

    // The folder must exist already, since QFile creates none. A failed ASSERT leaves only this
    // helper, not SetUp.
    void write(const QString &relative, const QByteArray &bytes)
    {
        QFile file(root.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir root;
};

// Parts that exist take their spelling from the disk, so coursework becomes Coursework. Parts
// without a match keep the caller's spelling, as Deeper does below the absent folder missing.
TEST_F(MappedDrive, FixedPathsResolveCaseInsensitivelyInsideTheMappedFolder)
{
    struct Case {
        const char *fixed;
        const char *local;  // below the mapped folder
    };
    const Case cases[] = {
        {"e:\\coursework\\第3章\\flag.gif", "Coursework/第3章/Flag.GIF"},
        {"E:\\COURSEWORK\\第3章\\FLAG.gif", "Coursework/第3章/Flag.GIF"},
        {"e:/coursework/第3章/flag.gif", "Coursework/第3章/Flag.GIF"},
        {"e:\\coursework\\new.txt", "Coursework/new.txt"},         // not there yet: kept as written
        {"e:\\missing\\Deeper\\x", "missing/Deeper/x"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DriveMap::resolve(QString::fromUtf8(c.fixed)), root.filePath(QString::fromUtf8(c.local))) << c.fixed;
}

TEST_F(MappedDrive, NothingResolvesOutsideTheMappedFolder)
{
    // Through this link, e:\outside\x leaves the folder without any dots in the path.
    ASSERT_TRUE(QFile::link(QDir::tempPath(), root.filePath(QStringLiteral("outside"))));
    for (const char *escape : {"e:\\..\\etc\\passwd", "e:\\coursework\\..\\..\\x", "e:\\.\\x", "e:\\outside\\x"}) {
        try {
            DriveMap::resolve(QString::fromUtf8(escape));
            ADD_FAILURE() << "resolved " << escape;
        } catch (const RuntimeError &error) {
            EXPECT_EQ(error.number(), 76) << escape;
        }
    }
}

// A folder counts as a missing file (53), while 481 means the file was found but not decoded. The
// message must hold the path as the caller wrote it, not the local one.
TEST_F(MappedDrive, PictureLoadingReportsMissingAndUnreadableFiles)
{
    struct Case {
        const char *fixed;
        int error;
    };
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

TEST_F(MappedDrive, BitmapAndJpegPicturesLoadThroughTheDriveMap)
{
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(QColor(0, 0, 255));
    ASSERT_TRUE(image.save(root.filePath(QStringLiteral("Coursework/Blue.BMP")), "BMP"));
    ASSERT_TRUE(image.save(root.filePath(QStringLiteral("Coursework/blue.jpg")), "JPEG"));
    for (const char *fixed : {"e:\\coursework\\blue.bmp", "E:\\COURSEWORK\\BLUE.JPG"}) {
        const Picture picture = loadPicture(QString::fromUtf8(fixed));
        EXPECT_EQ(picture.size(), QSize(30, 20)) << fixed;
        EXPECT_FALSE(picture.isIcon());
        // JPEG is lossy, so a blue of 253 still passes for 255.
        EXPECT_LE(std::abs(QColor(picture.image().pixel(15, 10)).blue() - 255), 2) << fixed;
    }
}

TEST(DriveMapDefault, EveryDriveButDPointsAtTheShippedSamples)
{
    EXPECT_EQ(DriveMap::root(QLatin1Char('e')), QDir::cleanPath(QStringLiteral(FORMS_SAMPLES_DIR)));
    EXPECT_EQ(DriveMap::root(QLatin1Char('C')), DriveMap::root(QLatin1Char('e')));
}

// Drive D is where the score entry form saves: a user's file never lands in the samples.
TEST(DriveMapDefault, DriveDIsTheUsersDocumentsFolderOrTheHomeFolder)
{
    // HOME belongs to the whole process, so the three results are collected first and HOME is put
    // back before they are compared. The first two must differ, which requires the root to be
    // looked up anew on each call.
    const QByteArray savedHome = qgetenv("HOME");
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    const QString withoutDocuments = DriveMap::root(QLatin1Char('d'));
    QDir(home.path()).mkdir(QStringLiteral("Documents"));
    const QString withDocuments = DriveMap::root(QLatin1Char('D'));
    const QString saved = DriveMap::resolve(QStringLiteral("d:\\scores.dat"));
    qputenv("HOME", savedHome);

    EXPECT_EQ(withoutDocuments, QDir::cleanPath(home.path()));
    EXPECT_EQ(withDocuments, QDir::cleanPath(home.filePath(QStringLiteral("Documents"))));
    EXPECT_EQ(saved, withDocuments + QStringLiteral("/scores.dat"));
}

TEST(IconPicture, LoadsWithEverySizeColourAndTransparency)
{
    const QString path = QStringLiteral(FORMS_TEST_FIXTURES "/twoSizes.ico");
    const Picture picture = Picture::fromFile(path);
    EXPECT_TRUE(picture.isIcon());
    EXPECT_EQ(picture.size(), QSize(32, 32));
    EXPECT_EQ(picture.icon().availableSizes().size(), 2);
    const QImage image = picture.image().convertToFormat(QImage::Format_ARGB32);
    // qRgb gives an alpha of 255, so this comparison also proves the pixel opaque.
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(31, 31), qRgb(0, 0, 0));
    EXPECT_EQ(qAlpha(image.pixel(5, 5)), 0);
    QImageReader reader(path);
    ASSERT_TRUE(reader.jumpToImage(1));
    const QImage second = reader.read().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(second.size(), QSize(16, 16));
    EXPECT_EQ(second.pixel(8, 8), qRgb(0, 128, 128));
}

} // namespace
