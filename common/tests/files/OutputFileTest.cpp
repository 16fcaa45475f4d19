#include "core/RuntimeError.h"
#include "files/OutputFile.h"
#include "forms/hosting/Application.h"
#include "testing/Files.h"
#include "testing/FileFaults.h"
#include "testing/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace forms;

namespace {

using forms::testing::fileContents;
using forms::testing::writeFile;

int errorNumber(const std::function<void()> &step)
{
    try {
        step();
    } catch (const RuntimeError &error) {
        return error.number();
    }
    return 0;
}

class OutputFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        target = folder.filePath(QStringLiteral("scores.dat"));
        writeFile(target, "previous\r\n");
    }
    void TearDown() override
    {
        abandonFile(1);
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }

    // The folder holds the target and nothing else: no file is left beside it.
    void expectOnlyTarget(const QString &dir, const QByteArray &bytes)
    {
        EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("scores.dat")});
        EXPECT_EQ(fileContents(QDir(dir).filePath(QStringLiteral("scores.dat"))), bytes);
    }

    QTemporaryDir folder;
    QString target;
};

TEST_F(OutputFile, TheTargetIsReplacedWhenTheFileIsClosed)
{
    openForOutput(1, target);
    writeBytes(1, "\"A01\",95\r\n");
    writeBytes(1, "\"B7\",-5\r\n");
    EXPECT_EQ(fileContents(target), "previous\r\n");
    closeFile(1);
    EXPECT_FALSE(isFileOpen(1));
    expectOnlyTarget(folder.path(), "\"A01\",95\r\n\"B7\",-5\r\n");

    const QString fresh = folder.filePath(QStringLiteral("new.dat"));
    openForOutput(1, fresh);
    closeFile(1);
    EXPECT_EQ(fileContents(fresh), "");
}

