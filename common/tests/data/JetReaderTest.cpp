// The Jet reader inside the program: no library or process of another, values as the file holds
// them, conditions checked on the page agreeing with SQLite's own, and damaged or unusual files
// ending in their messages.
#include "DataTesting.h"
#include "StaffTable.h"
#include "data/DataErrors.h"
#include "data/JetReader.h"
#include "data/RecordSetModel.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <climits>
#include <cstring>
#include <gtest/gtest.h>

using namespace forms;
using namespace forms::testing;

namespace {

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

QString writeBytes(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// The processes this one has started and not yet reaped.
int childProcesses()
{
    int children = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(tasks.filePath(task + QStringLiteral("/children")));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray pids = file.readAll().simplified();
        if (!pids.isEmpty())
            children += int(pids.count(' ')) + 1;
    }
    return children;
}

// Reads every value of every table of a file through the reader; the number of values read, or
// the error that ended the reading.
int readEverything(const QString &path, int &error)
{
    error = 0;
    struct Counting : JetValueSink {
        int values = 0;
        void null() override { ++values; }
        void integer(std::int64_t) override { ++values; }
        void real(double) override { ++values; }
        void text(const void *, std::size_t) override { ++values; }
        void utf8Text(const char *, std::size_t) override { ++values; }
        void blob(const std::uint8_t *, std::size_t) override { ++values; }
    } sink;
    try {
        const auto database = JetDatabase::open(path, path);
        for (const QString &name : database->tables()) {
            const auto table = database->table(name);
            JetScan scan(database, table);
            while (scan.next())
                for (std::size_t c = 0; c < table->columns.size(); ++c)
                    scan.value(c, sink);
        }
    } catch (const RuntimeError &failure) {
        error = failure.number();
    }
    return sink.values;
}

} // namespace

TEST(JetReader, ReadsInsideTheProgramAndNothingLoadsLibmdb)
{
    EXPECT_EQ(errorNumber(jetConnection(QStringLiteral("E:\\coursework\\第9章\\可执行文件\\职工信息.mdb")),
                          QStringLiteral("select * from 职工基本信息")),
              0);
    EXPECT_EQ(childProcesses(), 0);
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    EXPECT_FALSE(maps.readAll().contains("libmdb"));
}

// A file found by fuzzing libmdb, on which it allocated without end while reading the catalogue:
// the reader reads it within its bounds, to its rows or to the damaged-file error.
TEST(JetReader, TheFileThatMadeLibmdbAllocateWithoutEndReadsWithinBounds)
{
    int error = 0;
    readEverything(QStringLiteral(FORMS_DATA_TEST_FIXTURES "/allocatesWithoutEnd.mdb"), error);
    EXPECT_TRUE(error == 0 || error == 3049) << error;
}

