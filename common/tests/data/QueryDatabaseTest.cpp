// queryDatabase prints a record set as RFC 4180 CSV, and fails with one line on standard error.
#include "DataTesting.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace forms::testing;

// Runs the query tool as a separate process and judges it by its exit code, standard output and
// standard error. The first two tests go through runTool, one with a Jet file written for the
// occasion, the other with connections that cannot be opened. The last starts QProcess itself,
// because it has to lower the memory limit of the child before the tool begins.
TEST(QueryDatabase, PrintsTheRecordSetAsCsv)
{
    using jet::Type;
    // The second column name holds a comma and quotes, so the header line needs quoting and
    // doubled quotes just as values do.
    jet::Table table{QStringLiteral("t"),
                     {{QStringLiteral("n"), Type::Long},
                      {QStringLiteral("名称, \"引\""), Type::Text, 60},
                      {QStringLiteral("yes"), Type::Boolean},
                      {QStringLiteral("when"), Type::DateTime},
                      {QStringLiteral("money"), Type::Currency},
                      {QStringLiteral("bytes"), Type::Binary, 8}},
                     {}};
    // The length 2 is given because the bytes begin with a zero, which would otherwise end the
    // array at once; they print as 00AB.
    table.rows.push_back({7LL, QStringLiteral("a,\"b\"\r\nc"), 1LL, jet::days(2026, 12, 21, 12, 30, 5), 1234.5,
                          QByteArray("\x00\xab", 2)});
    // Nulls print as empty fields, while the false Boolean still prints 0. The last null leaves a
    // comma before the line end.
    table.rows.push_back({{}, {}, 0LL, {}, 0.0001, {}});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.mdb"));
    writeJetFile(path, {table});
    // Starts at -1 so that an exit code left unset cannot pass for success.
    int exit = -1;
    QByteArray error;
    const QByteArray out = runTool(QStringLiteral(QUERY_DATABASE), {jetConnection(path), QStringLiteral("select * from [t]")},
                                   &exit, &error);
    EXPECT_EQ(exit, 0);
    EXPECT_EQ(error, QByteArray());
    EXPECT_EQ(QString::fromUtf8(out), QStringLiteral("n,\"名称, \"\"引\"\"\",yes,when,money,bytes\r\n"
                                                     "7,\"a,\"\"b\"\"\r\nc\",1,2026-12-21 12:30:05,1234.5,00AB\r\n"
                                                     ",,0,,0.0001,\r\n"));
}

TEST(QueryDatabase, FailureExitsNonZeroWithOneLineOnStandardError)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("none.mdb"));
    int exit = 0;
    QByteArray error;
    const QByteArray out = runTool(QStringLiteral(QUERY_DATABASE), {jetConnection(missing), QStringLiteral("select 1")}, &exit, &error);
    EXPECT_NE(exit, 0);
    EXPECT_EQ(out, QByteArray());
    // One newline in all, and that at the very end, means exactly one complete line.
    EXPECT_EQ(error.count('\n'), 1);
    EXPECT_TRUE(error.endsWith('\n'));
    EXPECT_TRUE(QString::fromUtf8(error).contains(missing)) << error.toStdString();

    runTool(QStringLiteral(QUERY_DATABASE), {QStringLiteral("Provider=Nobody"), QStringLiteral("select 1")}, &exit, &error);
    EXPECT_NE(exit, 0);
    EXPECT_EQ(QString::fromUtf8(error), QStringLiteral("找不到提供程序“Nobody”，它可能未正确安装。\n"));
}

// A row whose values fit SQLite's length limit can still need more memory than the tool has left:
// under an 800 MB address-space limit, twenty values of 15 MB end the tool with one line, not an abort.
TEST(QueryDatabase, RunningOutOfMemoryIsOneLineNotAnAbort)
{
#ifdef FORMS_ADDRESS_SANITIZER
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#else
    QTemporaryDir dir;
    QFile empty(dir.filePath(QStringLiteral("empty.db")));  // an empty file is an empty SQLite database
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    QStringList columns;
    // Twenty values make 300 million bytes, or 600 million as UTF-16, against a limit of
    // 838,860,800. The call to arg fills in only %1, so %.*c reaches SQLite unchanged.
    for (int i = 0; i < 20; ++i)
        columns << QStringLiteral("printf('%.*c', 15000000, 'x') as c%1").arg(i);
    QProcess tool;
    // Runs in the child between fork and exec: the limit carries over into the tool and leaves the
    // test process alone.
    tool.setChildProcessModifier([] {
        const rlimit limit{800u * 1024 * 1024, 800u * 1024 * 1024};
        setrlimit(RLIMIT_AS, &limit);
    });
    tool.start(QStringLiteral(QUERY_DATABASE), {QStringLiteral("Provider=SQLite;Data Source=") + empty.fileName(),
                                                QStringLiteral("select ") + columns.join(QStringLiteral(", "))});
    ASSERT_TRUE(tool.waitForFinished(60000));
    const QByteArray error = tool.readAllStandardError();
    // Checked before the exit code, which means nothing after a crash such as an abort.
    ASSERT_EQ(tool.exitStatus(), QProcess::NormalExit) << error.toStdString();
    EXPECT_EQ(tool.exitCode(), 1);
    EXPECT_EQ(error.count('\n'), 1) << error.toStdString();
    EXPECT_TRUE(QString::fromUtf8(error).contains(QStringLiteral("内存不足"))) << error.toStdString();
#endif
}
