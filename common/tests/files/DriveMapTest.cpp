#include "files/DriveMap.h"
#include "files/Picture.h"
#include "core/RuntimeError.h"
#include "core/Settings.h"
#include "testing/ScriptedModal.h"
#include "testing/SettingsFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace forms;

namespace {

// A drive E mapped to a folder of the test's own, holding a few files.
class MappedDrive : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        QDir(root.path()).mkpath(QStringLiteral("Coursework/第3章"));
        write(QStringLiteral("Coursework/第3章/Flag.GIF"), "not a picture");
        runtimeSettings()->setValue(QStringLiteral("drives/E"), root.path());
    }
    void TearDown() override { runtimeSettings()->remove(QStringLiteral("drives")); }

    void write(const QString &relative, const QByteArray &bytes)
    {
        QFile file(root.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir root;
};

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
    ASSERT_TRUE(QFile::link(QDir::tempPath(), root.filePath(QStringLiteral("outside"))));
    // A folder beside the mapped one whose name begins with the mapped folder's name.
    const QString sibling = root.path() + QStringLiteral("-old");
    ASSERT_TRUE(QDir().mkpath(sibling));
    ASSERT_TRUE(QFile::link(sibling, root.filePath(QStringLiteral("old"))));
    const auto removeSibling = qScopeGuard([&] { QDir(sibling).removeRecursively(); });
    for (const char *escape : {"e:\\..\\etc\\passwd", "e:\\coursework\\..\\..\\x", "e:\\.\\x", "e:\\outside\\x",
                               "e:\\old\\x", "e:\\old"}) {
        try {
            DriveMap::resolve(QString::fromUtf8(escape));
            ADD_FAILURE() << "resolved " << escape;
        } catch (const RuntimeError &error) {
            EXPECT_EQ(error.number(), 76) << escape;
        }
    }
}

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
    ASSERT_TRUE(image.save(root.filePath(QStringLiteral("Coursework/Blue.BMP")), "BMP"));
    ASSERT_TRUE(image.save(root.filePath(QStringLiteral("Coursework/blue.jpg")), "JPEG"));
    for (const char *fixed : {"e:\\coursework\\blue.bmp", "E:\\COURSEWORK\\BLUE.JPG"}) {
        const Picture picture = loadPicture(QString::fromUtf8(fixed));
        EXPECT_EQ(picture.size(), QSize(30, 20)) << fixed;
        EXPECT_FALSE(picture.isIcon());
        EXPECT_LE(std::abs(QColor(picture.image().pixel(15, 10)).blue() - 255), 2) << fixed;
    }
}

// The drive map as a user writes it by hand in the runtime's settings file.
class HandWrittenDriveMap : public ::testing::Test {
protected:
    void TearDown() override
    {
        QFile::remove(forms::runtimeSettingsPath());
        QDir(forms::runtimeSettingsPath()).removeRecursively();
    }

