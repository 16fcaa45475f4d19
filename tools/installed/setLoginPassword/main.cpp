// setLoginPassword: sets the password of the login quiz. It reads the new password from standard
// input (twice, without echo, at a terminal) and stores only its salted digest in the program's
// settings in the user's configuration.
// setLoginPassword --defaults FILE: writes the digest into the settings file FILE instead (the
// default settings installed with the program are made this way).
#include "LoginPassword.h"

#include "core/RuntimeError.h"
#include "core/Settings.h"

#include <QDir>
#include <QFileInfo>
#include "core/CommandLine.h"

#include <QSettings>
#include <QStringDecoder>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

// The terminal's modes while the echo is off, so that a signal that ends the tool gives them back.
termios gSavedModes{};
volatile std::sig_atomic_t gEchoOff = 0;

void restoreTerminalAndEnd(int signal)
{
    if (gEchoOff) {
        tcsetattr(STDIN_FILENO, TCSANOW, &gSavedModes);
        // The typed line was never echoed: end the prompt's line, so the shell's prompt starts afresh.
        [[maybe_unused]] const ssize_t ended = write(STDERR_FILENO, "\n", 1);
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// One line of standard input, without its line end; at a terminal the typing is not echoed.
bool readPassword(const char *prompt, std::string &line)
{
    const bool terminal = isatty(STDIN_FILENO);
    termios saved{};
    if (terminal) {
        std::fprintf(stderr, "%s", prompt);
        std::fflush(stderr);
        tcgetattr(STDIN_FILENO, &saved);
        gSavedModes = saved;
        gEchoOff = 1;
        for (int signal : {SIGINT, SIGQUIT, SIGTERM, SIGHUP})
            std::signal(signal, restoreTerminalAndEnd);
        termios silent = saved;
        silent.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &silent);
    }
    const bool read = bool(std::getline(std::cin, line));
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        gEchoOff = 0;
        std::fprintf(stderr, "\n");
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return read;
}

// A terminal hands over at most this many bytes of one line and drops the rest unseen.
constexpr std::size_t kTerminalLineBytes = 4095;

// Why a line cannot be a password that the user can type back into the box, or nothing.
std::optional<std::string> refusal(const std::string &line, bool terminal, QString &text)
{
    if (terminal && line.size() >= kTerminalLineBytes)
        return "这一行太长：终端一行最多读入 4095 个字节，多出的部分会被截去。密码未改变。";
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    text = utf8.decode(QByteArrayView(line.data(), qsizetype(line.size())));
    if (utf8.hasError())
        return "密码不是有效的 UTF-8 文本。密码未改变。";
    if (text.isEmpty())
        return "密码不能为空，密码未改变。";
    return std::nullopt;
}

} // namespace

int main(int argc, char **argv)
{
    forms::CommandLine commandLine(QStringLiteral("coursework-set-login-password"),
                                   QStringLiteral("设置“密码”程序（prjLoginQuiz）的登录密码：从终端读两次，或从标准输入读一行，"
                                                  "只把加盐的摘要写进用户的设置文件。"));
    QCommandLineOption defaults(QStringLiteral("defaults"), QStringLiteral("把摘要写进这个设置文件，而不是用户的设置。"),
                                QStringLiteral("设置文件"));
    commandLine.addOption(defaults);
    commandLine.process(argc, argv);
    const bool toDefaults = commandLine.isSet(defaults.names().first());
    const QString defaultsPath = commandLine.value(defaults.names().first());
    std::string password;
    if (!readPassword("新密码：", password)) {
        std::fprintf(stderr, "没有输入密码。\n");
        return 1;
    }
    QString text;
    if (const auto refused = refusal(password, isatty(STDIN_FILENO), text)) {
        std::fprintf(stderr, "%s\n", refused->c_str());
        return 1;
    }
    if (isatty(STDIN_FILENO)) {
        std::string again;
        if (!readPassword("再输入一次：", again) || again != password) {
            std::fprintf(stderr, "两次输入的密码不同，密码未改变。\n");
            return 1;
        }
    }
    std::fill(password.begin(), password.end(), '\0');
    try {
        if (toDefaults) {
            // Only the user's own configuration folder is made when missing, never another.
            const QString &path = defaultsPath;
            if (!QFileInfo(QFileInfo(path).absolutePath()).isDir()) {
                std::fprintf(stderr, "文件夹“%s”不存在，密码未改变。\n",
                             qPrintable(QDir::toNativeSeparators(QFileInfo(path).absolutePath())));
                return 1;
            }
            const auto defaults = forms::writableSettings(path);
            defaults->setValue(loginPassword::kSettingName, QString::fromLatin1(loginPassword::digestOf(text)));
            defaults->sync();
            if (defaults->status() != QSettings::NoError) {
                std::fprintf(stderr, "无法写入 %s\n", qPrintable(path));
                return 1;
            }
        } else {
            loginPassword::setLoginPassword(text);
        }
    } catch (const forms::RuntimeError &error) {
        // Say where it could not write (a configuration folder that cannot be made or written),
        // unless the error says so already.
        const QString settings = toDefaults ? defaultsPath : forms::programSettingsPath(QStringLiteral("prjLoginQuiz"));
        const QString message = QString::fromUtf8(error.what());
        if (message.contains(settings))
            std::fprintf(stderr, "%s\n", qPrintable(message));
        else
            std::fprintf(stderr, "密码未改变：无法写入 %s（%s）\n", qPrintable(settings), qPrintable(message));
        return 1;
    }
    std::fprintf(stderr, "密码已设置。\n");
    return 0;
}
