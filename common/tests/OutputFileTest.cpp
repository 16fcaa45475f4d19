/*
 * Exercises output files that are addressed by a number. Bytes go in through openForOutput and
 * writeBytes, the target keeps its old content until closeFile, and abandonFile drops what was
 * written. Each fixture test starts with a scores.dat holding one old line in a temporary folder,
 * and works with file number 1. Open numbers outlive a test, so TearDown has to free that number
 * for the next one.
 */
#include "core/RuntimeError.h"
#include "files/OutputFile.h"
#include "forms/Application.h"
#include "testing/Files.h"
#include "testing/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using namespace forms;

namespace {

using forms::testing::fileContents;
using forms::testing::writeFile;

// Gives 0 when the step throws nothing, so 0 in a table of cases means success. Exceptions of
// other types pass through.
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
        // Also runs after tests that have closed the file, so abandoning a number that is not open
        // has to be harmless.
        abandonFile(1);
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }

    // The folder holds the target and nothing else: no file is left beside it.
    void expectOnlyTarget(const QString &dir, const QByteArray &bytes)
    {
        // Hidden files are listed too, so a leftover whose name starts with a dot would be
        // noticed.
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
        // Called by hand to free the number and restore the write permission before the next case;
        // the test framework calls it once more at the end.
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
        // Writing twice the capacity makes sure the disk fills up. The error may come from a write
        // or from the close, so both are inside the step.
        for (qint64 written = 0; written < 2 * forms::testing::SmallDisk::kCapacity; written += record.size())
            writeBytes(1, record);
        closeFile(1);
    });
    EXPECT_EQ(error, 61) << disk.technique();
    EXPECT_FALSE(isFileOpen(1));
    expectOnlyTarget(disk.path(), "previous\r\n");

    // The failed file must have given back both its number and its space, or this second attempt
    // would fail.
    openForOutput(1, onDisk);
    writeBytes(1, record);
    closeFile(1);
    EXPECT_EQ(fileContents(onDisk), record) << disk.technique();
}

TEST_F(OutputFile, FileNumbersInUseAndNotOpen)
{
    EXPECT_EQ(errorNumber([] { writeBytes(1, "x"); }), 52);
    EXPECT_EQ(errorNumber([] { closeFile(1); }), 52);
    openForOutput(1, target);
    // The path is a different one, so the clash is over the number alone. The first file stays
    // open, and TearDown abandons it.
    EXPECT_EQ(errorNumber([&] { openForOutput(1, folder.filePath(QStringLiteral("other.dat"))); }), 55);
    EXPECT_TRUE(isFileOpen(1));
}

TEST_F(OutputFile, EndingTheProgramClosesOpenFiles)
{
    openForOutput(1, target);
    writeBytes(1, "\"A01\",95\r\n");
    // Ending has to finish the file as closeFile does, not abandon it: the new bytes replace the
    // old line. The call returns here, so the checks after it run.
    Application::end();
    EXPECT_FALSE(isFileOpen(1));
    expectOnlyTarget(folder.path(), "\"A01\",95\r\n");
}

} // namespace
