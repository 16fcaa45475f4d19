/*
 * Builds and alters Jet files for the data tests, runs commands on them through openRecordSet, and
 * runs outside tools whose output can be set against the provider's. Rows travel as CSV text:
 * csvRows lets a RuntimeError escape, and errorNumber and expectFailures rely on that, while
 * readRows turns the error into a last line. mdbExport and mdbTables both go through runTool, and
 * parseCsv and sameValue help to compare CSV output. The helpers check their own steps with gtest
 * macros, so a failed ASSERT leaves only the helper, and the calling test runs on.
 */
#include "DataTesting.h"

#include "core/RuntimeError.h"
#include "data/Csv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QThread>
#include <cmath>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace forms::testing {

QString jetFixtures()
{
    return QStringLiteral(FORMS_JET_FIXTURES);
}

QStringList jetFixtureFiles()
{
    const QStringList files = QDir(jetFixtures()).entryList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name);
    if (!files.isEmpty())
        return files;
    const std::string where = "no Jet files at " + QDir::cleanPath(jetFixtures()).toStdString()
        + ": the shared fixtures belong beside the source tree, in ../shared/fixtures "
          "(or where FORMS_SHARED_FIXTURES names them)";
    // An unset or empty CI, "0" and "false" count as a run outside continuous integration; any
    // other text, "true" or "False" alike, makes the missing files a failure.
    const QByteArray ci = qgetenv("CI");
    if (!ci.isEmpty() && ci != "0" && ci != "false")
        ADD_FAILURE() << where;
    else
        [&] { GTEST_SKIP() << where; }();
    // GTEST_SKIP contains a bare return, which this function with its result could not compile,
    // hence the lambda around it. It leaves only the lambda, so the caller gets an empty list and
    // must stop by itself.
    return {};
}

// The write's result needs no check of its own: QSaveFile remembers a failed write, and commit
// then returns false and leaves a file already at the path as it was.
void writeJetFile(const QString &path, const std::vector<jet::Table> &tables)
{
    QSaveFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(jet::writeDatabase(tables));
    ASSERT_TRUE(file.commit());
}

// The file must exist already, and the new tables must come out at exactly its size; this is
// checked even for None, which then touches nothing.
void changeJetFile(const QString &path, const std::vector<jet::Table> &tables, JetFileChange change)
{
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
    const QByteArray bytes = jet::writeDatabase(tables);
    ASSERT_EQ(qint64(bytes.size()), qint64(before.st_size)) << "the change keeps the file's size";
    // utimensat takes the access time first and the modification time second.
    const timespec times[2] = {before.st_atim, before.st_mtim};
    switch (change) {
    case JetFileChange::None:
        return;
    case JetFileChange::InPlaceSameSizeAndTime: {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));   // not truncated: the same inode throughout
        ASSERT_EQ(file.write(bytes), bytes.size());
        // Closed before the times are put back, since buffered bytes written out later would set a
        // new modification time.
        file.close();
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
        break;
    }
    case JetFileChange::ReplacedByRename: {
        const QString other = path + QStringLiteral(".new");
        QFile file(other);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
        file.close();
        // The times are set under the temporary name, so the file that appears at the path has the
        // old time from the first moment. Both files exist until the rename, so their inodes
        // differ.
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(other).constData(), times, 0), 0);
        ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()), 0);
        break;
    }
    }
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &after), 0);
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    // Compares two truths: the inode must be the same for the change in place and must differ for
    // the replacement.
    EXPECT_EQ(after.st_ino == before.st_ino, change == JetFileChange::InPlaceSameSizeAndTime);
}

const char *nameOf(JetFileChange change)
{
    switch (change) {
    case JetFileChange::None: return "unchanged";
    case JetFileChange::InPlaceSameSizeAndTime: return "written again in place, same size and time";
    case JetFileChange::ReplacedByRename: return "replaced by rename, same size and time";
    }
    return "";
}

void waitPastRecentChanges()
{
    QThread::msleep(250);
}

QStringList csvRows(const QString &connection, const QString &commandText, int commandType)
{
    Command command;
    command.text = commandText;
    command.type = commandType;
    const auto records = openRecordSet(ConnectionString(connection), command);
    QStringList rows;
    std::vector<QVariant> row;
    // The last two characters of each record, its line end, are cut off, so a row compares as
    // plain text.
    while (records->next(row))
        rows << QString::fromUtf8(csvRecord(row)).chopped(2);
    return rows;
}

// Reads all the rows and drops them, so an error raised midway through reading counts as well as
// one raised on opening.
int errorNumber(const QString &connection, const QString &commandText)
{
    try {
        csvRows(connection, commandText);
    } catch (const RuntimeError &error) {
        return error.number();
    }
    return 0;
}

// The checks here don't end the loop, so one wrong case still lets the later ones run. A command
// that succeeds is itself reported as a failure.
void expectFailures(const std::vector<Failure> &cases, const std::function<void(const Failure &)> &after)
{
    for (const Failure &c : cases) {
        try {
            csvRows(c.connection, c.command);
            ADD_FAILURE() << c.what << ": ran";
        } catch (const RuntimeError &error) {
            EXPECT_EQ(error.number(), c.number) << c.what << ": " << error.message().toStdString();
            for (const QString &part : c.says)
                EXPECT_TRUE(error.message().contains(part)) << c.what << ": " << error.message().toStdString() << " lacks "
                                                            << part.toStdString();
        }
        // An empty std::function throws when called, and the default argument is one.
        if (after)
            after(c);
    }
}

