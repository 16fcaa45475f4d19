/*
 * Lists the situations in which a save may find its file and sets each up in a folder.
 * makeSaveTarget() clears the folder, writes a fresh scores.dat and lets the case alter it; after
 * the save, expectEveryName() compares names and bytes. The owner and group listed with a case are
 * not compared here but left to the caller.
 */
#include "testing/SaveTargets.h"

#include "testing/Files.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace forms::testing {

namespace {

QByteArray nameOf(const QString &folder, const char *file) { return QFile::encodeName(QDir(folder).filePath(file)); }

bool giveAway(const QString &folder, uid_t owner, gid_t group)
{
    return ::chown(nameOf(folder, "scores.dat").constData(), owner, group) == 0;
}

} // namespace

const std::vector<SaveTarget> &saveTargets()
{
    static const std::vector<SaveTarget> targets{
        {"a new file in its place", [](const QString &) { return true; }},
        {"hard link",
         [](const QString &folder) {
             // Both names lead to one file. A save that put a new file at scores.dat would leave
             // the old bytes under linked.dat, which expectEveryName() then reports.
             return ::link(nameOf(folder, "scores.dat").constData(), nameOf(folder, "linked.dat").constData()) == 0;
         }},
        // Either difference alone is enough: a new file would be the saver's, in the saver's group.
        {"another owner only", [](const QString &folder) { return giveAway(folder, 65534, ::getegid()); }, false, 65534},
        {"another group only", [](const QString &folder) { return giveAway(folder, ::geteuid(), 65534); }, false, 0,
         65534},
        {"another owner and group", [](const QString &folder) { return giveAway(folder, 65534, 65534); }, false,
         65534, 65534},
        // The file read and written by everyone; the folder only read and searched but by its owner.
        {"a folder that takes no new file",
         [](const QString &folder) {
             // A user who owns neither can overwrite the file (0666) but create or rename nothing
             // beside it (0755).
             return ::chmod(nameOf(folder, "scores.dat").constData(), 0666) == 0
                    && ::chmod(QFile::encodeName(folder).constData(), 0755) == 0;
         },
         true},
    };
    return targets;
}

bool makeSaveTarget(const SaveTarget &target, const QString &folder, const QByteArray &old)
{
    restoreFolder(folder);
    // Removing scores.dat, not just overwriting it, also drops the owner, mode or second link that
    // an earlier case gave it.
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        QFile::remove(QDir(folder).filePath(name));
    writeFile(QDir(folder).filePath(QStringLiteral("scores.dat")), old);
    return target.make(folder);
}

void restoreFolder(const QString &folder) { ::chmod(QFile::encodeName(folder).constData(), 0700); }

void expectEveryName(const QString &folder, const QByteArray &bytes)
{
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    // QDir lists by name, so linked.dat comes first. An empty folder fails here, as does a
    // leftover temporary file, even a hidden one.
    EXPECT_TRUE(names == QStringList{QStringLiteral("scores.dat")}
                || names == (QStringList{QStringLiteral("linked.dat"), QStringLiteral("scores.dat")}))
        << names.join(' ').toStdString();
    for (const QString &name : names)
        EXPECT_EQ(fileContents(QDir(folder).filePath(name)), bytes) << name.toStdString();
}

} // namespace forms::testing
