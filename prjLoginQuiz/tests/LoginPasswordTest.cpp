#include "LoginPassword.h"

#include "core/Settings.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

TEST(LoginPassword, DigestMatchesOnlyTheExactText)
{
    const QByteArray digest = loginPassword::digestOf(QStringLiteral("Ab 密码"));
    EXPECT_TRUE(digest.startsWith("$argon2id$"));
    EXPECT_FALSE(digest.contains("Ab"));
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

// Runs the password tool with the given standard input; returns its exit code.
int runTool(const QByteArray &input)
{
    QProcess tool;
    tool.start(QStringLiteral(SET_LOGIN_PASSWORD_TOOL), {});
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

// At a terminal the tool types the password without echo; a Ctrl+C at its prompt must give the
// terminal its echo back, or the user's shell goes on blind.
TEST(LoginPassword, ToolInterruptedAtItsPromptGivesTheTerminalItsEchoBack)
{
    int terminal = -1;
    const pid_t tool = forkpty(&terminal, nullptr, nullptr, nullptr);
    ASSERT_GE(tool, 0);
    if (tool == 0) {
        execl(SET_LOGIN_PASSWORD_TOOL, "setLoginPassword", static_cast<char *>(nullptr));
        _exit(127);
    }
    auto echoing = [terminal] {
        termios modes{};
        return tcgetattr(terminal, &modes) == 0 && (modes.c_lflag & ECHO) != 0;
    };
    // The prompt is up once the echo is off.
    const QDeadlineTimer deadline(20000);
    while (echoing() && !deadline.hasExpired())
        QThread::msleep(10);
    ASSERT_FALSE(echoing()) << "the tool never turned the echo off";

    const char interrupt = '\x03';
    ASSERT_EQ(write(terminal, &interrupt, 1), 1);
    int status = 0;
    ASSERT_EQ(waitpid(tool, &status, 0), tool);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
    EXPECT_TRUE(echoing());
    close(terminal);
}

} // namespace
