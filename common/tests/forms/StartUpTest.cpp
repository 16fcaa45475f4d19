// Starting a program: a clear line where there is no display to show it on, and a program that
// outlives the peers it writes to.
#include "forms/hosting/Display.h"

#include <QHash>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

using namespace forms;

namespace {

// Sets environment variables for one test and gives the old values back after it.
class Environment {
public:
    void set(const char *name, const QByteArray &value)
    {
        if (!mSaved.contains(name))
            mSaved.insert(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt);
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~Environment()
    {
        for (auto it = mSaved.cbegin(); it != mSaved.cend(); ++it)
            it.value() ? qputenv(it.key().constData(), *it.value()) : qunsetenv(it.key().constData());
    }

private:
    QHash<QByteArray, std::optional<QByteArray>> mSaved;
};

TEST(MissingDisplay, NamesWhatIsMissingUnlessThePlatformNeedsNone)
{
    struct Case {
        const char *platform;
        const char *display;
        const char *wayland;
        const char *missing;  // a word of the line, or nullptr: a display is there
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "DISPLAY"},
        {"xcb", nullptr, nullptr, "DISPLAY"},
        {nullptr, "", nullptr, "DISPLAY"},
        {nullptr, ":65000", nullptr, ":65000"},  // named, but no server there
        {"xcb", ":65000", nullptr, ":65000"},
        {"wayland", nullptr, nullptr, "WAYLAND_DISPLAY"},
        {"wayland", nullptr, "wayland-0", nullptr},
        {"offscreen", nullptr, nullptr, nullptr},
        {"vnc:size=800x600", nullptr, nullptr, nullptr},
        {"minimal", nullptr, nullptr, nullptr},
    };
    for (const Case &c : cases) {
        Environment environment;
        environment.set("QT_QPA_PLATFORM", c.platform ? QByteArray(c.platform) : QByteArray());
        environment.set("DISPLAY", c.display ? QByteArray(c.display) : QByteArray());
        environment.set("WAYLAND_DISPLAY", c.wayland ? QByteArray(c.wayland) : QByteArray());
        char name[] = "prjSample";
        char *argv[] = {name, nullptr};
        const QString line = missingDisplay(1, argv);
        const std::string seen = line.toStdString();
        if (c.missing) {
            EXPECT_TRUE(line.contains(QLatin1String(c.missing))) << c.platform << " " << c.display << ": " << seen;
            EXPECT_FALSE(line.contains(QLatin1Char('\n'))) << seen;
        } else {
            EXPECT_TRUE(line.isEmpty()) << c.platform << ": " << seen;
        }
    }
    // The toolkit's -platform argument counts as the environment does.
    Environment environment;
    environment.set("QT_QPA_PLATFORM", QByteArray());
    environment.set("DISPLAY", QByteArray());
    char name[] = "prjSample", option[] = "-platform", offscreen[] = "offscreen";
    char *argv[] = {name, option, offscreen, nullptr};
    EXPECT_TRUE(missingDisplay(3, argv).isEmpty());
}

// A socket or pipe whose reader has gone: the write fails with EPIPE, and the program (here the
// test's own runtime, set up as every program's) goes on, where the default SIGPIPE would end it.
TEST(StartUp, AWriteToAPeerThatHasGoneFailsAndTheProgramGoesOn)
{
    struct Case {
        const char *what;
        bool socket;
    };
    for (const Case c : {Case{"a socket", true}, Case{"a pipe", false}}) {
        int ends[2] = {-1, -1};
        ASSERT_EQ(c.socket ? socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) : pipe2(ends, O_CLOEXEC), 0);
        const int reader = c.socket ? ends[1] : ends[0], writer = c.socket ? ends[0] : ends[1];
        close(reader);
        errno = 0;
        const ssize_t written = write(writer, "x", 1);
        const int error = errno;
        close(writer);
        EXPECT_EQ(written, -1) << c.what;
        EXPECT_EQ(error, EPIPE) << c.what;
    }
}

} // namespace
