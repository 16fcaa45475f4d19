#include "LoginPassword.h"

#include "core/Settings.h"
#include "testing/FileFaults.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

TEST(LoginPassword, DigestMatchesOnlyTheExactText)
{
    const QByteArray digest = loginPassword::digestOf(QStringLiteral("Ab 密码"));
    EXPECT_TRUE(digest.startsWith("$argon2id$"));
    // The text itself is nowhere in it: its blank and its Chinese bytes cannot stand in a digest's
    // base64 by chance, as two letters of it can.
    EXPECT_FALSE(digest.contains(QStringLiteral("Ab 密码").toUtf8()));
    // Salted: the same password gives another digest each time, and both match it.
    const QByteArray again = loginPassword::digestOf(QStringLiteral("Ab 密码"));
    EXPECT_NE(digest, again);
    EXPECT_TRUE(loginPassword::matches(QStringLiteral("Ab 密码"), again));
    for (const char *other : {"ab 密码", "Ab 密码 ", " Ab 密码", "Ab密码", "Ab  密码", "", "Ab 密"})
        EXPECT_FALSE(loginPassword::matches(QString::fromUtf8(other), digest)) << other;
}

TEST(LoginPassword, NoDigestMatchesNothing)
{
    for (const char *broken : {"", "7395", "$argon2id$v=19$broken", "$argon2id$v=19$m=65536,t=2,p=1$AAAA$BBBB"}) {
        EXPECT_FALSE(loginPassword::matches(QStringLiteral("7395"), broken)) << broken;
        EXPECT_FALSE(loginPassword::matches(QString(), broken)) << broken;
    }
}

TEST(LoginPassword, DeliveredValueComesFromTheInstalledDefaults)
{
    QFile defaults(loginPassword::defaultSettingsPath());
    ASSERT_TRUE(defaults.open(QIODevice::ReadOnly));
    const QByteArray bytes = defaults.readAll();
    EXPECT_TRUE(bytes.contains("$argon2id$"));
    EXPECT_FALSE(bytes.contains("7395"));
    EXPECT_TRUE(loginPassword::isLoginPassword(QStringLiteral("7395")));
    EXPECT_FALSE(loginPassword::isLoginPassword(QStringLiteral("7396")));
}

TEST(LoginPassword, NewPasswordIsStoredAsADigestOnly)
{
    loginPassword::setLoginPassword(QStringLiteral("新的 Pass1"));
    EXPECT_TRUE(loginPassword::isLoginPassword(QStringLiteral("新的 Pass1")));
    EXPECT_FALSE(loginPassword::isLoginPassword(QStringLiteral("7395")));

    const auto settings = forms::programSettings(QStringLiteral("prjLoginQuiz"));
    QFile file(settings->fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << settings->fileName().toStdString();
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.contains("LoginPassword"));
    EXPECT_TRUE(bytes.contains("$argon2id$"));
    EXPECT_FALSE(bytes.contains("Pass1"));
    EXPECT_FALSE(bytes.contains(QStringLiteral("新的").toUtf8()));
    EXPECT_FALSE(bytes.contains("\\x65b0"));  // nor escaped, as the settings format writes such characters
    settings->remove(loginPassword::kSettingName);
}

