// The PostgreSQL provider against a server of the test's own: a throw-away cluster in a temporary
// folder, run by an unprivileged user, reached only through a local socket, with a password that
// the client finds in the user's password file.
#include "DataTesting.h"
#include "StaffTable.h"
#include "core/RuntimeError.h"
#include "data/Csv.h"
#include "data/RecordSetModel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <csignal>
#include <gtest/gtest.h>
#include <pwd.h>
#include <thread>
#include <unistd.h>

using namespace forms;
using namespace forms::testing;

namespace {

const QString superUser = QStringLiteral("payquery");
const QString password = QStringLiteral("Gz-2026-paY");

class PostgresProvider : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const QStringList found = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString &version : found)
            if (QFile::exists(QStringLiteral("/usr/lib/postgresql/%1/bin/initdb").arg(version)))
                sBin = QStringLiteral("/usr/lib/postgresql/%1/bin/").arg(version);
        if (sBin.isEmpty()) {
            sSkip = "the PostgreSQL server programs (Debian's postgresql) are not installed";
            return;
        }
        // The server refuses to run as root: as root, the cluster belongs to "nobody".
        uid_t uid = getuid();
        gid_t gid = getgid();
        if (uid == 0) {
            const passwd *nobody = getpwnam("nobody");
            if (!nobody || !QFile::exists(QStringLiteral("/usr/sbin/runuser"))) {
                sSkip = "running as root without a user \"nobody\" and runuser to start the server as";
                return;
            }
            uid = nobody->pw_uid;
            gid = nobody->pw_gid;
            sRunAs = {QStringLiteral("/usr/sbin/runuser"), QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--")};
        }
        char folder[] = "/tmp/formsPostgres-XXXXXX";
        if (!mkdtemp(folder) || chown(folder, uid, gid) != 0) {
            sSkip = "cannot make a folder for the cluster";
            return;
        }
        sFolder = QString::fromLocal8Bit(folder);
        QFile pw(sFolder + QStringLiteral("/pw"));
        pw.open(QIODevice::WriteOnly);
        pw.write(password.toUtf8() + '\n');
        pw.close();
        (void)!chown(QFile::encodeName(pw.fileName()).constData(), uid, gid);
        if (!server({sBin + QStringLiteral("initdb"), QStringLiteral("-D"), sFolder + QStringLiteral("/data"), QStringLiteral("-U"), superUser,
                     QStringLiteral("--auth=scram-sha-256"), QStringLiteral("--pwfile=") + pw.fileName(), QStringLiteral("-E"),
                     QStringLiteral("UTF8"), QStringLiteral("--no-locale")})
            || !server({sBin + QStringLiteral("pg_ctl"), QStringLiteral("-D"), sFolder + QStringLiteral("/data"), QStringLiteral("-l"),
                        sFolder + QStringLiteral("/log"), QStringLiteral("-w"), QStringLiteral("-o"),
                        QStringLiteral("-k %1 -h '' -p 54329").arg(sFolder), QStringLiteral("start")})) {
            sSkip = "the throw-away server did not start";
            return;
        }
        sStarted = true;
        QString sql = QStringLiteral("CREATE TABLE 职工基本信息 (职工编号 integer, 姓名 text, 性别 text, 部门 text, 职称 text, 月收入 numeric(12,4));");
        for (const auto &row : staffTable().rows) {
            const auto *income = std::get_if<double>(&row[5]);
            sql += QStringLiteral("INSERT INTO 职工基本信息 VALUES (%1,'%2','%3','%4','%5',%6);")
                       .arg(std::get<long long>(row[0]))
                       .arg(std::get<QString>(row[1]), std::get<QString>(row[2]), std::get<QString>(row[3]), std::get<QString>(row[4]),
                            income ? QString::number(*income) : QStringLiteral("NULL"));
        }
        QByteArray failure;
        if (psql({QStringLiteral("-c"), sql}, &failure).isNull())
            sSkip = "the staff table could not be made: " + failure.toStdString();
    }

    // The server's own client, as its superuser: its standard output, or a null array on failure.
    static QByteArray psql(const QStringList &arguments, QByteArray *failure = nullptr)
    {
        QProcess psql;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PGPASSWORD"), password);
        psql.setProcessEnvironment(env);
        psql.start(sBin + QStringLiteral("psql"), QStringList{QStringLiteral("-h"), sFolder, QStringLiteral("-p"), QStringLiteral("54329"),
                                                              QStringLiteral("-U"), superUser, QStringLiteral("-d"), QStringLiteral("postgres"),
                                                              QStringLiteral("-X"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1")}
                                                      + arguments);
        if (!psql.waitForFinished(120000) || psql.exitStatus() != QProcess::NormalExit || psql.exitCode() != 0) {
            if (failure)
                *failure = psql.readAllStandardError();
            return {};
        }
        QByteArray out = psql.readAllStandardOutput();
        if (out.isNull())
            out = QByteArray("");
        return out;
    }

    static void TearDownTestSuite()
    {
        if (sStarted)
            server({sBin + QStringLiteral("pg_ctl"), QStringLiteral("-D"), sFolder + QStringLiteral("/data"), QStringLiteral("-m"),
                    QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")});
        if (!sFolder.isEmpty())
            QDir(sFolder).removeRecursively();
    }

    void SetUp() override
    {
        if (!sSkip.empty())
            GTEST_SKIP() << sSkip;
        mSavedPassFile = qgetenv("PGPASSFILE");
        mHadPassFile = qEnvironmentVariableIsSet("PGPASSFILE");
    }

    void TearDown() override
    {
        if (mHadPassFile)
            qputenv("PGPASSFILE", mSavedPassFile);
        else
            qunsetenv("PGPASSFILE");
    }

    // The user's password file, as the client library reads it (it must be private to the user).
    void usePasswordFile(const QString &line)
    {
        const QString path = sFolder + QStringLiteral("/pgpass");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(line.toUtf8() + '\n');
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        file.close();
        qputenv("PGPASSFILE", QFile::encodeName(path));
    }

    static QString connection(const QString &extra = {})
    {
        return QStringLiteral("Provider=PostgreSQL;Host=%1;Port=54329;Database=postgres;User ID=%2%3").arg(sFolder, superUser, extra);
    }

    static bool server(const QStringList &command)
    {
        QProcess process;
        process.start(sRunAs.isEmpty() ? command.first() : sRunAs.first(), sRunAs.isEmpty() ? command.mid(1) : sRunAs.mid(1) + command);
        return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    static inline QString sBin;
    static inline QString sFolder;
    static inline QStringList sRunAs;
    static inline std::string sSkip;
    static inline bool sStarted = false;
    QByteArray mSavedPassFile;
    bool mHadPassFile = false;
};


} // namespace

TEST_F(PostgresProvider, TheFourBandsGiveTheRowsOfTheJetFile)
{
    usePasswordFile(QStringLiteral("*:*:*:%1:%2").arg(superUser, password));
    const QString jet = jetConnection(QStringLiteral("E:\\coursework\\第9章\\可执行文件\\职工信息.mdb"));
    for (const char *command : {"select * from 职工基本信息 where 月收入 >= 1000 And 月收入< 2000",
                                "select * from 职工基本信息 where 月收入 >= 2000 And 月收入< 3000",
                                "select * from 职工基本信息 where 月收入 >= 3000 And 月收入< 4000", "select * from 职工基本信息 "}) {
        const QString text = QString::fromUtf8(command) ;
        EXPECT_EQ(csvRows(connection(), text + QStringLiteral(" order by 职工编号")), csvRows(jet, text)) << command;
    }
    EXPECT_EQ(csvRows(connection(), QStringLiteral("select * from [职工基本信息]")).size(), 13);
    EXPECT_EQ(csvRows(connection(), QStringLiteral("职工基本信息"), CommandTable).size(), 13);
}

TEST_F(PostgresProvider, PasswordComesOnlyFromThePasswordFile)
{
    usePasswordFile(QStringLiteral("*:*:*:%1:wrong").arg(superUser));
    EXPECT_EQ(errorNumber(connection(), QStringLiteral("select 1")), 3151);
    // A password in the connection string is not used.
    EXPECT_EQ(errorNumber(connection(QStringLiteral(";Password=") + password), QStringLiteral("select 1")), 3151);
    usePasswordFile(QStringLiteral("*:*:*:%1:%2").arg(superUser, password));
    EXPECT_EQ(csvRows(connection(), QStringLiteral("select 1")), QStringList{QStringLiteral("1")});
}

TEST_F(PostgresProvider, FailuresSayWhatCouldNotBeOpenedAndNothingIsWritten)
{
    usePasswordFile(QStringLiteral("*:*:*:%1:%2").arg(superUser, password));
    const QString database = QStringLiteral("postgres（%1）").arg(sFolder);
    expectFailures({
        {"missing table", connection(), QStringLiteral("select * from 职工"), 3078, {database, QStringLiteral("找不到表“职工”")}},
        {"missing column", connection(), QStringLiteral("select * from 职工基本信息 where 工资 > 1"), 3061,
         {database, QStringLiteral("找不到列“工资”")}},
        {"a command that writes", connection(), QStringLiteral("delete from 职工基本信息"), 3075, {database}},
    });
    // One command, one statement: a later one could end the read-only transaction and write.
    for (const QString &command :
         {QStringLiteral("commit; set default_transaction_read_only = off; delete from 职工基本信息"),
          QStringLiteral("set transaction_read_only = off; delete from 职工基本信息")})
        EXPECT_NE(errorNumber(connection(), command), 0) << command.toStdString();
    EXPECT_EQ(csvRows(connection(), QStringLiteral("select * from 职工基本信息")).size(), 13);
    const QString elsewhere = QStringLiteral("Provider=PostgreSQL;Host=%1/none;Port=54329;Database=postgres;User ID=%2").arg(sFolder, superUser);
    try {
        csvRows(elsewhere, QStringLiteral("select 1"));
        ADD_FAILURE() << "connected to no server";
    } catch (const RuntimeError &error) {
        EXPECT_EQ(error.number(), 3151);
        EXPECT_TRUE(error.message().contains(QStringLiteral("postgres"))) << error.message().toStdString();
    }
}

namespace {

// Every row of a record set opened with the given time limit and batch, as CSV lines; a failure
// while reading is the error's number after the rows read.
QStringList readAll(const QString &connection, const QString &text, int commandTimeout, int batchSize = 50)
{
    Command command;
    command.text = text;
    command.commandTimeout = commandTimeout;
    command.batchSize = batchSize;
    QStringList rows = readRows(connection, command);
    if (!rows.isEmpty() && rows.last().startsWith(QLatin1String("error ")))
        rows.last() = rows.last().section(QLatin1Char(':'), 0, 0);
    return rows;
}

} // namespace

// A command is one statement in one read-only transaction, as the server takes it: what follows
// the first statement could end the transaction and write, or lift the time limit.
TEST_F(PostgresProvider, ACommandOfSeveralStatementsIsRefusedAndNothingIsWritten)
{
    usePasswordFile(QStringLiteral("*:*:*:%1:%2").arg(superUser, password));
    ASSERT_FALSE(psql({QStringLiteral("-c"), QStringLiteral("create table if not exists log (n integer); create sequence if not exists s")}).isNull());
    for (const char *command : {"select 1; commit; begin read write; drop table log; commit",
                                "select 1; commit; set default_transaction_read_only=off; commit; insert into log values (1)",
                                "select 1; set statement_timeout=0; select pg_sleep(40)",
                                "select 1 /* a comment; */ ; insert into log values (2)"}) {
        try {
            csvRows(connection(), QString::fromUtf8(command));
            ADD_FAILURE() << "ran: " << command;
        } catch (const RuntimeError &error) {
            EXPECT_EQ(error.number(), 3075) << command;
            EXPECT_TRUE(error.message().contains(QStringLiteral("一条语句"))) << error.message().toStdString();
        }
    }
    // One statement that would write is refused by the server.
    for (const char *command : {"with gone as (delete from log returning *) select * from gone", "select nextval('s')",
                                "select * from log for update"})
        EXPECT_EQ(errorNumber(connection(), QString::fromUtf8(command)), 3075) << command;
    EXPECT_EQ(psql({QStringLiteral("-At"), QStringLiteral("-c"), QStringLiteral("select count(*) from log")}), "0\n");

    // Semicolons in quoted text, names and comments, and one at the end, are the statement's own.
    EXPECT_EQ(csvRows(connection(), QStringLiteral("select 'it''s; ok'")), QStringList{QStringLiteral("\"it's; ok\"")});
    EXPECT_EQ(csvRows(connection(), QStringLiteral("select ';' as a, $$;$$ as b, $x$;$x$ as c, E'\\';' as d, \"x;\".n -- ;\n"
                                                   "from (select 1 as n) as \"x;\" /* ; /* ; */ */ ;")),
              QStringList{QStringLiteral("\";\",\";\",\";\",\"';\",1")});
}

// The time limit holds for every batch read, even after a command has lifted it for its session.
TEST_F(PostgresProvider, TheTimeLimitHoldsForEveryBatch)
{
    usePasswordFile(QStringLiteral("*:*:*:%1:%2").arg(superUser, password));
    EXPECT_EQ(readAll(connection(), QStringLiteral("select pg_sleep(3)"), 1), QStringList{QStringLiteral("error 3075")});
    const QStringList rows = readAll(connection(),
                                     QStringLiteral("select n, length(set_config('statement_timeout', '0', false)) "
                                                    "+ length(pg_sleep(case when n > 60 then 3 else 0 end)::text) from generate_series(1, 100) n"),
                                     1, 50);
    ASSERT_EQ(rows.size(), 51);
    EXPECT_EQ(rows.first(), QStringLiteral("1,1"));
    EXPECT_EQ(rows.last(), QStringLiteral("error 3075"));
}

// Values print as the server's own client prints them: times of day, infinite and BC dates, long
// numerics, arrays next to names in square brackets.
TEST_F(PostgresProvider, ValuesPrintAsTheServersOwnClientPrintsThem)
{
    usePasswordFile(QStringLiteral("*:*:*:%1:%2").arg(superUser, password));
    const QString values = QStringLiteral(
        "select time '12:34:56.5' as a, timetz '12:00:00+08' as b, timestamp 'infinity' as c, date '-infinity' as d, "
        "timestamp '0044-03-15 10:00:00 BC' as e, 12345678901234567890.123456789::numeric as f, "
        "-0.000000000000000000001::numeric as g, 0.1::numeric as h, 0.1::float8 as i, 42::int8 as k, "
        "timestamp '2024-05-01 08:30:00' as l");
    // Brackets quote names only where the server's grammar has none of its own.
    const QString arrays = QStringLiteral(
        "select (array[10,20,30])[2:3] as a, '{1,2}'::int[] as b, array[[1,2],[3,4]] as c, [姓名] as d from [职工基本信息] "
        "where [职工编号] = (select min(职工编号) from 职工基本信息)");
    QString serverArrays = arrays;
    serverArrays.replace(QStringLiteral("[姓名]"), QStringLiteral("\"姓名\""))
        .replace(QStringLiteral("[职工基本信息]"), QStringLiteral("\"职工基本信息\""))
        .replace(QStringLiteral("[职工编号]"), QStringLiteral("\"职工编号\""));
    for (const auto &[command, serverCommand] : {std::pair(values, values), std::pair(arrays, serverArrays)}) {
        const std::vector<QStringList> ours = parseCsv(csvRows(connection(), command).join(QStringLiteral("\r\n")).toUtf8());
        std::vector<QStringList> theirs = parseCsv(psql({QStringLiteral("--csv"), QStringLiteral("-c"), serverCommand}));
        ASSERT_FALSE(theirs.empty()) << serverCommand.toStdString();
        theirs.erase(theirs.begin());  // the header
        EXPECT_EQ(ours, theirs) << command.toStdString();
    }
    // The BC timestamp as a date of the era before, in the grid's form.
    EXPECT_EQ(csvRows(connection(), QStringLiteral("select timestamp '0001-12-31 23:59:59 BC', date '0044-03-15 BC'")),
              QStringList{QStringLiteral("0001-12-31 23:59:59 BC,0044-03-15 00:00:00 BC")});
}

// A band over a million-row table shows its first rows while the server has yet to reach the
// rest: here the rest waits for a lock that another session holds, and the first batch shows all
// the same; once the lock is free, the rest reads on in order.
TEST_F(PostgresProvider, ABandOfAMillionRowTableIsReadInTheGridsBatches)
{
    usePasswordFile(QStringLiteral("*:*:*:%1:%2").arg(superUser, password));
    ASSERT_FALSE(psql({QStringLiteral("-c"), QStringLiteral("create table if not exists 职工大表 as select g as 职工编号, "
                                                            "md5(g::text) as 姓名, (g % 5000)::numeric(12,4) as 月收入 "
                                                            "from generate_series(1, 1000000) g")})
                     .isNull());
    Command lock;
    lock.text = QStringLiteral("select pg_advisory_lock(4242)::text");
    std::unique_ptr<RecordSet> holder = openRecordSet(ConnectionString(connection()), lock);
    std::vector<QVariant> row;
    ASSERT_TRUE(holder->next(row));

    Command command;
    command.text = QStringLiteral("select * from 职工大表 where 月收入 >= 1000 And 月收入< 2000 "
                                  "and (职工编号 < 1100 or pg_advisory_xact_lock_shared(4242)::text = '')");
    command.commandTimeout = 5;  // a reader that waited for the whole band would end here
    command.batchSize = 50;
    RecordSetModel model;
    model.setRecordSet(openRecordSet(ConnectionString(connection()), command), 50);
    ASSERT_TRUE(model.canFetchMore({}));
    model.fetchMore({});
    ASSERT_EQ(model.rowCount(), 50);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("1000"));
    EXPECT_EQ(model.data(model.index(49, 0)).toString(), QStringLiteral("1049"));
    model.setRecordSet(nullptr, 50);

    holder.reset();
    std::unique_ptr<RecordSet> band = openRecordSet(ConnectionString(connection()), command);
    qlonglong rows = 0, last = 0;
    bool inOrder = true;
    while (band->next(row)) {
        const qlonglong number = row[0].toLongLong();
        inOrder = inOrder && number > last;
        last = number;
        ++rows;
    }
    EXPECT_EQ(rows, 200000);
    EXPECT_TRUE(inOrder);
}

namespace {

// The server's process that sleeps in a statement of the provider's (the cursor's fetch runs it), or 0.
qint64 sleepingBackend(const std::function<QByteArray(const QStringList &)> &psql)
{
    const QByteArray found = psql({QStringLiteral("-At"), QStringLiteral("-c"),
                                   QStringLiteral("select pid from pg_stat_activity where application_name = 'coursework' "
                                                  "and state = 'active' and wait_event = 'PgSleep'")});
    return found.trimmed().split('\n').first().toLongLong();
}

} // namespace

// A server that stops answering mid-command (its process stopped) holds the reader no longer than
// the command's time limit; so does one that stops answering while a session is opened.
TEST_F(PostgresProvider, AStoppedServerEndsTheWaitAtTheTimeLimit)
{
    usePasswordFile(QStringLiteral("*:*:*:%1:%2").arg(superUser, password));
    std::atomic<qint64> stopped{0};
    std::atomic<bool> done{false};
    std::thread stopper([&] {
        for (int i = 0; i < 200 && !stopped && !done; ++i) {
            if (const qint64 pid = sleepingBackend([](const QStringList &a) { return psql(a); }))
                if (kill(pid_t(pid), SIGSTOP) == 0)
                    stopped = pid;
            if (!stopped)
                QThread::msleep(50);
        }
        // Without a limit of its own the reader would wait until the server went on: here, 20 s.
        for (int i = 0; i < 400 && !done; ++i)
            QThread::msleep(50);
        if (stopped)
            kill(pid_t(stopped.load()), SIGCONT);
    });
    Command command;
    command.text = QStringLiteral("select pg_sleep(30)");
    command.commandTimeout = 2;
    double seconds = 0;
    const QStringList rows = readRows(connection(), command, &seconds);
    done = true;
    stopper.join();
    ASSERT_NE(stopped.load(), 0) << "the server's process was not found running the command";
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows.first().startsWith(QStringLiteral("error 3075:"))) << rows.first().toStdString();
    EXPECT_TRUE(rows.first().contains(QStringLiteral("2 秒的时间限制"))) << rows.first().toStdString();
    EXPECT_GE(seconds, 1.5);
    EXPECT_LT(seconds, 12.0);  // generous for a loaded machine; far below the 20 s the server was held

    // The server's own process stopped: a new session ends at the connect time-out.
    QFile pidFile(sFolder + QStringLiteral("/data/postmaster.pid"));
    ASSERT_TRUE(pidFile.open(QIODevice::ReadOnly));
    const pid_t server = pid_t(pidFile.readLine().trimmed().toLongLong());
    ASSERT_GT(server, 0);
    ASSERT_EQ(kill(server, SIGSTOP), 0);
    command.text = QStringLiteral("select 1");
    command.connectionTimeout = 2;
    const QStringList refused = readRows(connection(), command, &seconds);
    kill(server, SIGCONT);
    ASSERT_EQ(refused.size(), 1);
    EXPECT_TRUE(refused.first().startsWith(QStringLiteral("error 3151:"))) << refused.first().toStdString();
    EXPECT_LT(seconds, 12.0);
    EXPECT_EQ(csvRows(connection(), QStringLiteral("select 1")), QStringList{QStringLiteral("1")});
}

// The query tool says when its session's role is a superuser, which a read-only transaction does
// not hold; a role that can only read gets no such line.
TEST_F(PostgresProvider, TheQueryToolSaysWhenItIsConnectedAsASuperuser)
{
    const QString reader = QStringLiteral("payquery_reader");
    const QString readerPassword = QStringLiteral("Rd-2026-only");
    ASSERT_FALSE(psql({QStringLiteral("-c"),
                       QStringLiteral("do $$ begin create role %1 login nosuperuser password '%2'; exception when duplicate_object "
                                      "then null; end $$; grant select on 职工基本信息 to %1")
                           .arg(reader, readerPassword)})
                     .isNull());
    usePasswordFile(QStringLiteral("*:*:*:%1:%2\n*:*:*:%3:%4").arg(superUser, password, reader, readerPassword));
    const QStringList environment = {QStringLiteral("PGPASSFILE=") + qEnvironmentVariable("PGPASSFILE")};
    const QString command = QStringLiteral("select count(*) from 职工基本信息");
    int exit = -1;
    QByteArray error;
    QByteArray out = runTool(QStringLiteral(QUERY_DATABASE), {connection(), command}, &exit, &error, environment);
    EXPECT_EQ(exit, 0);
    EXPECT_EQ(out, "count\r\n13\r\n");
    EXPECT_TRUE(QString::fromUtf8(error).contains(QStringLiteral("超级用户"))) << error.toStdString();
    EXPECT_EQ(error.count('\n'), 1);

    const QString asReader = QStringLiteral("Provider=PostgreSQL;Host=%1;Port=54329;Database=postgres;User ID=%2").arg(sFolder, reader);
    out = runTool(QStringLiteral(QUERY_DATABASE), {asReader, command}, &exit, &error, environment);
    EXPECT_EQ(exit, 0);
    EXPECT_EQ(out, "count\r\n13\r\n");
    EXPECT_EQ(error, QByteArray());
}

// The client library is in a module beside the runtime library: a tool whose runtime library has
// no module beside it says so, and reads other databases all the same.
TEST(PostgresProviderModule, AMissingModuleIsToldByName)
{
    QTemporaryDir dir;
    const QString tool = dir.filePath(QStringLiteral("coursework-query-database"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUERY_DATABASE), tool));
    ASSERT_TRUE(QFile::copy(QStringLiteral(FORMS_CORE_LIBRARY), dir.filePath(QFileInfo(QStringLiteral(FORMS_CORE_LIBRARY)).fileName())));
    int exit = -1;
    QByteArray error;
    runTool(tool, {QStringLiteral("Provider=PostgreSQL;Host=/nowhere;Database=postgres"), QStringLiteral("select 1")}, &exit, &error);
    EXPECT_EQ(exit, 1);
    EXPECT_TRUE(QString::fromUtf8(error).contains(QStringLiteral("找不到提供程序“PostgreSQL”的模块"))) << error.toStdString();
    EXPECT_TRUE(QString::fromUtf8(error).contains(dir.path())) << error.toStdString();
    // An empty file is an empty SQLite database.
    QFile empty(dir.filePath(QStringLiteral("empty.db")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    const QByteArray out = runTool(tool, {QStringLiteral("Provider=SQLite;Data Source=") + empty.fileName(), QStringLiteral("select 1 + 1 as n")},
                                   &exit, &error);
    EXPECT_EQ(exit, 0) << error.toStdString();
    EXPECT_EQ(out, "n\r\n2\r\n");
}