TEST_F(OutputFile, AFailedOrAbandonedFileLeavesTheTargetAsItWas)
{
    struct Case {
        const char *what;
        std::function<void()> steps;
        int error;
    };
    const Case cases[] = {
        {"missing folder",
         [this] { openForOutput(1, folder.filePath(QStringLiteral("missing/scores.dat"))); }, 76},
        {"write-protected file",
         [this] {
             QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
             openForOutput(1, target);
         },
         75},
        {"a folder of that name", [this] { openForOutput(1, folder.path()); }, 75},
        {"abandoned after writing",
         [this] {
             openForOutput(1, target);
             writeBytes(1, "\"A01\",95\r\n");
             abandonFile(1);
         },
         0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(errorNumber([&] { c.steps(); }), c.error) << c.what;
        EXPECT_FALSE(isFileOpen(1)) << c.what;
        expectOnlyTarget(folder.path(), "previous\r\n");
        TearDown();
    }
    // A later file works as usual.
    openForOutput(1, target);
    writeBytes(1, "\"A01\",95\r\n");
    closeFile(1);
    EXPECT_EQ(fileContents(target), "\"A01\",95\r\n");
}

TEST_F(OutputFile, AFullDiskLeavesTheTargetAsItWas)
{
    forms::testing::SmallDisk disk;
    const QString onDisk = disk.filePath(QStringLiteral("scores.dat"));
    writeFile(onDisk, "previous\r\n");
    const QByteArray record(100, 'x');
    const int error = errorNumber([&] {
        openForOutput(1, onDisk);
        for (qint64 written = 0; written < 2 * forms::testing::SmallDisk::kCapacity; written += record.size())
            writeBytes(1, record);
        closeFile(1);
    });
    EXPECT_EQ(error, 61) << disk.technique();
    EXPECT_FALSE(isFileOpen(1));
    expectOnlyTarget(disk.path(), "previous\r\n");

    openForOutput(1, onDisk);
    writeBytes(1, record);
    closeFile(1);
    EXPECT_EQ(fileContents(onDisk), record) << disk.technique();
}

TEST_F(OutputFile, ATargetThatIsNoRegularFileIsRefusedAndStaysWhatItWas)
{
    const QString node = folder.filePath(QStringLiteral("node"));
    const QByteArray nodeName = QFile::encodeName(node);
    struct Case {
        const char *what;
        std::function<bool()> make;  // false: cannot be made here
        mode_t type;
    };
    const Case cases[] = {
        // The null device's numbers, made in the test's own folder (only root may).
        {"device node", [&] { return ::mknod(nodeName.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0; }, S_IFCHR},
        {"named pipe", [&] { return ::mkfifo(nodeName.constData(), 0666) == 0; }, S_IFIFO},
        {"link to itself", [&] { return QFile::link(node, node); }, S_IFLNK},
        {"link loop",
         [&] { return QFile::link(folder.filePath(QStringLiteral("other")), node) && QFile::link(node, folder.filePath(QStringLiteral("other"))); },
         S_IFLNK},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(node);
        QFile::remove(folder.filePath(QStringLiteral("other")));
        if (!c.make()) {
            EXPECT_EQ(c.type, mode_t(S_IFCHR)) << "could not be made";
            continue;
        }
        EXPECT_EQ(errorNumber([&] { openForOutput(1, node); }), 75);
        EXPECT_FALSE(isFileOpen(1));
        struct stat after {};
        ASSERT_EQ(::lstat(nodeName.constData(), &after), 0);
        EXPECT_EQ(after.st_mode & S_IFMT, c.type);
        // Nothing new beside it.
        QStringList entries = QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        entries.removeAll(QStringLiteral("other"));
        EXPECT_EQ(entries, (QStringList{QStringLiteral("node"), QStringLiteral("scores.dat")}));
    }
    QFile::remove(node);
    QFile::remove(folder.filePath(QStringLiteral("other")));
}

TEST_F(OutputFile, ATargetThatANewFileWouldChangeIsWrittenInPlace)
{
    struct stat before {};
    const QByteArray name = QFile::encodeName(target);
    struct Case {
        const char *what;
        std::function<bool()> make;  // false: cannot be made here
        std::function<void()> check;
    };
    const QString otherName = folder.filePath(QStringLiteral("linked.dat"));
    const Case cases[] = {
        {"hard link",
         [&] { return ::link(name.constData(), QFile::encodeName(otherName).constData()) == 0; },
         [&] {
             EXPECT_EQ(fileContents(otherName), "\"A01\",95\r\n");
             QFile::remove(otherName);
         }},
        // Only root may give a file away.
        {"another user's file", [&] { return ::chown(name.constData(), 65534, 65534) == 0; },
         [&] {
             struct stat after {};
             ::stat(name.constData(), &after);
             EXPECT_EQ(after.st_uid, 65534u);
             EXPECT_EQ(after.st_gid, 65534u);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(target, "previous\r\n");
        if (!c.make()) {
            EXPECT_NE(::geteuid(), 0u) << "could not be made";
            continue;
        }
        ASSERT_EQ(::stat(name.constData(), &before), 0);
        openForOutput(1, target);
        writeBytes(1, "\"A01\",95\r\n");
        closeFile(1);
        struct stat after {};
        ASSERT_EQ(::stat(name.constData(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);  // the same file, not a new one in its place
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(fileContents(target), "\"A01\",95\r\n");
        c.check();
    }
}

TEST_F(OutputFile, AWritableFileInAFolderThatTakesNoNewFileIsWrittenInPlace)
{
    // The file read and written by everyone; the folder only read and searched but by its owner.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup
                                      | QFile::ReadOther | QFile::WriteOther);
    const auto folderMode = QFile::permissions(folder.path());
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                             | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    {
        forms::testing::Unprivileged asUser;
        const int error = errorNumber([&] {
            openForOutput(1, target);
            writeBytes(1, "\"A01\",95\r\n");
            closeFile(1);
        });
        EXPECT_EQ(error, 0);
    }
    QFile::setPermissions(folder.path(), folderMode);
    expectOnlyTarget(folder.path(), "\"A01\",95\r\n");
}

TEST_F(OutputFile, FileNumbersInUseAndNotOpen)
{
    EXPECT_EQ(errorNumber([] { writeBytes(1, "x"); }), 52);
    EXPECT_EQ(errorNumber([] { closeFile(1); }), 52);
    openForOutput(1, target);
    EXPECT_EQ(errorNumber([&] { openForOutput(1, folder.filePath(QStringLiteral("other.dat"))); }), 55);
    EXPECT_TRUE(isFileOpen(1));
}

TEST_F(OutputFile, EndingTheProgramClosesOpenFiles)
{
    openForOutput(1, target);
    writeBytes(1, "\"A01\",95\r\n");
    Program::end();
    EXPECT_FALSE(isFileOpen(1));
    expectOnlyTarget(folder.path(), "\"A01\",95\r\n");
}

} // namespace
