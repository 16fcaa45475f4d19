// The Jet provider's reader program: where it is, what a missing, broken or stalled one gives,
// rows handed on as they are read and read once for the commands after, and values as the file
// holds them.
#include "DataTesting.h"
#include "StaffTable.h"
#include "core/Program.h"
#include "data/DataErrors.h"
#include "data/JetReader.h"
#include "data/RecordSetModel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <climits>
#include <cstring>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace forms;
using namespace forms::testing;

namespace {

// The reader programs that this process runs now.
int runningReaders()
{
    int readers = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(tasks.filePath(task + QStringLiteral("/children")));
        if (!children.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &pid : children.readAll().split(' ')) {
            if (pid.trimmed().isEmpty())
                continue;
            const QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(QString::fromLatin1(pid.trimmed()))).symLinkTarget();
            if (QFileInfo(exe).fileName() == QLatin1String("jetReader"))
                ++readers;
        }
    }
    return readers;
}

// Points the provider at another reader program for one test.
class OtherReader {
public:
    explicit OtherReader(const QString &program) { setJetReaderProgramForTesting(program); }
    ~OtherReader() { setJetReaderProgramForTesting({}); }
};

QString writeScript(const QString &path, const QByteArray &body, bool executable = true)
{
    QFile script(path);
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\n" + body + "\n");
    script.close();
    script.setPermissions(executable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner : QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

std::string lines(const QStringList &rows)
{
    return rows.join(QLatin1Char('\n')).toStdString();
}

// The little-endian bytes of a whole number.
QByteArray bytesOf(qint64 value)
{
    QByteArray bytes(8, '\0');
    std::memcpy(bytes.data(), &value, 8);
    return bytes;
}

} // namespace

TEST(JetReader, ProgramSitsBesideTheRuntimeLibraryAndWindowProgramsLinkNoLibmdb)
{
    const QString program = jetReaderProgram();
    EXPECT_EQ(QFileInfo(program).absolutePath(), Program::runtimeFolder());
    EXPECT_TRUE(QFileInfo(program).isExecutable()) << program.toStdString();
    EXPECT_TRUE(QFileInfo::exists(Program::runtimeFolder() + QStringLiteral("/libforms.so")));
    // This process reads Jet files, and neither libmdb nor glib of its own is loaded into it.
    EXPECT_EQ(errorNumber(jetConnection(QStringLiteral("E:\\coursework\\第9章\\可执行文件\\职工信息.mdb")),
                          QStringLiteral("select * from 职工基本信息")),
              0);
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    EXPECT_FALSE(maps.readAll().contains("libmdb"));
}

TEST(JetReader, MissingBrokenOrStalledReaderIsAnErrorNotAHang)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("staff.mdb"));
    writeJetFile(path, {staffTable()});
    const QString all = QStringLiteral("select * from 职工基本信息");
    struct Case {
        const char *what;
        QString program;
        int number;
        QString says;
    } cases[] = {
        {"missing", dir.filePath(QStringLiteral("none/jetReader")), 3706, QStringLiteral("无法启动数据库读取程序")},
        {"not executable", writeScript(dir.filePath(QStringLiteral("plain")), "exit 0", false), 3706,
         QStringLiteral("无法启动数据库读取程序")},
        {"killed", writeScript(dir.filePath(QStringLiteral("killed")), "kill -KILL $$"), 3049, QStringLiteral("损坏")},
        {"says nothing and ends well", writeScript(dir.filePath(QStringLiteral("quiet")), "exit 0"), 3049, QStringLiteral("损坏")},
        {"garbage", writeScript(dir.filePath(QStringLiteral("garbage")), "printf 'Q\\001\\000\\000\\000x'"), 3049,
         QStringLiteral("损坏")},
        {"stalls", writeScript(dir.filePath(QStringLiteral("stalls")), "exec sleep 60"), 3146, QStringLiteral("超时")},
    };
    for (const Case &c : cases) {
        OtherReader reader(c.program);
        QElapsedTimer waited;
        waited.start();
        try {
            csvRows(jetConnection(path), all);
            ADD_FAILURE() << c.what << ": read";
        } catch (const RuntimeError &error) {
            // The user waits for a reader that stalls about as long as a small file could take
            // (five seconds), well short of the command's time-out of half a minute; the others
            // fail at once. The bounds are wide: a loaded machine must not fail them.
            const qint64 seconds = waited.elapsed() / 1000;
            if (c.number == 3146) {
                EXPECT_GE(seconds, 4) << c.what;
                EXPECT_LT(seconds, 20) << c.what;
            } else {
                EXPECT_LT(seconds, 4) << c.what;
            }
            EXPECT_EQ(error.number(), c.number) << c.what << ": " << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(c.says)) << c.what << ": " << error.message().toStdString();
            if (c.number == 3706) {
                EXPECT_TRUE(error.message().contains(c.program)) << c.what << ": " << error.message().toStdString();
            }
        }
        EXPECT_EQ(runningReaders(), 0) << c.what;
    }
    EXPECT_EQ(csvRows(jetConnection(path), all).size(), 13) << "with the reader back";
}

