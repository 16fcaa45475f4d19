// Starting a program: one copy for each user and display, and a clear line where there is no
// display to show it on.
#include "forms/Display.h"
#include "forms/SingleInstance.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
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

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        environment.set("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        environment.set("QT_QPA_PLATFORM", "xcb");
        environment.set("DISPLAY", ":7");
    }
    QTemporaryDir runtime;
    Environment environment;
};

TEST_F(SingleInstanceTest, SecondCopyOnTheSameDisplayAsksTheFirstToComeForward)
{
    SingleInstance first(QStringLiteral("prjSample"));
    ASSERT_TRUE(first.isFirst());
    EXPECT_TRUE(QFile::exists(first.socketPath()));
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);
    {
        SingleInstance second(QStringLiteral("prjSample"));
        EXPECT_FALSE(second.isFirst());
    }
    EXPECT_TRUE(raised.wait(5000));
    EXPECT_EQ(raised.count(), 1);
    // A second copy that gave way leaves the first one's socket alone.
    EXPECT_TRUE(QFile::exists(first.socketPath()));

    // Another program, or the same one on another display, runs beside it.
    EXPECT_TRUE(SingleInstance(QStringLiteral("prjOther")).isFirst());
    environment.set("DISPLAY", ":8");
    EXPECT_TRUE(SingleInstance(QStringLiteral("prjSample")).isFirst());
}

TEST_F(SingleInstanceTest, CopyThatEndedOrWasKilledLeavesTheWayFree)
{
    QString path;
    {
        SingleInstance ended(QStringLiteral("prjSample"));
        ASSERT_TRUE(ended.isFirst());
        path = ended.socketPath();
    }
    EXPECT_FALSE(QFile::exists(path));

    // A killed copy leaves its socket behind, bound and listened to by nobody.
    const int left = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = QFile::encodeName(path);
    std::memcpy(address.sun_path, bytes.constData(), std::size_t(bytes.size()));
    ASSERT_EQ(bind(left, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    close(left);
    ASSERT_TRUE(QFile::exists(path));
    SingleInstance next(QStringLiteral("prjSample"));
    EXPECT_TRUE(next.isFirst());
}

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

} // namespace
