// The SQLite provider: a staff table kept in a SQLite file answers the same commands.
#include "DataTesting.h"
#include "StaffTable.h"
#include "core/RuntimeError.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace forms;
using namespace forms::testing;

namespace {

// The sample's staff rows in a SQLite file of their own.
void writeStaffSqlite(const QString &path)
{
    // ASSERT_EQ returns from this function only, so after a failed open the calling test still
    // goes on.
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    // SQLite gives a column declared CURRENCY numeric affinity, so a whole income bound as the
    // double 1500.0 is stored as the integer 1500.
    sqlite3_exec(db,
                 "CREATE TABLE 职工基本信息 (职工编号 INTEGER, 姓名 TEXT, 性别 TEXT, 部门 TEXT, 职称 TEXT, 月收入 CURRENCY)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO 职工基本信息 VALUES (?,?,?,?,?,?)", -1, &insert, nullptr);
    for (const auto &row : staffTable().rows) {
        sqlite3_bind_int64(insert, 1, std::get<long long>(row[0]));
        // Elements 1 to 4 are the text columns. SQLite counts parameters from 1, so row[1] goes to
        // parameter 2.
        for (int i = 1; i <= 4; ++i) {
            const QByteArray text = std::get<QString>(row[std::size_t(i)]).toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because text is
            // destroyed at the end of this pass, before sqlite3_step uses them.
            sqlite3_bind_text(insert, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        }
        if (const auto *income = std::get_if<double>(&row[5]))
            sqlite3_bind_double(insert, 6, *income);
        else
            sqlite3_bind_null(insert, 6);
        sqlite3_step(insert);
        // A stepped statement must be reset before it takes the bindings of the next row.
        sqlite3_reset(insert);
    }
    // Finalized first, because sqlite3_close refuses to close a connection that still has a
    // prepared statement.
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

QString sqliteConnection(const QString &path)
{
    return QStringLiteral("Provider=SQLite;Data Source=") + path;
}


} // namespace

TEST(SqliteProvider, AnswersTheSameCommandsAsTheJetFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("staff.db"));
    writeStaffSqlite(path);
    const QString jet = jetConnection(QStringLiteral("E:\\coursework\\第9章\\可执行文件\\职工信息.mdb"));
    for (const char *command : {"select * from 职工基本信息 where 月收入 >= 1000 And 月收入< 2000",
                                "select * from 职工基本信息 where 月收入 >= 3000 And 月收入< 4000", "select * from 职工基本信息 "}) {
        const QString text = QString::fromUtf8(command);
        // The commands have no order by, so the lists match only if both providers return the rows
        // in the same order.
        EXPECT_EQ(csvRows(sqliteConnection(path), text), csvRows(jet, text)) << command;
    }
    EXPECT_EQ(csvRows(sqliteConnection(path), QStringLiteral("职工基本信息"), CommandTable).size(), 13);
}

TEST(SqliteProvider, FailuresSayWhatCouldNotBeOpenedAndNothingIsWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("staff.db"));
    writeStaffSqlite(path);
    const QString notDatabase = dir.filePath(QStringLiteral("text.db"));
    QFile text(notDatabase);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write(QByteArray("not a database at all\n").repeated(100));
    text.close();
    // Another program holding a copy for writing.
    const QString locked = dir.filePath(QStringLiteral("locked.db"));
    writeStaffSqlite(locked);
    sqlite3 *writer = nullptr;
    ASSERT_EQ(sqlite3_open(locked.toUtf8().constData(), &writer), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(writer, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    const QString all = QStringLiteral("select * from 职工基本信息");
    const QString other = dir.filePath(QStringLiteral("other.db"));
    const auto failure = [](const char *what, const QString &path, const QString &command, int number, const QString &says) {
        return Failure{what, sqliteConnection(path), command, number, {path, says}};
    };
    expectFailures(
        {
            failure("missing file", dir.filePath(QStringLiteral("none.db")), all, 3024, QStringLiteral("找不到文件")),
            failure("not a database", notDatabase, all, 3343, QStringLiteral("不可识别")),
            failure("locked by another program", locked, all, 3045, QStringLiteral("独占")),
            failure("missing table", path, QStringLiteral("select * from 职工"), 3078, QStringLiteral("找不到表“职工”")),
            failure("missing column", path, QStringLiteral("select 工资 from 职工基本信息"), 3061, QStringLiteral("找不到列“工资”")),
            failure("a command that writes", path, QStringLiteral("delete from 职工基本信息"), 3075, QStringLiteral("无法在数据库")),
            failure("attaching another file", path, QStringLiteral("attach database '%1' as other").arg(other), 3075,
                    QStringLiteral("无法在数据库")),
            failure("copying into another file", path, QStringLiteral("vacuum into '%1'").arg(other), 3075, QStringLiteral("无法在数据库")),
            // A value that would take gigabytes once shown is refused before it is made.
            failure("a value too large to show", path, QStringLiteral("select printf('%.*c', 999999999, 'x')"), 3075,
                    QStringLiteral("超过了 16 MB")),
        },
        [&](const Failure &c) {
            EXPECT_FALSE(QFile::exists(other)) << c.what;
            // The next command tries again and succeeds on a sound file.
            EXPECT_EQ(csvRows(sqliteConnection(path), all).size(), 13) << "after " << c.what;
        });
    sqlite3_exec(writer, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
    EXPECT_EQ(csvRows(sqliteConnection(locked), all).size(), 13) << "once the other program lets go";
}

// A command is one statement, and it calls only the functions a query needs: what follows would
// otherwise be dropped unseen, and a function such as fts3_tokenizer hands out the library's
// addresses.
TEST(SqliteProvider, ACommandIsOneStatementCallingOnlyQueryFunctions)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("staff.db"));
    writeStaffSqlite(path);
    struct Refused {
        const char *command;
        const char *said;  // a part of the message
    };
    for (const Refused &c : {Refused{"select 1; delete from 职工基本信息", "一条语句"},
                             Refused{"select 1; select 2", "一条语句"},
                             Refused{"select 1; garbage", "一条语句"},
                             Refused{"select hex(fts3_tokenizer('simple'))", "fts3_tokenizer"},
                             Refused{"select load_extension('libnone')", "load_extension"},
                             Refused{"select sqlite_compileoption_get(0)", "sqlite_compileoption_get"}}) {
        try {
            csvRows(sqliteConnection(path), QString::fromUtf8(c.command));
            ADD_FAILURE() << "ran: " << c.command;
        } catch (const RuntimeError &error) {
            EXPECT_EQ(error.number(), 3075) << c.command;
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.said))) << error.message().toStdString();
        }
    }
    EXPECT_EQ(csvRows(sqliteConnection(path), QStringLiteral("select 1; -- the end\n ;")), QStringList{QStringLiteral("1")});
    // A recursive query only reads.
    EXPECT_EQ(csvRows(sqliteConnection(path), QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 3) "
                                                             "SELECT x FROM c")),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(csvRows(sqliteConnection(path), QStringLiteral("select upper('a'), count(*), date('2024-01-31', '+1 day'), "
                                                             "abs(-2), round(2.5) from 职工基本信息")),
              QStringList{QStringLiteral("\"A\",13,\"2024-02-01\",2,3")});
}