// Rows read before a failure are kept: two rows and then an error give three lines. The time
// covers opening, reading and a failure too.
QStringList readRows(const QString &connection, const Command &command, double *seconds)
{
    QElapsedTimer clock;
    clock.start();
    QStringList rows;
    try {
        const std::unique_ptr<RecordSet> records = openRecordSet(ConnectionString(connection), command);
        std::vector<QVariant> row;
        while (records->next(row))
            rows << QString::fromUtf8(csvRecord(row)).chopped(2);
    } catch (const RuntimeError &error) {
        rows << QStringLiteral("error %1: %2").arg(error.number()).arg(error.message());
    }
    if (seconds)
        *seconds = double(clock.nsecsElapsed()) / 1e9;
    return rows;
}

QByteArray runTool(const QString &program, const QStringList &arguments, int *exitCode, QByteArray *standardError,
                   const QStringList &environment)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Only the first "=" divides name from value, so "A=b=c" sets A to "b=c". Settings are added
    // to the inherited environment and replace those of the same name.
    for (const QString &setting : environment)
        env.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    process.waitForFinished(60000);
    // A tool that crashed gives -1, as its exit code would mean nothing.
    if (exitCode)
        *exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    if (standardError)
        *standardError = process.readAllStandardError();
    return process.readAllStandardOutput();
}

// Walks the text once, with inQuotes deciding whether commas and line ends divide or belong to the
// field. For example, a,"b""c" gives the fields a and b"c, with the flags false and true. The
// flags tell an empty quoted field from one with nothing between its commas.
std::vector<QStringList> parseCsv(const QByteArray &bytes, std::vector<std::vector<bool>> *quoted)
{
    const QString text = QString::fromUtf8(bytes);
    std::vector<QStringList> records;
    QStringList record;
    std::vector<bool> recordQuoted;
    QString field;
    bool inQuotes = false;
    bool wasQuoted = false;
    bool any = false;
    auto endField = [&] {
        record << field;
        recordQuoted.push_back(wasQuoted);
        field.clear();
        wasQuoted = false;
    };
    auto endRecord = [&] {
        endField();
        records.push_back(record);
        if (quoted)
            quoted->push_back(recordQuoted);
        record.clear();
        recordQuoted.clear();
        any = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                // A doubled quote stands for one quote; the second is skipped so that it doesn't
                // close the field.
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    inQuotes = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        any = true;
        if (c == QLatin1Char('"')) {
            inQuotes = true;
            wasQuoted = true;
        } else if (c == QLatin1Char(',')) {
            // A carriage return without a line feed after it falls through to the last branch and
            // stays in the field.
            endField();
        } else if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
            ++i;
            endRecord();
        } else if (c == QLatin1Char('\n')) {
            endRecord();
        } else {
            field += c;
        }
    }
    // Ends a last record that has no line end. After a final line end `any` is false, so no empty
    // record is added, while a text ending in "a," still gives a and an empty field.
    if (any || !field.isEmpty())
        endRecord();
    return records;
}

QString jetConnection(const QString &path)
{
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.3.51;Persist Security Info=False;Data Source=") + path;
}

// The tolerance is relative above 1 and absolute below: by default 5200 may differ by 0.0000052,
// and 0 by 0.000000001. An empty text is no number, so it doesn't match "0".
bool sameValue(const QString &expected, const QString &actual, double tolerance)
{
    if (expected == actual)
        return true;
    bool expectedNumber = false;
    bool actualNumber = false;
    const double e = expected.toDouble(&expectedNumber);
    const double a = actual.toDouble(&actualNumber);
    return expectedNumber && actualNumber && std::abs(e - a) <= tolerance * std::max(1.0, std::abs(e));
}

// mdbtools decodes Jet 3 text in the code page it is told; the files of our writer are in 936,
// the real files in mdbtools' default, 1252, as their headers say.
QByteArray mdbExport(const QString &path, const QString &table)
{
    // The prefix is compared as text, so a real file's path must be spelled the way jetFixtures()
    // gives it.
    const QStringList charset = path.startsWith(jetFixtures()) ? QStringList() : QStringList{QStringLiteral("MDB_JET3_CHARSET=CP936")};
    int exit = 0;
    const QByteArray out = runTool(QStringLiteral("mdb-export"),
                                   {QStringLiteral("-D"), QStringLiteral("%Y-%m-%d %H:%M:%S"), QStringLiteral("-T"),
                                    QStringLiteral("%Y-%m-%d %H:%M:%S"), QStringLiteral("-b"), QStringLiteral("hex"), path, table},
                                   &exit, nullptr, charset);
    EXPECT_EQ(exit, 0) << "mdb-export " << path.toStdString() << " " << table.toStdString();
    return out;
}

QStringList mdbTables(const QString &path)
{
    // With -1 the tool prints one name per line; the empty piece after the last line end is
    // dropped.
    return QString::fromUtf8(runTool(QStringLiteral("mdb-tables"), {QStringLiteral("-1"), path}, nullptr, nullptr,
                                     {QStringLiteral("MDB_JET3_CHARSET=CP936")}))
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace forms::testing
