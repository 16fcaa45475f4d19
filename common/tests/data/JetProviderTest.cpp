// The Jet provider: the sample database, the real files beside the source tree against mdbtools'
// own export, files of our writer read back by mdbtools, and every way a file can fail.
#include "DataTesting.h"
#include "StaffTable.h"
#include "data/Csv.h"
#include "data/DataErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace forms;
using namespace forms::testing;

namespace {

// The path as a Windows program writes it, with a drive letter and backslashes. The test that uses
// it passes only if the provider resolves it to a database holding the staff table.
const QString sampleSource = QStringLiteral("E:\\coursework\\第9章\\可执行文件\\职工信息.mdb");

// The committed sample by its place in the source tree, for mdbtools and for reading its bytes
// directly. Its last folders and file name are those of `sampleSource`.
QString samplePath()
{
    return QStringLiteral(FORMS_SAMPLES_DIR "/coursework/第9章/可执行文件/职工信息.mdb");
}

// The counts are asserted first because the loops index both sides by the expected one's sizes.
// The values are only expected, so every differing field is reported, not just the first. Row 0 is
// the header where the caller passes whole exports.
void expectSameRecords(const std::vector<QStringList> &expected, const std::vector<QStringList> &actual, const QString &what)
{
    ASSERT_EQ(expected.size(), actual.size()) << what.toStdString();
    for (std::size_t r = 0; r < expected.size(); ++r) {
        ASSERT_EQ(expected[r].size(), actual[r].size()) << what.toStdString() << " row " << r;
        for (qsizetype f = 0; f < expected[r].size(); ++f)
            EXPECT_TRUE(sameValue(expected[r][f], actual[r][f]))
                << what.toStdString() << " row " << r << " field " << f << ": mdb-export "
                << expected[r][f].left(200).toStdString() << ", provider " << actual[r][f].left(200).toStdString();
    }
}

// Reads a table in this process, header first, in the shape that parseCsv also takes from
// mdb-export. A RuntimeError from opening or from any row passes to the caller, which the test of
// damaged copies relies on.
QByteArray providerCsv(const QString &path, const QString &table)
{
    Command command;
    command.text = QStringLiteral("select * from [%1]").arg(table);
    const auto records = openRecordSet(ConnectionString(jetConnection(path)), command);
    QByteArray csv = csvHeader(records->fields());
    std::vector<QVariant> row;
    while (records->next(row))
        csv += csvRecord(row);
    return csv;
}

} // namespace

TEST(JetProvider, SampleDatabaseAtItsFixedPathHoldsTheStaffTable)
{
    const QString connection = jetConnection(sampleSource);
    Command command;
    // The text is a bare table name here, not a select, so the command must carry the table type.
    command.text = QStringLiteral("职工基本信息");
    command.type = CommandTable;
    const auto records = openRecordSet(ConnectionString(connection), command);
    std::vector<std::pair<QString, FieldType>> fields;
    for (const Field &field : records->fields())
        fields.emplace_back(field.name, field.type);
    const std::vector<std::pair<QString, FieldType>> expected = {
        {QStringLiteral("职工编号"), FieldType::Integer}, {QStringLiteral("姓名"), FieldType::Text},
        {QStringLiteral("性别"), FieldType::Text},       {QStringLiteral("部门"), FieldType::Text},
        {QStringLiteral("职称"), FieldType::Text},       {QStringLiteral("月收入"), FieldType::Currency}};
    // The comparison is of ordered lists, so the order of the columns is held as well as their
    // names and types.
    EXPECT_EQ(fields, expected);
    // The last employee has no income: a null is nothing after the comma, neither 0 nor a quoted
    // empty text.
    EXPECT_EQ(csvRows(connection, QStringLiteral("职工基本信息"), CommandTable),
              QStringList({QStringLiteral("1001,\"张伟\",\"男\",\"办公室\",\"科员\",999"),
                           QStringLiteral("1002,\"王芳\",\"女\",\"财务处\",\"会计师\",1000"),
                           QStringLiteral("1003,\"李娜\",\"女\",\"人事处\",\"科员\",1500"),
                           QStringLiteral("1004,\"刘洋\",\"男\",\"教务处\",\"讲师\",1999"),
                           QStringLiteral("1005,\"陈静\",\"女\",\"教务处\",\"讲师\",1999.5"),
                           QStringLiteral("1006,\"杨帆\",\"男\",\"计算机系\",\"副教授\",2000"),
                           QStringLiteral("1007,\"赵磊\",\"男\",\"计算机系\",\"讲师\",2999"),
                           QStringLiteral("1008,\"黄敏\",\"女\",\"数学系\",\"副教授\",3000"),
                           QStringLiteral("1009,\"周杰\",\"男\",\"数学系\",\"教授\",3500"),
                           QStringLiteral("1010,\"吴霞\",\"女\",\"物理系\",\"教授\",3999"),
                           QStringLiteral("1011,\"徐强\",\"男\",\"物理系\",\"教授\",4000"),
                           QStringLiteral("1012,\"孙丽\",\"女\",\"图书馆\",\"馆员\",5200"),
                           QStringLiteral("1013,\"马超\",\"男\",\"后勤处\",\"技工\",")}));
}

