// setLoginPassword: sets the password of the login quiz. It reads the new password from standard
// input (twice, without echo, at a terminal) and stores only its salted digest in the program's
// settings in the user's configuration.
// setLoginPassword --defaults FILE: writes the digest into the settings file FILE instead (the
// default settings installed with the program are made this way).
#include "LoginPassword.h"

#include "core/RuntimeError.h"

#include <QSettings>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

// The terminal's modes while the echo is off, so that a signal that ends the tool gives them back.
termios gSavedModes{};
volatile std::sig_atomic_t gEchoOff = 0;

void restoreTerminalAndEnd(int signal)
{
    if (gEchoOff)
        tcsetattr(STDIN_FILENO, TCSANOW, &gSavedModes);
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

} // namespace

int main(int argc, char **argv)
{
    const bool toDefaults = argc == 3 && std::string(argv[1]) == "--defaults";
    if (argc != 1 && !toDefaults) {
        std::fprintf(stderr, "用法：setLoginPassword [--defaults 设置文件] < 密码\n");
        return 2;
    }
    std::string password;
    if (!readPassword("新密码：", password)) {
        std::fprintf(stderr, "没有输入密码。\n");
        return 1;
    }
    if (isatty(STDIN_FILENO)) {
        std::string again;
        if (!readPassword("再输入一次：", again) || again != password) {
            std::fprintf(stderr, "两次输入的密码不同，密码未改变。\n");
            return 1;
        }
    }
    if (password.empty()) {
        std::fprintf(stderr, "密码不能为空，密码未改变。\n");
        return 1;
    }
    const QString text = QString::fromUtf8(password);
    std::fill(password.begin(), password.end(), '\0');
    try {
        if (toDefaults) {
            QSettings defaults(QString::fromLocal8Bit(argv[2]), QSettings::IniFormat);
            defaults.setValue(loginPassword::kSettingName, QString::fromLatin1(loginPassword::digestOf(text)));
            defaults.sync();
            if (defaults.status() != QSettings::NoError) {
                std::fprintf(stderr, "无法写入 %s\n", argv[2]);
                return 1;
            }
        } else {
            loginPassword::setLoginPassword(text);
        }
    } catch (const forms::RuntimeError &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    std::fprintf(stderr, "密码已设置。\n");
    return 0;
}