// Runs the password tool with the given standard input; returns its exit code, and what it said.
int runTool(const QByteArray &input, const QStringList &arguments = {}, QString *saidText = nullptr)
{
    QProcess tool;
    tool.start(QStringLiteral(SET_LOGIN_PASSWORD_TOOL), arguments);
    if (!tool.waitForStarted())
        return -1;
    tool.write(input);
    tool.closeWriteChannel();
    if (!tool.waitForFinished(60000))
        return -1;
    const QByteArray password = input.trimmed();
    const QByteArray said = tool.readAllStandardOutput() + tool.readAllStandardError();
    if (!password.isEmpty()) {
        EXPECT_FALSE(said.contains(password)) << "the tool repeated the password";
    }
    if (saidText)
        *saidText = QString::fromUtf8(said);
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

TEST(LoginPassword, ToolSetsTheLineItReadsAsThePassword)
{
    ASSERT_EQ(runTool(QStringLiteral(" 新 pass \n").toUtf8()), 0);
    EXPECT_TRUE(loginPassword::isLoginPassword(QStringLiteral(" 新 pass ")));
    EXPECT_FALSE(loginPassword::isLoginPassword(QStringLiteral("新 pass")));
    EXPECT_FALSE(loginPassword::isLoginPassword(QStringLiteral("7395")));
    const QByteArray digest = loginPassword::currentDigest();

    // A line end of either kind is not part of the password.
    ASSERT_EQ(runTool("x1\r\n"), 0);
    EXPECT_TRUE(loginPassword::isLoginPassword(QStringLiteral("x1")));

    // Nothing, or an empty line, changes nothing.
    ASSERT_EQ(runTool("x2\n"), 0);
    const QByteArray x2 = loginPassword::currentDigest();
    EXPECT_EQ(runTool(""), 1);
    EXPECT_EQ(runTool("\n"), 1);
    EXPECT_EQ(loginPassword::currentDigest(), x2);
    EXPECT_NE(digest, x2);
    forms::programSettings(QStringLiteral("prjLoginQuiz"))->remove(loginPassword::kSettingName);
}

// What the tool refuses to store: a password that could never be typed back into the box.
TEST(LoginPassword, ToolRefusesWhatCannotBeTypedBack)
{
    struct Case {
        const char *what;
        QByteArray line;
    };
    const Case cases[] = {
        {"not UTF-8", "pass\xff\xfeword\n"},
        {"a sequence cut short", "x\xf0\x9f\x98y\n"},
        {"a lone continuation byte", "\x80" "abc\n"},
    };
    ASSERT_EQ(runTool("mine\n"), 0);
    const QByteArray before = loginPassword::currentDigest();
    for (const Case &c : cases) {
        QString said;
        EXPECT_EQ(runTool(c.line, {}, &said), 1) << c.what;
        EXPECT_TRUE(said.contains(QStringLiteral("UTF-8"))) << c.what << ": " << said.toStdString();
        EXPECT_EQ(loginPassword::currentDigest(), before) << c.what;
    }
    // The box holds a password of any length, so the tool takes one.
    ASSERT_EQ(runTool(QByteArray(40000, 'c') + '\n'), 0);
    EXPECT_TRUE(loginPassword::isLoginPassword(QString(40000, QLatin1Char('c'))));
    forms::programSettings(QStringLiteral("prjLoginQuiz"))->remove(loginPassword::kSettingName);
}

// The tool makes the user's own configuration folder when missing, and no other.
TEST(LoginPassword, ToolWritesDefaultsOnlyIntoAFolderThatIsThere)
{
    QTemporaryDir dir;
    const QString nested = dir.filePath(QStringLiteral("no/such/folder/defaults.conf"));
    QString said;
    EXPECT_EQ(runTool("pw\n", {QStringLiteral("--defaults"), nested}, &said), 1);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("no"))));
    EXPECT_TRUE(said.contains(dir.filePath(QStringLiteral("no/such/folder")))) << said.toStdString();

    const QString there = dir.filePath(QStringLiteral("defaults.conf"));
    ASSERT_EQ(runTool("pw\n", {QStringLiteral("--defaults"), there}), 0);
    EXPECT_TRUE(loginPassword::matches(QStringLiteral("pw"), QSettings(there, QSettings::IniFormat).value(loginPassword::kSettingName).toByteArray()));

    // The user's own folder is made as needed.
    const QString own = QFileInfo(forms::programSettingsPath(QStringLiteral("prjLoginQuiz"))).path();
    QDir(own).removeRecursively();
    ASSERT_EQ(runTool("pw2\n"), 0);
    EXPECT_TRUE(loginPassword::isLoginPassword(QStringLiteral("pw2")));
    forms::programSettings(QStringLiteral("prjLoginQuiz"))->remove(loginPassword::kSettingName);
}