TEST(JetProvider, SampleDatabaseIsTheWritersOutputAndMdbtoolsReadsIt)
{
    QFile sample(samplePath());
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    // A comparison byte for byte: a change to the writer's output or to the staff table fails here
    // until the committed sample is written anew.
    EXPECT_EQ(sample.readAll(), jet::writeDatabase({staffTable()})) << "the committed sample differs from the writer's output";

    EXPECT_EQ(mdbTables(samplePath()), QStringList{QStringLiteral("职工基本信息")});
    // Jet 3 keeps text in a code page, not in Unicode, and mdbtools takes the code page from this
    // variable. Without it the Chinese names would not be decoded as CP936, and the columns looked
    // for below would not be found.
    const QString schema = QString::fromUtf8(runTool(QStringLiteral("mdb-schema"), {samplePath()}, nullptr, nullptr,
                                                     {QStringLiteral("MDB_JET3_CHARSET=CP936")}));
    for (const char *column : {"[职工编号]\t\t\tLong Integer", "[姓名]\t\t\tText (20)", "[月收入]\t\t\tCurrency"})
        EXPECT_TRUE(schema.contains(QString::fromUtf8(column))) << column;
    expectSameRecords(parseCsv(mdbExport(samplePath(), QStringLiteral("职工基本信息"))),
                      parseCsv(providerCsv(samplePath(), QStringLiteral("职工基本信息"))), QStringLiteral("sample"));
}

TEST(JetProvider, RealFilesGiveTheRowsOfMdbExportForEveryTable)
{
    const QStringList files = jetFixtureFiles();
    // Without fixture files there is nothing to compare, and the count at the end would fail.
    if (files.isEmpty())
        return;
    int tables = 0;
    for (const QString &file : files) {
        const QString path = jetFixtures() + QLatin1Char('/') + file;
        for (const QString &table : mdbTables(path)) {
            expectSameRecords(parseCsv(mdbExport(path, table)), parseCsv(providerCsv(path, table)), file + QLatin1Char(' ') + table);
            ++tables;
        }
    }
    // If mdbTables listed nothing, the loops would compare nothing and pass; a least count of
    // tables rules that out.
    EXPECT_GE(tables, 8);
}