// A query that would run without end stops at the command's time limit, with the time-out message.
TEST(SqliteProvider, ARunawayQueryEndsAtTheTimeLimit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("staff.db"));
    writeStaffSqlite(path);
    Command command;
    command.text = QStringLiteral("with recursive c(x) as (select 1 union all select x+1 from c) select count(*) from c");
    command.commandTimeout = 1;
    double seconds = 0;
    const QStringList rows = readRows(sqliteConnection(path), command, &seconds);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows.first().startsWith(QStringLiteral("error 3075:"))) << rows.first().toStdString();
    EXPECT_TRUE(rows.first().contains(QStringLiteral("1 秒的时间限制"))) << rows.first().toStdString();
    EXPECT_GE(seconds, 0.9);
    EXPECT_LT(seconds, 15.0);  // generous: a loaded machine is slow, a runaway never ends
    // The limit belongs to the command: the next one on the same file runs in full.
    command.text = QStringLiteral("with recursive c(x) as (select 1 union all select x+1 from c where x < 100000) select count(*) from c");
    EXPECT_EQ(readRows(sqliteConnection(path), command), QStringList{QStringLiteral("100000")});
}

// Values within the length limit that still need more memory than is left end the reading with the
// provider's error, not the program: in a child with little address space to spare, a row of
// eight values of 15 MB (30 MB each as text of the toolkit) cannot be converted.
TEST(SqliteProvider, RunningOutOfMemoryWhileReadingIsTheProvidersError)
{
#ifdef FORMS_ADDRESS_SANITIZER
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#else
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("staff.db"));
    writeStaffSqlite(path);
    QStringList columns;
    for (int i = 0; i < 8; ++i)
        columns << QStringLiteral("printf('%.*c', 15000000, 'x') as c%1").arg(i);
    const QString connection = sqliteConnection(path);
    const QString text = QStringLiteral("select ") + columns.join(QStringLiteral(", "));
    fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // What the process has mapped now, and 250 MB more.
        QFile status(QStringLiteral("/proc/self/status"));
        rlim_t size = 0;
        if (status.open(QIODevice::ReadOnly))
            for (const QByteArray &line : status.readAll().split('\n'))
                if (line.startsWith("VmSize:"))
                    size = rlim_t(line.mid(7).trimmed().split(' ').first().toULongLong()) * 1024;
        const rlimit limit{size + 250u * 1024 * 1024, size + 250u * 1024 * 1024};
        if (size == 0 || setrlimit(RLIMIT_AS, &limit) != 0)
            _exit(3);
        try {
            csvRows(connection, text);
            _exit(4);  // read it all: the limit left too much
        } catch (const RuntimeError &error) {
            std::fprintf(stderr, "%d %s\n", error.number(), error.message().toUtf8().constData());
            _exit(error.number() == 7 && error.message().contains(QStringLiteral("内存不足")) && error.message().contains(path) ? 0 : 5);
        }
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
#endif
}