// A pipe where the tool would write makes it say so and end, never wait.
TEST(LoginPassword, ToolRefusesAPipeForASettingsFile)
{
    QTemporaryDir dir;
    const QString defaults = dir.filePath(QStringLiteral("defaults.conf"));
    const QString own = forms::programSettingsPath(QStringLiteral("prjLoginQuiz"));
    QDir().mkpath(QFileInfo(own).path());
    for (const auto &[path, arguments] : {std::pair{defaults, QStringList{QStringLiteral("--defaults"), defaults}},
                                          std::pair{own, QStringList{}}}) {
        forms::testing::NamedPipe pipe(path);
        ASSERT_TRUE(pipe.isValid());
        QString said;
        EXPECT_EQ(runTool("pw\n", arguments, &said), 1) << path.toStdString();
        EXPECT_TRUE(said.contains(path)) << said.toStdString();
        EXPECT_FALSE(pipe.blockedAReader());
    }
}

bool echoing(int terminal)
{
    termios modes{};
    return tcgetattr(terminal, &modes) == 0 && (modes.c_lflag & ECHO) != 0;
}

// Starts the password tool at a terminal of its own; returns it once its prompt is up, which is
// when the echo is off.
pid_t startToolAtATerminal(int &terminal)
{
    const pid_t tool = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (tool == 0) {
        execl(SET_LOGIN_PASSWORD_TOOL, "setLoginPassword", static_cast<char *>(nullptr));
        _exit(127);
    }
    const QDeadlineTimer deadline(20000);
    while (tool > 0 && echoing(terminal) && !deadline.hasExpired())
        QThread::msleep(10);
    return tool;
}

// A terminal drops what goes beyond 4095 bytes of one line: what is left was never the password
// the user typed.
TEST(LoginPassword, ToolRefusesALineTheTerminalCut)
{
    int terminal = -1;
    const pid_t tool = startToolAtATerminal(terminal);
    ASSERT_GE(tool, 0);
    ASSERT_FALSE(echoing(terminal)) << "the tool never turned the echo off";
    const QByteArray line = QByteArray(5000, 'x') + '\n';
    ASSERT_EQ(write(terminal, line.constData(), std::size_t(line.size())), line.size());
    // What it says until it ends; a tool still waiting for more is stopped.
    QByteArray said;
    char buffer[4096];
    const QDeadlineTimer answered(20000);
    for (pollfd ready{terminal, POLLIN, 0}; !answered.hasExpired();) {
        if (poll(&ready, 1, 100) <= 0)
            continue;
        const ssize_t got = read(terminal, buffer, sizeof buffer);
        if (got <= 0)
            break;
        said.append(buffer, got);
    }
    int status = 0;
    pid_t ended = 0;
    while ((ended = waitpid(tool, &status, WNOHANG)) == 0 && !answered.hasExpired())
        QThread::msleep(10);
    if (ended == 0) {
        kill(tool, SIGKILL);
        ADD_FAILURE() << "the tool waited for more: " << said.toStdString();
        waitpid(tool, &status, 0);
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_TRUE(QString::fromUtf8(said).contains(QStringLiteral("4095"))) << said.toStdString();
    EXPECT_FALSE(said.contains("再输入一次"));
    close(terminal);
    EXPECT_TRUE(loginPassword::isLoginPassword(QStringLiteral("7395")));
}

// At a terminal the tool types the password without echo; a Ctrl+C at its prompt must give the
// terminal its echo back, or the user's shell goes on blind, and end the prompt's line, or the
// shell's prompt goes on behind it.
TEST(LoginPassword, ToolInterruptedAtItsPromptGivesTheTerminalItsEchoAndLineBack)
{
    int terminal = -1;
    const pid_t tool = startToolAtATerminal(terminal);
    ASSERT_GE(tool, 0);
    ASSERT_FALSE(echoing(terminal)) << "the tool never turned the echo off";

    const char interrupt = '\x03';
    ASSERT_EQ(write(terminal, &interrupt, 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(tool, &status, 0), tool);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
    EXPECT_TRUE(echoing(terminal));
    QByteArray shown;
    char chunk[256];
    for (ssize_t got; (got = read(terminal, chunk, sizeof chunk)) > 0;)
        shown.append(chunk, got);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("新密码：").toUtf8())) << shown.constData();
    EXPECT_TRUE(shown.endsWith('\n')) << shown.constData();
    close(terminal);
}

} // namespace