// Every kind of column the writer knows, values at their limits, read back by mdbtools and by us.
TEST(JetProvider, WriterFilesReadBackThroughMdbtoolsAndTheProvider)
{
    using jet::Type;
    jet::Table kinds{QStringLiteral("类型"),
                     {{QStringLiteral("是否"), Type::Boolean},
                      {QStringLiteral("字节"), Type::Byte},
                      {QStringLiteral("整数"), Type::Integer},
                      {QStringLiteral("长整数"), Type::Long},
                      {QStringLiteral("货币"), Type::Currency},
                      {QStringLiteral("双精度"), Type::Double},
                      {QStringLiteral("日期"), Type::DateTime},
                      {QStringLiteral("文本"), Type::Text, 50},
                      {QStringLiteral("备注"), Type::Memo},
                      {QStringLiteral("二进制"), Type::Binary, 16}},
                     {}};
    // The top of Byte and Long and the bottom of Integer, a leap day, and a text with a comma, a
    // quote and a line break, the three characters that CSV must quote.
    kinds.rows.push_back({1LL, 255LL, -32768LL, 2147483647LL, 1999.5, 0.1, jet::days(2000, 2, 29, 23, 59, 58),
                          QStringLiteral("逗号,引号\"和换行\n"), QStringLiteral("备注文字"), QByteArray("\x01\x7f\xfe\xff", 4)});
    // The opposite ends: the top of Integer, the bottom of Long, the smallest step of Currency
    // below zero, and 1899-12-30, which is day 0 of the date type. The last three values are null.
    kinds.rows.push_back({0LL, 0LL, 32767LL, -2147483647LL - 1, -0.0001, -1e300, jet::days(1899, 12, 30), {}, {}, {}});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kinds.mdb"));
    writeJetFile(path, {kinds});
    EXPECT_EQ(mdbTables(path), QStringList{QStringLiteral("类型")});
    expectSameRecords(parseCsv(mdbExport(path, QStringLiteral("类型"))), parseCsv(providerCsv(path, QStringLiteral("类型"))),
                      QStringLiteral("kinds"));
    // The comparison above goes through sameValue, which allows for differences in how a value is
    // printed; this one fixes the provider's exact text. The quote is doubled, the nulls are
    // empty, and -1e300 is written out as -1 and 300 zeros. Joining the rows gives one readable
    // text when it fails.
    EXPECT_EQ(csvRows(jetConnection(path), QStringLiteral("select * from 类型")).join(QLatin1Char('|')).toStdString(),
              QStringList({QStringLiteral("1,255,-32768,2147483647,1999.5,0.1,2000-02-29 23:59:58,\"逗号,引号\"\"和换行\n\",\"备注文字\",017FFEFF"),
                           QStringLiteral("0,0,32767,-2147483648,-0.0001,") + QStringLiteral("-1") + QString(300, QLatin1Char('0'))
                               + QStringLiteral(",1899-12-30 00:00:00,,,")})
                  .join(QLatin1Char('|'))
                  .toStdString());
}

// A table larger than one page map can span takes map pages of its own.
TEST(JetProvider, LargeTableReadsWholeThroughMapPages)
{
    // The filler alone is 12000 times 200 characters. At one byte each that is 2,400,000 bytes,
    // more than 1,170 pages of 2048 bytes.
    jet::Table big{QStringLiteral("big"), {{QStringLiteral("n"), jet::Type::Long}, {QStringLiteral("t"), jet::Type::Text, 200}}, {}};
    const QString filler(200, QLatin1Char('x'));
    for (long long n = 0; n < 12000; ++n)
        big.rows.push_back({n, filler});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.mdb"));
    writeJetFile(path, {big});
    // The count shows lost rows, and the sum shows a row read twice in place of another: 0 to
    // 11999 add up to 12000 * 11999 / 2 = 71994000.
    EXPECT_EQ(csvRows(jetConnection(path), QStringLiteral("select count(*), sum(n) from big")),
              QStringList{QStringLiteral("12000,71994000")});
    // One more than the rows, for the header.
    EXPECT_EQ(parseCsv(mdbExport(path, QStringLiteral("big"))).size(), 12001u);
}

TEST(JetProvider, NeverWritesTheFileAndRefusesCommandsThatWould)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("staff.mdb"));
    writeJetFile(path, {staffTable()});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    const QString connection = jetConnection(path);
    // The mirror is a writable database in memory: attaching or vacuuming into a file would write it.
    const QString other = dir.filePath(QStringLiteral("other.db"));
    for (const QString &command :
         {QStringLiteral("delete from 职工基本信息"), QStringLiteral("update 职工基本信息 set 月收入 = 0"),
          QStringLiteral("drop table 职工基本信息"), QStringLiteral("attach database '%1' as other").arg(other),
          QStringLiteral("vacuum into '%1'").arg(other), QStringLiteral("pragma query_only = off")})
        EXPECT_EQ(errorNumber(connection, command), 3075) << command.toStdString();
    // An error alone would not show that nothing was done: the other file must not exist, the
    // table must still give its 13 rows, and the file's bytes must be the ones read at the start.
    EXPECT_FALSE(QFileInfo::exists(other));
    EXPECT_EQ(csvRows(connection, QStringLiteral("select * from 职工基本信息")).size(), 13);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

