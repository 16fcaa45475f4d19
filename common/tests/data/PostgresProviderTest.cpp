// The PostgreSQL provider against a server of the test's own: a throw-away cluster in a temporary
// folder, run by an unprivileged user, reached only through a local socket, with a password that
// the client finds in the user's password file.
#include "DataTesting.h"
#include "StaffTable.h"
#include "core/RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <pwd.h>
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
        (void)chown(QFile::encodeName(pw.fileName()).constData(), uid, gid);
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
        QProcess psql;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PGPASSWORD"), password);
        psql.setProcessEnvironment(env);
        psql.start(sBin + QStringLiteral("psql"), {QStringLiteral("-h"), sFolder, QStringLiteral("-p"), QStringLiteral("54329"), QStringLiteral("-U"),
                                                  superUser, QStringLiteral("-d"), QStringLiteral("postgres"), QStringLiteral("-v"),
                                                  QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-c"), sql});
        if (!psql.waitForFinished(30000) || psql.exitCode() != 0)
            sSkip = "the staff table could not be made: " + psql.readAllStandardError().toStdString();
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
    EXPECT_EQ(errorNumber(connection(), QStringLiteral("select * from 职工")), 3078);
    EXPECT_EQ(errorNumber(connection(), QStringLiteral("select * from 职工基本信息 where 工资 > 1")), 3061);
    EXPECT_EQ(errorNumber(connection(), QStringLiteral("delete from 职工基本信息")), 3075);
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
