/*
 * Saves through file number 1 and then compares bytes, error numbers and stat results with what
 * was there before. A save runs openForOutput, writeBytes any number of times, then closeFile to
 * put the new bytes in place or abandonFile to drop them. The fixture supplies a new folder with
 * an old scores.dat, and errorNumber turns a thrown error into a number to compare. Several tests
 * repeat the same steps over saveTargets(), preparing each kind with makeSaveTarget and saving
 * while a SavingAs object lives. File number 1 is not part of the fixture, so each test has to
 * leave it free for the next.
 */
#include "core/RuntimeError.h"
#include "files/OutputFile.h"
#include "forms/hosting/Application.h"
#include "testing/Files.h"
#include "testing/FileFaults.h"
#include "testing/SaveTargets.h"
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

// Gives the number of the RuntimeError that ends the step, or 0 when it returns normally. What
// follows the throwing call inside the step does not run; any other exception passes through and
// fails the test.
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
        // Also runs after tests that have closed the file already, so giving up a number that is
        // not open must raise no error.
        abandonFile(1);
        // Undoes the write protection one case sets; without this the cases after it would meet a
        // read-only target.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }

    // The folder holds the target and nothing else: no file is left beside it.
    void expectOnlyTarget(const QString &dir, const QByteArray &bytes)
    {
        // Hidden files are listed too, so a leftover working file whose name starts with a dot
        // would fail the comparison.
        EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("scores.dat")});
        EXPECT_EQ(fileContents(QDir(dir).filePath(QStringLiteral("scores.dat"))), bytes);
    }

    QTemporaryDir folder;
    QString target;
};

using forms::testing::expectEveryName;
using forms::testing::makeSaveTarget;
using forms::testing::restoreFolder;
using forms::testing::SaveTarget;
using forms::testing::saveTargets;
using forms::testing::SavingAs;

// Saves that many bytes in records of 100 and closes; the error number, 0 for none.
int saveInRecords(const QString &path, qint64 bytes)
{
    // If a write throws, closeFile is skipped, so a test that then finds number 1 free knows the
    // failure itself released it.
    return errorNumber([&] {
        openForOutput(1, path);
        const QByteArray record(100, 'n');
        // Whole records are written, so a size that is no multiple of 100 is rounded up; 1000
        // gives exactly ten.
        for (qint64 written = 0; written < bytes; written += record.size())
            writeBytes(1, record);
        closeFile(1);
    });
}

struct stat statOf(const QString &path)
{
    struct stat status {};
    // EXPECT rather than ASSERT, since ASSERT needs a function returning void. stat follows links,
    // so for a link these are the numbers of the file it leads to.
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return status;
}

TEST_F(OutputFile, ASaveEachWayKeepsTheOwnerGroupModeAndEveryName)
{
    for (const SaveTarget &c : saveTargets()) {
        SCOPED_TRACE(c.what);
        if (!makeSaveTarget(c, folder.path(), "previous\r\n")) {
            // Leaving a kind out is accepted for an ordinary user; for root, a target that cannot
            // be made is a failure.
            EXPECT_NE(::geteuid(), 0u) << "could not be made";
            continue;
        }
        const struct stat before = statOf(target);
        {
            SavingAs saver(c);
            EXPECT_EQ(errorNumber([&] {
                          openForOutput(1, target);
                          writeBytes(1, "\"A01\",95\r\n");
                          closeFile(1);
                      }),
                      0);
        }
        expectEveryName(folder.path(), "\"A01\",95\r\n");
        const struct stat after = statOf(target);
        EXPECT_EQ(after.st_mode, before.st_mode);
        // An owner or group of 0 in the case means none was asked for, and the ids of the running
        // process are expected instead.
        EXPECT_EQ(after.st_uid, c.owner ? c.owner : ::geteuid());
        EXPECT_EQ(after.st_gid, c.group ? c.group : ::getegid());
        // With several hard links a new file under one name would leave the old bytes under the
        // others, so the inode must stay. For a plain target the inode is left unchecked.
        if (c.owner || c.group || c.asUser || before.st_nlink > 1) {
            EXPECT_EQ(after.st_ino, before.st_ino);  // the same file, not a new one in its place
        }
    }
    restoreFolder(folder.path());
}

TEST_F(OutputFile, AFileGivenUpBeforeItsCloseLeavesTheTargetUntouchedEachWay)
{
    for (const SaveTarget &c : saveTargets()) {
        SCOPED_TRACE(c.what);
        if (!makeSaveTarget(c, folder.path(), "previous\r\n")) {
            EXPECT_NE(::geteuid(), 0u) << "could not be made";
            continue;
        }
        const struct stat before = statOf(target);
        // Giving up is tried both before and after a write. Both rounds compare with the one stat
        // taken above, so a change made by the first would show in the second too.
        for (const QByteArray &written : {QByteArray(), QByteArray("\"A01\",95\r\n")}) {
            {
                SavingAs saver(c);
                openForOutput(1, target);
                if (!written.isEmpty())
                    writeBytes(1, written);
                abandonFile(1);
            }
            expectEveryName(folder.path(), "previous\r\n");
            const struct stat after = statOf(target);
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
            // Nanoseconds count as well: rewriting the same old bytes within the same second would
            // pass the checks on content and on seconds.
            EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        }
    }
    restoreFolder(folder.path());
    // A file not there yet is not made.
    const QString fresh = folder.filePath(QStringLiteral("new.dat"));
    openForOutput(1, fresh);
    abandonFile(1);
    EXPECT_FALSE(QFile::exists(fresh));
}