// A refresh reads the file again once it has changed.
TEST(JetProvider, ChangedFileIsReadAfresh)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("staff.mdb"));
    jet::Table staff = staffTable();
    writeJetFile(path, {staff});
    const QString connection = jetConnection(path);
    const QString query = QStringLiteral("select 姓名 from 职工基本信息 where 月收入 >= 5000");
    EXPECT_EQ(csvRows(connection, query), QStringList{QStringLiteral("\"孙丽\"")});
    // The last employee's income was null, and a comparison with null is not true, so the first
    // query leaves him out; 6000 brings him in. There is no wait between the reading and the
    // rewriting, so the change must show at once.
    staff.rows.back()[5] = 6000.0;
    writeJetFile(path, {staff});
    EXPECT_EQ(csvRows(connection, query), QStringList({QStringLiteral("\"孙丽\""), QStringLiteral("\"马超\"")}));
}

// What the reader keeps of a file while it is unchanged never shows it stale: repeat reads give
// exactly what the first gave, and a file changed in a way that keeps its size and modification
// time is read afresh, at once and once the change is past the moment in which any is.
TEST(JetProvider, RepeatReadsGiveTheFirstReadsRowsAndAChangedFileIsReadAfresh)
{
    const QString query = QStringLiteral("select * from 职工基本信息 where 月收入 >= 2000 And 月收入< 3000");
    const jet::Table before = staffTable();
    jet::Table after = before;   // each recorded income moved one row up
    // Only the first 12 rows have an income; the thirteenth stays null. The query finds 2000 and
    // 2999 both times, but in the rows of 1006 and 1007 before and of 1005 and 1006 after, so a
    // stale answer has the right number of rows and the wrong people.
    for (std::size_t i = 0; i + 1 < 12; ++i)
        after.rows[i][5] = before.rows[i + 1][5];
    after.rows[11][5] = before.rows[0][5];
    QTemporaryDir dir;
    // A file written a moment ago is read afresh whatever was learned of its name: the oracle.
    int written = 0;
    // The counter gives each file a name not used before in this folder, so nothing kept for an
    // earlier file can answer for it.
    const auto freshRows = [&](const jet::Table &table) {
        const QString path = dir.filePath(QStringLiteral("fresh%1.mdb").arg(++written));
        writeJetFile(path, {table});
        return csvRows(jetConnection(path), query);
    };
    const QStringList rowsBefore = freshRows(before);
    const QStringList rowsAfter = freshRows(after);
    // These hold the test itself: if both tables gave the same rows, a stale reading could not be
    // told from a fresh one.
    ASSERT_EQ(rowsBefore.size(), 2);
    ASSERT_EQ(rowsAfter.size(), 2);
    ASSERT_NE(rowsBefore, rowsAfter);

    // The case without a change is the control: there the rows must stay the same through all the
    // readings.
    for (const JetFileChange change : {JetFileChange::None, JetFileChange::InPlaceSameSizeAndTime, JetFileChange::ReplacedByRename}) {
        SCOPED_TRACE(nameOf(change));
        const QString path = dir.filePath(QStringLiteral("staff%1.mdb").arg(int(change)));
        writeJetFile(path, {before});
        // Without this wait the file would still count as just written and be read afresh each
        // time, and the readings below would not test what is kept.
        waitPastRecentChanges();
        const QString connection = jetConnection(path);
        // The second reading learns, the later ones read by what it learned.
        for (int reading = 1; reading <= 4; ++reading)
            EXPECT_EQ(csvRows(connection, query), rowsBefore) << "reading " << reading;
        changeJetFile(path, {after}, change);
        const bool changed = change != JetFileChange::None;
        waitPastRecentChanges();
        for (int reading = 1; reading <= 4; ++reading)
            EXPECT_EQ(csvRows(connection, query), changed ? rowsAfter : rowsBefore) << "reading " << reading << " after the change";
        // Changed back, and read at once.
        changeJetFile(path, {before}, change);
        // No wait comes first this time, so the file is read while its change is still recent,
        // after four readings of the other content.
        EXPECT_EQ(csvRows(connection, query), rowsBefore) << "just after the change back";
    }
}