// Dates over Jet's whole range, a time that rounds past midnight, a Single as its shortest text,
// Currency exact to four places, and a table whose name needs quotes.
TEST(JetReader, ValuesReadAsTheFileHoldsThem)
{
    using jet::Type;
    jet::Table values{QStringLiteral("值"),
                      {{QStringLiteral("日期"), Type::DateTime}, {QStringLiteral("单精度"), Type::Single},
                       {QStringLiteral("货币"), Type::Currency}},
                      {}};
    const double lastTenthOfASecond = 86399.6 / 86400;
    // Before 1899-12-30 the whole days count back and the fraction still counts the time forward.
    values.rows.push_back({-1.25, 0.1, 1234.5678});
    values.rows.push_back({jet::days(1800, 1, 1), 3.14159, 8765.4321});
    values.rows.push_back({jet::days(100, 1, 1), 1e-7, 1999.5});
    values.rows.push_back({jet::days(5000, 6, 15, 12), 16777216.0, -0.0001});
    values.rows.push_back({jet::days(9999, 12, 31, 23, 59, 59), -2.5, 0.0});
    values.rows.push_back({jet::days(2000, 2, 28) + lastTenthOfASecond, 1.0, 1.0});
    values.rows.push_back({jet::days(1999, 12, 31) + lastTenthOfASecond, 1.0, 1.0});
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
    const QString connection = jetConnection(writeBytes(dir, QStringLiteral("values.mdb"), bytes));
    const QStringList expected = {
        QStringLiteral("1899-12-29 06:00:00,0.1,-922337203685477.5808"),
        QStringLiteral("1800-01-01 00:00:00,3.14159,922337203685477.5807"),
        QStringLiteral("0100-01-01 00:00:00,0.0000001,1999.5"),
        QStringLiteral("5000-06-15 12:00:00,16777216,-0.0001"),
        QStringLiteral("9999-12-31 23:59:59,-2.5,0"),
        QStringLiteral("2000-02-29 00:00:00,1,1"),
        QStringLiteral("2000-01-01 00:00:00,1,1"),
    };
    EXPECT_EQ(lines(csvRows(connection, QStringLiteral("select * from 值"))), lines(expected));
    // As SQLite has them, before any display reads them as dates (which would take "24:00:00").
    EXPECT_EQ(lines(csvRows(connection, QStringLiteral("select '' || 日期 from 值 where 单精度 = 1"))),
              "\"2000-02-29 00:00:00\"\n\"2000-01-01 00:00:00\"");
    // The exact values still compare as numbers.
    EXPECT_EQ(lines(csvRows(connection, QStringLiteral("select 货币 from 值 where 货币 < 0"))), "-922337203685477.5808\n-0.0001");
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

// A condition on a number column is checked on the page, before SQLite sees the row: every kind of
// comparison, at the band's edges, with NULLs and exact decimals, gives SQLite's own answer (a
// unary plus keeps the condition from the table, so SQLite alone checks it).
TEST(JetReader, ConditionsCheckedOnThePageAgreeWithSqlite)
{
    using jet::Type;
    jet::Table table{QStringLiteral("t"),
                     {{QStringLiteral("n"), Type::Long}, {QStringLiteral("m"), Type::Currency},
                      {QStringLiteral("d"), Type::Double}, {QStringLiteral("b"), Type::Boolean}},
                     {}};
    for (long long n = 0; n < 3000; ++n) {
        std::vector<jet::Value> row{n, double(n) + 0.5, double(n) / 3, n % 2};
        if (n % 11 == 0)
            row[0] = std::monostate{};
        if (n % 7 == 0)
            row[1] = std::monostate{};
        table.rows.push_back(std::move(row));
    }
    QTemporaryDir dir;
    QByteArray bytes = jet::writeDatabase({table});
    // One value beyond a double's exact reach, compared by SQLite from its text.
    const qsizetype at = bytes.indexOf(bytesOf(25000));
    ASSERT_GE(at, 0);
    ASSERT_EQ(bytes.indexOf(bytesOf(25000), at + 1), -1);
    bytes.replace(at, 8, bytesOf(LLONG_MAX - 1));
    const QString connection = jetConnection(writeBytes(dir, QStringLiteral("band.mdb"), bytes));
    const QStringList conditions = {
        QStringLiteral("n >= 2000 and n < 2500"), QStringLiteral("n > 2000 and n <= 2500"), QStringLiteral("n = 1234"),
        QStringLiteral("m >= 1000 and m <= 1000.5"), QStringLiteral("m > 1000.5"), QStringLiteral("m <= 10.5"),
        QStringLiteral("d < 1.0 / 3"), QStringLiteral("d >= 999.6"), QStringLiteral("b = 1 and n < 100"),
        QStringLiteral("n >= 2998.5"), QStringLiteral("m > 922337203685477"),
    };
    for (const QString &condition : conditions) {
        QString plain = condition;
        plain.replace(QRegularExpression(QStringLiteral("\\b([nmdb]) ")), QStringLiteral("+\\1 "));
        const QString select = QStringLiteral("select count(*), sum(n), min(m), max(d) from t where %1");
        const QStringList pushed = csvRows(connection, select.arg(condition));
        EXPECT_EQ(lines(pushed), lines(csvRows(connection, select.arg(plain)))) << condition.toStdString();
        EXPECT_NE(pushed.value(0).left(2), QStringLiteral("0,")) << condition.toStdString() << ": no row to compare";
    }
}

// A valid file that uses what the reader does not read says what it is; a header or page of the
// wrong kind is a damaged file.
TEST(JetReader, WhatTheReaderDoesNotReadIsNamed)
{
    const QByteArray sound = jet::writeDatabase({staffTable()});
    QTemporaryDir dir;
    const QString all = QStringLiteral("select * from 职工基本信息");
    // The header's scrambled bytes hold the database key (at 0x3e): any key means enciphered pages.
    QByteArray enciphered = sound;
    enciphered[0x3e] = char(enciphered[0x3e] ^ 0x5a);
    // A column kind of a later version (an attachment) in the staff table's definition.
    QByteArray laterKind = sound;
    const qsizetype definition = laterKind.indexOf(QByteArray("\x02\x01VC", 4), 3 * 2048);
    ASSERT_GT(definition, 0);
    laterKind[definition + 43] = char(0x11);
    // The staff table's definition page no longer one.
    QByteArray notADefinition = sound;
    notADefinition[definition] = char(0x01);
    struct Case {
        const char *what;
        QByteArray bytes;
        int number;
        QString says;
    } cases[] = {
        {"enciphered pages", enciphered, 3051, QStringLiteral("已加密")},
        {"a later column kind", laterKind, 3051, QStringLiteral("列“职工编号”是本程序不读取的类型（0x11）")},
        {"a page of the wrong kind", notADefinition, 3049, QStringLiteral("损坏")},
    };
    for (const Case &c : cases) {
        const QString path = writeBytes(dir, QString::fromLatin1(c.what) + QStringLiteral(".mdb"), c.bytes);
        try {
            csvRows(jetConnection(path), all);
            ADD_FAILURE() << c.what << ": read";
        } catch (const RuntimeError &error) {
            EXPECT_EQ(error.number(), c.number) << c.what << ": " << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(c.says)) << c.what << ": " << error.message().toStdString();
        }
    }
}