// A file found by fuzzing the reader, on which libmdb allocates without end while reading the
// catalog: the reader's budgets end it, and the file is reported as damaged.
TEST(JetReader, AFileThatMakesLibmdbAllocateWithoutEndIsDamaged)
{
    const QString path = QStringLiteral(FORMS_DATA_TEST_FIXTURES "/allocatesWithoutEnd.mdb");
    try {
        csvRows(jetConnection(path), QStringLiteral("select 1"));
        ADD_FAILURE() << "read";
    } catch (const RuntimeError &error) {
        EXPECT_EQ(error.number(), 3049) << error.message().toStdString();
    }
    EXPECT_EQ(runningReaders(), 0);
}

// The first rows come while the reader still reads; a table read to its end serves the commands
// after it without another reading, until the file changes.
TEST(JetReader, RowsComeAsTheyAreReadAndATableReadWholeIsReadOnce)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.mdb"));
    const int rows = 60000;
    const jet::Table table = generatedStaffTable(rows);
    writeJetFile(path, {table});
    long long inBand = 0;
    long long lastInBand = 0;
    for (const auto &values : table.rows)
        if (const double income = std::get<double>(values[5]); income >= 2000 && income < 3000) {
            ++inBand;
            lastInBand = std::get<long long>(values[0]);
        }
    const QString connection = jetConnection(path);
    Command command;
    command.text = QStringLiteral("select * from 职工基本信息");
    {
        const auto records = openRecordSet(ConnectionString(connection), command);
        std::vector<QVariant> row;
        ASSERT_TRUE(records->next(row));
        EXPECT_EQ(row[0].toLongLong(), 100000);
        EXPECT_EQ(runningReaders(), 1) << "the first row waited for the whole table";
        int read = 1;
        while (records->next(row))
            ++read;
        EXPECT_EQ(read, rows);
        EXPECT_EQ(runningReaders(), 0);
    }
    command.text = QStringLiteral("select count(*), min(月收入), max(职工编号) from 职工基本信息 where 月收入 >= 2000 And 月收入< 3000");
    const auto counted = openRecordSet(ConnectionString(connection), command);
    EXPECT_EQ(runningReaders(), 0) << "the table was read again";
    std::vector<QVariant> row;
    ASSERT_TRUE(counted->next(row));
    EXPECT_EQ(row[0].toLongLong(), inBand);
    EXPECT_EQ(row[1].toDouble(), 2000.0);
    EXPECT_EQ(row[2].toLongLong(), lastInBand);

    // A command stopped early leaves no copy half made: the next one reads the file again, whole.
    jet::Table changed = generatedStaffTable(rows);
    changed.rows.pop_back();
    writeJetFile(path, {changed});
    command.text = QStringLiteral("select * from 职工基本信息");
    {
        const auto records = openRecordSet(ConnectionString(connection), command);
        ASSERT_TRUE(records->next(row));
    }
    EXPECT_EQ(runningReaders(), 0) << "the reader goes on after its command ended";
    EXPECT_EQ(csvRows(connection, QStringLiteral("select count(*) from 职工基本信息")), QStringList{QString::number(rows - 1)});
    EXPECT_EQ(runningReaders(), 0);
}

