// The SQLite provider: a staff table kept in a SQLite file answers the same commands.
#include "DataTesting.h"
#include "StaffTable.h"
#include "core/RuntimeError.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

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
    // 2200 bytes, longer than SQLite's 100-byte file header, so the file is judged by its content
    // and not by being too short.
    text.write(QByteArray("not a database at all\n").repeated(100));
    text.close();
    // Another program holding a copy for writing.
    const QString locked = dir.filePath(QStringLiteral("locked.db"));
    writeStaffSqlite(locked);
    sqlite3 *writer = nullptr;
    ASSERT_EQ(sqlite3_open(locked.toUtf8().constData(), &writer), SQLITE_OK);
    // BEGIN EXCLUSIVE takes the lock at once instead of at the first write, and it is held through
    // all the cases below.
    ASSERT_EQ(sqlite3_exec(writer, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    const QString all = QStringLiteral("select * from 职工基本信息");
    const QString other = dir.filePath(QStringLiteral("other.db"));
    // Each case gives the file to open, the command, and the error number and part of the message
    // it must bring. The last three share 3075, and two of them aim at the file other, which must
    // not come into being.
    struct Case {
        const char *what;
        QString path;
        QString command;
        int number;
        QString says;
    } cases[] = {
        {"missing file", dir.filePath(QStringLiteral("none.db")), all, 3024, QStringLiteral("找不到文件")},
        {"not a database", notDatabase, all, 3343, QStringLiteral("不可识别")},
        {"locked by another program", locked, all, 3045, QStringLiteral("独占")},
        {"missing table", path, QStringLiteral("select * from 职工"), 3078, QStringLiteral("找不到表“职工”")},
        {"missing column", path, QStringLiteral("select 工资 from 职工基本信息"), 3061, QStringLiteral("找不到列“工资”")},
        {"a command that writes", path, QStringLiteral("delete from 职工基本信息"), 3075, QStringLiteral("无法在数据库")},
        {"attaching another file", path, QStringLiteral("attach database '%1' as other").arg(other), 3075,
         QStringLiteral("无法在数据库")},
        {"copying into another file", path, QStringLiteral("vacuum into '%1'").arg(other), 3075, QStringLiteral("无法在数据库")},
    };
    for (const Case &c : cases) {
        try {
            csvRows(sqliteConnection(c.path), c.command);
            ADD_FAILURE() << c.what << ": ran";
        } catch (const RuntimeError &error) {
            EXPECT_EQ(error.number(), c.number) << c.what;
            EXPECT_TRUE(error.message().contains(c.path)) << c.what << ": " << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(c.says)) << c.what << ": " << error.message().toStdString();
        }
        EXPECT_FALSE(QFile::exists(other)) << c.what;
        // The next command tries again and succeeds on a sound file.
        EXPECT_EQ(csvRows(sqliteConnection(path), all).size(), 13) << "after " << c.what;
    }
    // In exclusive locking mode COMMIT ends the transaction but keeps the file lock; closing the
    // connection is what lets the reader below in.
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
            // All these refusals carry the same number, so the message is what tells a second
            // statement from a forbidden function. The tail "garbage" gets the one-statement
            // message too, although it is not valid SQL.
            EXPECT_EQ(error.number(), 3075) << c.command;
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.said))) << error.message().toStdString();
        }
    }
    // A comment, blanks and a further semicolon after the first statement do not make a second
    // one, so this runs.
    EXPECT_EQ(csvRows(sqliteConnection(path), QStringLiteral("select 1; -- the end\n ;")), QStringList{QStringLiteral("1")});
    // January 31 plus one day gives 2024-02-01, and 2.5 rounds away from zero to 3. SQLite's
    // date() returns text, which is why the date is quoted like the letter A while the numbers
    // stand bare.
    EXPECT_EQ(csvRows(sqliteConnection(path), QStringLiteral("select upper('a'), count(*), date('2024-01-31', '+1 day'), "
                                                             "abs(-2), round(2.5) from 职工基本信息")),
              QStringList{QStringLiteral("\"A\",13,\"2024-02-01\",2,3")});
}