// Loops and long values that claim more than the file holds end as a damaged file: a chain of long
// value pages that comes back to its first page, and a memo longer than its chain.
TEST(JetReader, ChainsThatLoopOrEndEarlyAreDamaged)
{
    jet::Table notes{QStringLiteral("notes"), {{QStringLiteral("memo"), jet::Type::Memo}}, {{QStringLiteral("x")}}};
    const QByteArray sound = jet::writeDatabase({notes});
    // The row's memo header: its length with the "in the row" flag, then the pointer and 4 bytes.
    const QByteArray inRow = QByteArray::fromHex("01000080");
    const qsizetype header = sound.lastIndexOf(inRow + QByteArray(8, '\0') + "x");
    ASSERT_GT(header, 0);
    const qsizetype lastPage = sound.size() / 2048 - 1;
    // A long value page of one row whose chain pointer names itself.
    QByteArray looping = sound;
    QByteArray lval(2048, '\0');
    lval[0] = 0x01;
    lval[1] = 0x01;
    lval.replace(4, 4, "LVAL");
    lval[8] = 1;                                              // one row
    lval[10] = char(0x00);                                    // at 0x700
    lval[11] = char(0x07);
    const quint32 self = quint32(lastPage + 1) << 8;
    std::memcpy(lval.data() + 0x700, &self, 4);
    looping += lval;
    const quint32 chained = 0x00001000;                       // 4096 bytes over a chain
    looping.replace(header, 4, QByteArray(reinterpret_cast<const char *>(&chained), 4));
    looping.replace(header + 4, 4, QByteArray(reinterpret_cast<const char *>(&self), 4));
    // The same value with a chain that ends after one page.
    QByteArray shortChain = looping;
    std::memset(shortChain.data() + (lastPage + 1) * 2048 + 0x700, 0, 4);
    QTemporaryDir dir;
    for (const auto &[what, bytes] : {std::pair{"loop", looping}, std::pair{"short", shortChain}}) {
        EXPECT_EQ(errorNumber(jetConnection(writeBytes(dir, QString::fromLatin1(what) + QStringLiteral(".mdb"), bytes)),
                              QStringLiteral("select * from notes")),
                  3049)
            << what;
    }
}

