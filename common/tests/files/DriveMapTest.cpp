// The drive map: fixed paths resolved inside the mapped folders, the map as a user writes it,
// and the default folders.
#include "MappedDrive.h"
#include "core/RuntimeError.h"
#include "core/Settings.h"
#include "files/DriveMap.h"
#include "files/Picture.h"
#include "testing/FileFaults.h"
#include "testing/ScriptedModal.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace forms;

namespace {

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
        {"e:\\\\coursework/\\第3章//flag.gif\\", "Coursework/第3章/Flag.GIF"},  // separators mixed and doubled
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
        EXPECT_EQ(modal.prompts()[0].style, MsgBoxStyle::Exclamation);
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
    // A share/ without the suite's folder is not the samples.
    ASSERT_TRUE(QDir().mkpath(prefix.filePath(QStringLiteral("share/other"))));
    EXPECT_EQ(DriveMap::samplesFolder(programs), built);
    ASSERT_TRUE(QDir().mkpath(prefix.filePath(QStringLiteral("share/coursework/第2章"))));
    EXPECT_EQ(DriveMap::samplesFolder(programs), QDir::cleanPath(prefix.filePath(QStringLiteral("share"))));
    // The programs themselves are in the suite's library folder.
    const QString library = prefix.filePath(QStringLiteral(FORMS_INSTALL_LIBDIR));
    ASSERT_TRUE(QDir().mkpath(library));
    EXPECT_EQ(DriveMap::samplesFolder(library), QDir::cleanPath(prefix.filePath(QStringLiteral("share"))));
    // The test program itself runs from the build tree.
    EXPECT_EQ(DriveMap::defaultRoot(QLatin1Char('E')), built);
}

} // namespace