TEST_F(OutputFile, AFullDiskFailsEachWayBeforeAnOldByteChanges)
{
    forms::testing::SmallDisk disk;
    if (!disk.isMounted())
        GTEST_SKIP() << "no small tmpfs could be mounted here (that needs the right to mount)";
    // Old bytes over two pages, so that a file cut first would show it.
    QByteArray old;
    // Lines grow with their number, from 10 bytes to 12, and the loop stops at the first total of
    // 6000 or more: 510 lines, 6010 bytes.
    for (int line = 0; old.size() < 6000; ++line)
        old += "\"old" + QByteArray::number(line) + "\",1\r\n";
    const QString onDisk = disk.filePath(QStringLiteral("scores.dat"));
    for (const SaveTarget &c : saveTargets()) {
        SCOPED_TRACE(c.what);
        if (!makeSaveTarget(c, disk.path(), old)) {
            EXPECT_NE(::geteuid(), 0u) << "could not be made";
            continue;
        }
        {
            SavingAs saver(c);
            // Twice the capacity cannot fit even on an empty disk, so the failure does not depend
            // on how much room the old file takes.
            EXPECT_EQ(saveInRecords(onDisk, 2 * forms::testing::SmallDisk::kCapacity), 61);
            // The next save uses number 1 again and would fail with 55 if it were still taken.
            EXPECT_FALSE(isFileOpen(1));
            expectEveryName(disk.path(), old);
            // What fits is saved as usual afterwards.
            EXPECT_EQ(saveInRecords(onDisk, 1000), 0);
        }
        expectEveryName(disk.path(), QByteArray(1000, 'n'));
    }
    restoreFolder(disk.path());
}

TEST_F(OutputFile, BeyondTheFileSizeLimitASaveFailsEachWayAsOnAFullDiskAndTheOldBytesStay)
{
    const QByteArray old(3000, 'o');
    for (const SaveTarget &c : saveTargets()) {
        SCOPED_TRACE(c.what);
        if (!makeSaveTarget(c, folder.path(), old)) {
            EXPECT_NE(::geteuid(), 0u) << "could not be made";
            continue;
        }
        // The old 3000 bytes lie under the limit and the 9000 new ones cross it, at the 41st
        // record (4100 bytes). The lambda's error number comes back as the exit code.
        const auto result = forms::testing::underFileSizeLimit(4096, [&] {
            SavingAs saver(c);
            return saveInRecords(target, 9000);
        });
        // By default the system ends a process that writes past its limit with a signal; 0 here
        // means the save got an error to report instead.
        EXPECT_EQ(result.signal, 0);
        EXPECT_EQ(result.exitCode, 61);  // "disk full", not a device error
        expectEveryName(folder.path(), old);
    }
    restoreFolder(folder.path());
}

TEST_F(OutputFile, TheTargetIsReplacedWhenTheFileIsClosed)
{
    openForOutput(1, target);
    writeBytes(1, "\"A01\",95\r\n");
    writeBytes(1, "\"B7\",-5\r\n");
    // Read between the writes and the close: the new bytes must not show under the target's name
    // yet.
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
             // Root could write despite these bits, yet 75 is expected whoever runs the test.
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
        // Frees number 1 and restores the permissions between cases; the folder and target stay,
        // so each case starts from the same state.
        TearDown();
    }
    // A later file works as usual.
    openForOutput(1, target);
    writeBytes(1, "\"A01\",95\r\n");
    closeFile(1);
    EXPECT_EQ(fileContents(target), "\"A01\",95\r\n");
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
        // The node of the case before must go first, as mkfifo, mknod and link all fail on a name
        // that exists.
        QFile::remove(node);
        QFile::remove(folder.filePath(QStringLiteral("other")));
        if (!c.make()) {
            // Only the device node may be skipped, for want of rights; failing to make a pipe or
            // link fails the test.
            EXPECT_EQ(c.type, mode_t(S_IFCHR)) << "could not be made";
            continue;
        }
        // Opening a pipe for writing waits until someone reads it, so a target not refused
        // beforehand could hang the test here.
        EXPECT_EQ(errorNumber([&] { openForOutput(1, node); }), 75);
        EXPECT_FALSE(isFileOpen(1));
        struct stat after {};
        // lstat looks at the name itself; stat would follow the links and fail on a loop.
        ASSERT_EQ(::lstat(nodeName.constData(), &after), 0);
        EXPECT_EQ(after.st_mode & S_IFMT, c.type);
        // Nothing new beside it.
        QStringList entries = QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        // Only the link loop makes this second name; dropping it lets one expected list serve all
        // cases.
        entries.removeAll(QStringLiteral("other"));
        EXPECT_EQ(entries, (QStringList{QStringLiteral("node"), QStringLiteral("scores.dat")}));
    }
    QFile::remove(node);
    QFile::remove(folder.filePath(QStringLiteral("other")));
}

TEST_F(OutputFile, FileNumbersInUseAndNotOpen)
{
    EXPECT_EQ(errorNumber([] { writeBytes(1, "x"); }), 52);
    EXPECT_EQ(errorNumber([] { closeFile(1); }), 52);
    openForOutput(1, target);
    // A number in use is refused even for another path, and the file already open under it stays
    // open. TearDown gives that one up.
    EXPECT_EQ(errorNumber([&] { openForOutput(1, folder.filePath(QStringLiteral("other.dat"))); }), 55);
    EXPECT_TRUE(isFileOpen(1));
}

TEST_F(OutputFile, EndingTheProgramClosesOpenFiles)
{
    openForOutput(1, target);
    writeBytes(1, "\"A01\",95\r\n");
    // Ending the program completes the save as closeFile does, rather than dropping the bytes as
    // abandonFile does.
    Program::end();
    EXPECT_FALSE(isFileOpen(1));
    expectOnlyTarget(folder.path(), "\"A01\",95\r\n");
}

} // namespace