    static void writeSettings(const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(forms::runtimeSettingsPath()).path());
        QFile file(forms::runtimeSettingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    QTemporaryDir root;
};

TEST_F(HandWrittenDriveMap, EachWayOfWritingAFolderMapsTheDriveToIt)
{
    const QString folder = root.filePath(QStringLiteral("files,2024"));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/Coursework")));
    QFile flag(folder + QStringLiteral("/Coursework/Flag.GIF"));
    ASSERT_TRUE(flag.open(QIODevice::WriteOnly));
    flag.close();
    ASSERT_TRUE(QFile::link(QStringLiteral("/"), root.filePath(QStringLiteral("top"))));
    const QString fixed = QStringLiteral("e:\\coursework\\flag.gif");
    const QString expected = folder + QStringLiteral("/Coursework/Flag.GIF");
    // The same file again from the root of the file system, written as a fixed path.
    const QString fromTop = QStringLiteral("e:") + QString(expected).replace(QLatin1Char('/'), QLatin1Char('\\'));
    struct Case {
        const char *how;
        QString settings;
        QString fixed;
    };
    const Case cases[] = {
        {"comma in the folder name, unquoted", QStringLiteral("[drives]\nE=%1\n").arg(folder), fixed},
        {"quoted, as the toolkit writes it", QStringLiteral("[drives]\nE=\"%1\"\n").arg(folder), fixed},
        {"lower-case letter", QStringLiteral("[drives]\ne=%1\n").arg(folder), fixed},
        {"trailing slash", QStringLiteral("[drives]\nE=%1/\n").arg(folder), fixed},
        {"the root", QStringLiteral("[drives]\nE=/\n"), fromTop},
        {"a link to the root, with a slash", QStringLiteral("[drives]\nE=%1/\n").arg(root.filePath("top")), fromTop},
    };
    for (const Case &c : cases) {
        writeSettings(c.settings.toUtf8());
        try {
            EXPECT_EQ(QFileInfo(DriveMap::resolveExisting(c.fixed)).canonicalFilePath(), QFileInfo(expected).canonicalFilePath())
                << c.how;
        } catch (const RuntimeError &error) {
            ADD_FAILURE() << c.how << ": " << error.what();
        }
    }
    // Nothing leaves the root either.
    writeSettings("[drives]\nE=/\n");
    EXPECT_THROW(DriveMap::resolve(QStringLiteral("e:\\..\\etc")), RuntimeError);
}

// A folder that is not absolute would depend on where the program was started from; one that
// begins with ":" (found by fuzzing) named the toolkit's embedded resources.
TEST_F(HandWrittenDriveMap, AFolderThatIsNotAbsoluteIsRefusedNamingTheSetting)
{
    for (const char *folder : {"samples", "~/files", "./x", ":/prjLoginQuiz", ":e:\\z/e\\tmp/"}) {
        writeSettings(QByteArray("[drives]\nE=") + folder + "\n");
        try {
            DriveMap::resolve(QStringLiteral("e:\\tmp"));
            ADD_FAILURE() << "took " << folder;
        } catch (const RuntimeError &error) {
            EXPECT_EQ(error.number(), 76);
            EXPECT_TRUE(error.message().contains(QStringLiteral("drives/E"))) << error.what();
            EXPECT_TRUE(error.message().contains(forms::runtimeSettingsPath())) << error.what();
        }
    }
}

// Every text the toolkit writes as a value reads back as that text (a leading "@" and a NUL,
// found by fuzzing, are written with marks of the toolkit's own).
TEST(SettingsFile, ReadsBackWhatTheToolkitWrites)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("written.conf"));
    const QString values[] = {
        QStringLiteral("/home/me/files,2024"), QStringLiteral(" blanks around "), QStringLiteral("a\"b\\c;d=e"),
        QStringLiteral("@home"), QStringLiteral("@String(x)"), QString::fromUtf16(u"nul\0inside"),
        QStringLiteral("中文 路径"), QStringLiteral("tab\tand\x01 1f"), QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$a$b"),
    };
    for (const QString &value : values) {
        QFile::remove(path);
        QSettings(path, QSettings::IniFormat).setValue(QStringLiteral("drives/E"), value);
        const SettingsFile read = SettingsFile::read(path);
        ASSERT_EQ(read.state(), SettingsFile::State::Read) << read.problem().toStdString();
        EXPECT_EQ(read.value(QStringLiteral("drives/E")).value_or(QStringLiteral("(none)")).toStdU16String(),
                  value.toStdU16String());
    }
}

// A settings file that cannot be used is reported once and done without: every drive keeps its
// default, and nothing waits on a pipe.
TEST_F(HandWrittenDriveMap, AnUnusableSettingsFileIsReportedAndIgnored)
{
    const QString path = forms::runtimeSettingsPath();
    std::optional<forms::testing::NamedPipe> pipe;
    const std::pair<const char *, std::function<void()>> states[] = {
        {"garbage", [] {
             static const char bytes[] = "\xff\xfe\0[drives]\nE=/";
             writeSettings(QByteArray(bytes, sizeof bytes - 1));
         }},
        {"folder", [&] { QDir().mkpath(path); }},
        {"pipe", [&] { pipe.emplace(path); }},
    };
    for (const auto &[state, make] : states) {
        SCOPED_TRACE(state);
        forms::testing::ScriptedModal modal;
        make();
        EXPECT_EQ(DriveMap::root(QLatin1Char('E')), DriveMap::defaultRoot(QLatin1Char('E')));
        EXPECT_EQ(DriveMap::root(QLatin1Char('C')), DriveMap::defaultRoot(QLatin1Char('C')));
        ASSERT_EQ(modal.prompts().size(), 1u);
        EXPECT_TRUE(modal.prompts()[0].prompt.contains(path)) << modal.prompts()[0].prompt.toStdString();
        EXPECT_EQ(modal.prompts()[0].style, 48);
        if (pipe) {
            EXPECT_FALSE(pipe->blockedAReader());
            pipe.reset();
        }
        TearDown();
        DriveMap::root(QLatin1Char('E'));  // read once more as it is again: the problem is over
    }
}