// What readings of a file learn is learned from the second reading on, gives the rows a plain pass
// gives, and is forgotten once the file changes, however little shows of the change.
TEST(JetReader, WhatReadingsLearnIsKeptOnlyWhileTheFileIsUnchanged)
{
    const std::size_t income = 5;
    jet::Table staff = staffTable();
    jet::Table changed = staff;
    changed.rows[0][5] = 2500.0;
    QTemporaryDir dir;
    for (const JetFileChange change : {JetFileChange::None, JetFileChange::InPlaceSameSizeAndTime, JetFileChange::ReplacedByRename}) {
        SCOPED_TRACE(nameOf(change));
        const QString path = dir.filePath(QStringLiteral("staff%1.mdb").arg(int(change)));
        writeJetFile(path, {staff});
        // Read twice at once: a file changed a moment ago is never learned of.
        for (int reading = 1; reading <= 2; ++reading) {
            const auto database = JetDatabase::open(path, path);
            EXPECT_FALSE(database->learns());
        }
        waitPastRecentChanges();
        const auto recordedPass = [&] {
            const auto database = JetDatabase::open(path, path);
            const auto table = database->table(database->tables().value(0));
            JetScan scan(database, table);
            scan.record({income});
            while (scan.next()) {
            }
            return database;
        };
        EXPECT_FALSE(recordedPass()->learns());
        const auto second = recordedPass();
        EXPECT_TRUE(second->learns());

        const auto third = JetDatabase::open(path, path);
        const auto table = third->table(QStringLiteral("职工基本信息"));
        const auto copy = third->columnCopy(*table, income);
        const auto map = third->rowMap(*table);
        ASSERT_TRUE(copy && map);
        ASSERT_EQ(map->rows(), staff.rows.size());
        ASSERT_EQ(copy->values.size(), staff.rows.size());
        EXPECT_EQ(third->columnCopy(*table, 0), nullptr) << "only the column recorded";
        // Every row reached by the map holds what a plain pass finds, and the copy its number.
        JetScan plain(third, table), seeking(third, table);
        std::size_t rows = 0;
        while (plain.next()) {
            ASSERT_TRUE(seeking.seek(rows, *map));
            EXPECT_EQ(seeking.row(), rows);
            double number = 0, fromSeek = 0;
            const JetScan::Number kind = plain.number(income, number);
            EXPECT_EQ(std::uint8_t(kind), copy->kinds[rows]);
            EXPECT_EQ(std::uint8_t(seeking.number(income, fromSeek)), copy->kinds[rows]);
            if (kind == JetScan::Number::Known) {
                EXPECT_EQ(copy->values[rows], number);
            }
            double id = 0, idFromSeek = 0;
            plain.number(0, id);
            seeking.number(0, idFromSeek);
            EXPECT_EQ(id, idFromSeek);
            ++rows;
        }
        EXPECT_EQ(rows, staff.rows.size());
        EXPECT_FALSE(seeking.seek(rows, *map));

        changeJetFile(path, {changed}, change);
        waitPastRecentChanges();
        const auto afterwards = JetDatabase::open(path, path);
        const auto tableAfterwards = afterwards->table(QStringLiteral("职工基本信息"));
        EXPECT_EQ(afterwards->columnCopy(*tableAfterwards, income) != nullptr, change == JetFileChange::None);
        EXPECT_EQ(afterwards->learns(), change == JetFileChange::None);
    }
}