TEST(JetProvider, EachFailureSaysWhatCouldNotBeOpened)
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.mdb"));
    writeJetFile(good, {staffTable()});
    const QByteArray bytes = jet::writeDatabase({staffTable()});
    // The file is closed when `out` goes out of scope, so its content is on disk before a case
    // opens the returned path.
    auto writeBytes = [&](const QString &name, const QByteArray &content) {
        const QString path = dir.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
        return path;
    };
    const QString locked = writeBytes(QStringLiteral("locked.mdb"), bytes);
    // A flock belongs to the opening of the file, not to the process, so the provider's own
    // opening meets it as it would another program's. The descriptor must stay open until the
    // cases are done.
    const int holder = ::open(QFile::encodeName(locked).constData(), O_RDWR);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);

    // Opening a pipe for reading waits for a writer: the window would freeze.
    const QString pipe = dir.filePath(QStringLiteral("pipe.mdb"));
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    const QString all = QStringLiteral("select * from 职工基本信息");
    // `says` is a part of the message, not the whole of it. The text file is 17 bytes repeated 400
    // times, 6800 in all, so it is longer than a page and is refused for its content. Of the two
    // cut files, one ends inside a page and the other loses exactly one page of 2048 bytes, so its
    // length still looks whole.
    struct Case {
        const char *what;
        QString path;
        QString command;
        int number;
        QString says;
    } cases[] = {
        {"missing file", dir.filePath(QStringLiteral("none.mdb")), all, 3024, QStringLiteral("找不到文件")},
        {"missing folder", dir.filePath(QStringLiteral("none/none.mdb")), all, 3024, QStringLiteral("找不到文件")},
        {"locked by another program", locked, all, 3045, QStringLiteral("独占")},
        {"not a Jet file", writeBytes(QStringLiteral("text.mdb"), QByteArray("职工,月收入\n").repeated(400)), all, 3343,
         QStringLiteral("不可识别")},
        {"empty file", writeBytes(QStringLiteral("empty.mdb"), {}), all, 3343, QStringLiteral("不可识别")},
        {"folder", dir.path(), all, 3343, QStringLiteral("不可识别")},
        {"named pipe", pipe, all, 3343, QStringLiteral("不可识别")},
        {"cut inside a page", writeBytes(QStringLiteral("cut.mdb"), bytes.left(bytes.size() - 1000)), all, 3049,
         QStringLiteral("损坏")},
        {"last page missing", writeBytes(QStringLiteral("short.mdb"), bytes.left(bytes.size() - 2048)), all, 3049,
         QStringLiteral("损坏")},
        {"missing table", good, QStringLiteral("select * from 职工信息"), 3078, QStringLiteral("找不到表“职工信息”")},
        {"missing column", good, QStringLiteral("select * from 职工基本信息 where 工资 >= 1000"), 3061,
         QStringLiteral("找不到列“工资”")},
    };
    for (const Case &c : cases) {
        try {
            csvRows(jetConnection(c.path), c.command);
            // Reached only when the command did not throw. An exception of another type is not
            // caught here and ends the test as a failure.
            ADD_FAILURE() << c.what << ": opened";
        } catch (const RuntimeError &error) {
            EXPECT_EQ(error.number(), c.number) << c.what;
            // The message must name the file in every case, also where the file is sound and only
            // the table or column is missing.
            EXPECT_TRUE(error.message().contains(c.path)) << c.what << ": " << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(c.says)) << c.what << ": " << error.message().toStdString();
        }
        // The next command tries again and succeeds on a sound file.
        EXPECT_EQ(csvRows(jetConnection(good), all).size(), 13) << "after " << c.what;
    }
    ::close(holder);
    // Closing the descriptor above released the lock. The path that was refused must now open, so
    // a failure may not be remembered against a file.
    EXPECT_EQ(csvRows(jetConnection(locked), all).size(), 13) << "once the other program lets go";
}