// Drive D is where the score entry form saves: a user's file never lands in the samples. It is
// the documents folder that the user's folder settings name, or "Documents" in the home folder,
// while that folder is there, else the home folder; every other drive is the shipped samples.
TEST(DriveMapDefault, DriveDIsTheUsersDocumentsOrTheHomeFolderAndEveryOtherTheSamples)
{
    const QString samples = QDir::cleanPath(QStringLiteral(FORMS_SAMPLES_DIR));
    const QString userDirs = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/user-dirs.dirs");
    const QByteArray savedHome = qgetenv("HOME");
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", savedHome);
        QFile::remove(userDirs);
    });
    QTemporaryDir home;
    QTemporaryDir named;
    const QString homeDocuments = home.filePath(QStringLiteral("Documents"));
    struct Case {
        const char *what;
        QString declared;  // what the user's folder settings name, if anything
        bool homeDocumentsThere;
        QString driveD;
    };
    const Case cases[] = {
        {"nothing named, no Documents folder", {}, false, home.path()},
        {"nothing named, a Documents folder", {}, true, homeDocuments},
        {"a folder named that is there", named.path(), false, named.path()},
        {"a folder named that is gone", named.path() + QStringLiteral("/gone"), false, home.path()},
    };
    qputenv("HOME", QFile::encodeName(home.path()));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(userDirs);
        if (!c.declared.isEmpty()) {
            QFile file(userDirs);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("XDG_DOCUMENTS_DIR=\"" + QFile::encodeName(c.declared) + "\"\n");
        }
        if (c.homeDocumentsThere)
            ASSERT_TRUE(QDir().mkpath(homeDocuments));
        else
            QDir(homeDocuments).removeRecursively();
        const QString expected = QDir::cleanPath(c.driveD);
        EXPECT_EQ(DriveMap::root(QLatin1Char('D')), expected);
        EXPECT_EQ(DriveMap::root(QLatin1Char('d')), expected);
        EXPECT_EQ(DriveMap::resolve(QStringLiteral("d:\\scores.dat")), expected + QStringLiteral("/scores.dat"));
        for (const char drive : {'C', 'e', 'E'})
            EXPECT_EQ(DriveMap::root(QLatin1Char(drive)), samples) << drive;
    }
}

TEST(DriveMapDefault, AnInstalledSuiteFindsItsSamplesBesideItsPrograms)
{
    QTemporaryDir prefix;
    const QString programs = prefix.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(programs));
    const QString built = QDir::cleanPath(QStringLiteral(FORMS_SAMPLES_DIR));
    EXPECT_EQ(DriveMap::samplesFolder(programs), built);
    ASSERT_TRUE(QDir().mkpath(prefix.filePath(QStringLiteral("share/coursework/samples"))));
    EXPECT_EQ(DriveMap::samplesFolder(programs), QDir::cleanPath(prefix.filePath(QStringLiteral("share/coursework/samples"))));
    // The programs themselves are in the suite's library folder.
    const QString library = prefix.filePath(QStringLiteral(FORMS_INSTALL_LIBDIR));
    ASSERT_TRUE(QDir().mkpath(library));
    EXPECT_EQ(DriveMap::samplesFolder(library), QDir::cleanPath(prefix.filePath(QStringLiteral("share/coursework/samples"))));
    // The test program itself runs from the build tree.
    EXPECT_EQ(DriveMap::defaultRoot(QLatin1Char('E')), built);
}

TEST(IconPicture, LoadsWithEverySizeColourAndTransparency)
{
    const QString path = QStringLiteral(FORMS_TEST_FIXTURES "/twoSizes.ico");
    const Picture picture = Picture::fromFile(path);
    EXPECT_TRUE(picture.isIcon());
    EXPECT_EQ(picture.size(), QSize(32, 32));
    EXPECT_EQ(picture.icon().availableSizes().size(), 2);
    const QImage image = picture.image().convertToFormat(QImage::Format_ARGB32);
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