// Dates over Jet's whole range, a Single as its shortest text, Currency exact to four places, and
// a table whose name needs quotes, each as mdb-export would print it.
TEST(JetReader, ValuesReadAsTheFileHoldsThem)
{
    using jet::Type;
    jet::Table values{QStringLiteral("值"),
                      {{QStringLiteral("日期"), Type::DateTime}, {QStringLiteral("单精度"), Type::Single},
                       {QStringLiteral("货币"), Type::Currency}},
                      {}};
    // Before 1899-12-30 the whole days count back and the fraction still counts the time forward.
    values.rows.push_back({-1.25, 0.1, 1234.5678});
    values.rows.push_back({jet::days(1800, 1, 1), 3.14159, 8765.4321});
    values.rows.push_back({jet::days(100, 1, 1), 1e-7, 1999.5});
    values.rows.push_back({jet::days(5000, 6, 15, 12), 16777216.0, -0.0001});
    values.rows.push_back({jet::days(9999, 12, 31, 23, 59, 59), -2.5, 0.0});
    jet::Table oddName{QStringLiteral("odd\"name, x"), {{QStringLiteral("n"), Type::Long}}, {{7LL}}};
    QByteArray bytes = jet::writeDatabase({values, oddName});
    // The writer takes currency as a double; the two limits are set in place of two markers.
    for (const auto &[marker, limit] : {std::pair{12345678LL, LLONG_MIN}, std::pair{87654321LL, LLONG_MAX}}) {
        const qsizetype at = bytes.indexOf(bytesOf(marker));
        ASSERT_GE(at, 0);
        ASSERT_EQ(bytes.indexOf(bytesOf(marker), at + 1), -1);
        bytes.replace(at, 8, bytesOf(limit));
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("values.mdb"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    const QString connection = jetConnection(path);
    const QStringList expected = {
        QStringLiteral("1899-12-29 06:00:00,0.1,-922337203685477.5808"),
        QStringLiteral("1800-01-01 00:00:00,3.14159,922337203685477.5807"),
        QStringLiteral("0100-01-01 00:00:00,0.0000001,1999.5"),
        QStringLiteral("5000-06-15 12:00:00,16777216,-0.0001"),
        QStringLiteral("9999-12-31 23:59:59,-2.5,0"),
    };
    // Twice: read from the file, then again on the unchanged file.
    for (int reading = 0; reading < 2; ++reading) {
        EXPECT_EQ(lines(csvRows(connection, QStringLiteral("select * from 值"))), lines(expected)) << "reading " << reading;
        // The exact values still compare as numbers.
        EXPECT_EQ(lines(csvRows(connection, QStringLiteral("select 货币 from 值 where 货币 < 0"))),
                  "-922337203685477.5808\n-0.0001");
    }
    Command command;
    command.text = QStringLiteral("select 货币 from 值");
    const auto records = openRecordSet(ConnectionString(connection), command);
    std::vector<QVariant> row;
    ASSERT_TRUE(records->next(row));
    EXPECT_EQ(RecordSetModel::displayText(row[0]).toStdString(), "-922337203685477.5808");

    for (const QString &query : {QStringLiteral("select * from \"odd\"\"name, x\""), QStringLiteral("select * from [odd\"name, x]"),
                                 QStringLiteral("select * from `odd\"name, x`")})
        EXPECT_EQ(csvRows(connection, query), QStringList{QStringLiteral("7")}) << query.toStdString();
}