// Cut and byte-flipped copies of real files end in rows or in a runtime error, never in a crash
// or a hang; a cut copy never gives rows that the whole file does not have.
TEST(JetProvider, DamagedCopiesOfRealFilesNeverCrashOrHang)
{
    const QStringList files = jetFixtureFiles();
    if (files.isEmpty())
        return;
    QStringList paths;
    for (const QString &file : files)
        paths << jetFixtures() + QLatin1Char('/') + file;
    // The sample joins the fixtures only after the early return, so it is not damaged on its own.
    paths << samplePath();
    QTemporaryDir dir;
    // The fixed seed gives the same damage at every run, so a failure can be repeated.
    QRandomGenerator random(20261221);
    int failures = 0;
    int readings = 0;
    for (const QString &path : paths) {
        QFile original(path);
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        const QByteArray bytes = original.readAll();
        // The byte at 0x14 of the first page tells the version: 0 is Jet 3 with pages of 2048
        // bytes, anything later has 4096.
        const int pageSize = bytes.at(0x14) == 0 ? 2048 : 4096;
        const QString copy = dir.filePath(QStringLiteral("copy.mdb"));
        const QStringList tables = mdbTables(path);
        // The undamaged file's answers, in the order of `tables`, are what the cut copies are held
        // to.
        QStringList whole;
        for (const QString &table : tables)
            whole << QString::fromUtf8(providerCsv(path, table));
        // Writes the damaged bytes over the same copy and reads every table that the whole file
        // has. A RuntimeError is a good end for either kind of damage and is counted; another
        // exception escapes and fails the test. The copy is closed first, so the provider sees all
        // its bytes.
        auto read = [&](const QByteArray &damaged, bool mustMatch) {
            QFile out(copy);
            out.open(QIODevice::WriteOnly | QIODevice::Truncate);
            out.write(damaged);
            out.close();
            for (qsizetype t = 0; t < tables.size(); ++t) {
                ++readings;
                try {
                    const QString csv = QString::fromUtf8(providerCsv(copy, tables[t]));
                    if (mustMatch) {
                        EXPECT_EQ(csv, whole[t]) << path.toStdString() << " cut to " << damaged.size();
                    }
                } catch (const RuntimeError &) {
                    ++failures;
                }
            }
        };
        // Every cut falls on a page boundary, from the first page alone to all but the last. A
        // file of 10240 bytes with pages of 2048 is cut to 2048, 4096, 6144 and 8192.
        for (qsizetype size = pageSize; size < bytes.size(); size += pageSize)
            read(bytes.left(size), true);
        for (int copyNumber = 0; copyNumber < 30; ++copyNumber) {
            QByteArray damaged = bytes;
            // From 1 to 16 flips, as bounded(16) gives 0 to 15.
            const int flips = 1 + int(random.bounded(16));
            for (int f = 0; f < flips; ++f) {
                // The offset starts at the second page, so the first page, with its version byte,
                // stays whole and the damage reaches the code that reads the pages after it.
                const qsizetype at = pageSize + qsizetype(random.bounded(quint32(bytes.size() - pageSize)));
                // The mask has one bit set, from 1 to 128, so each step flips a single bit of the
                // byte.
                damaged[at] = char(damaged[at] ^ char(1 << random.bounded(8)));
            }
            // A flipped bit may change a stored value and still leave a readable file, so the rows
            // are not compared; only the ending counts.
            read(damaged, false);
        }
    }
    // Both outcomes must occur: some damage was noticed, and some readings still gave rows.
    // Otherwise a reader that refused everything would pass.
    EXPECT_GT(failures, 0);
    EXPECT_GT(readings, failures);
}
