// Starting a program: one copy for each user and display, and a clear line where there is no
// display to show it on.
#include "forms/hosting/Display.h"
#include "forms/SingleInstance.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QDir>
#include <future>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <thread>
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

// On Wayland a window comes to the front only with the token the desktop gave the start that
// asked: the second start hands its own over, and only a token's characters pass.
TEST_F(SingleInstanceTest, SecondStartHandsOverItsActivationToken)
{
    SingleInstance first(QStringLiteral("prjSample"));
    ASSERT_TRUE(first.isFirst());
    QSignalSpy raised(&first, &SingleInstance::raiseRequested);
    const std::pair<QByteArray, QString> cases[] = {
        {"weston-7f3a_91:x", QStringLiteral("weston-7f3a_91:x")},
        {QByteArray(), QString()},
        {"two words", QString()},
        {QByteArray(1025, 'a'), QString()},
    };
    for (const auto &[token, handedOver] : cases) {
        environment.set("XDG_ACTIVATION_TOKEN", token);
        EXPECT_FALSE(SingleInstance(QStringLiteral("prjSample")).isFirst());
        ASSERT_TRUE(raised.wait(5000)) << token.left(20).constData();
        EXPECT_EQ(raised.takeFirst().at(0).toString(), handedOver) << token.left(20).constData();
    }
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

// A socket that is bound and listened on, and never answered: what a stopped first copy leaves.
int plantListener(const QString &path)
{
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = QFile::encodeName(path);
    std::memcpy(address.sun_path, bytes.constData(), std::size_t(bytes.size()));
    if (bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || listen(listener, 1) != 0) {
        close(listener);
        return -1;
    }
    return listener;
}

// A start that has not come back within a generous bound is reported instead of hanging the run.
std::optional<bool> startsFirst(const QString &program)
{
    auto answer = std::make_shared<std::promise<bool>>();
    std::future<bool> first = answer->get_future();
    std::thread([answer, program] {
        bool first = false;
        {
            const SingleInstance start(program);
            first = start.isFirst();
        }  // ended before the answer, as a program that ends
        answer->set_value(first);
    }).detach();
    if (first.wait_for(std::chrono::seconds(30)) != std::future_status::ready)
        return std::nullopt;
    return first.get();
}

// A first copy that is stopped never answers: later starts do not block, and the first of them
// runs as the new first copy, which the next ones find.
TEST_F(SingleInstanceTest, AFirstCopyThatDoesNotAnswerIsTakenOver)
{
    const QString path = runtime.filePath(QStringLiteral("coursework-prjSample-_7.socket"));
    const int stopped = plantListener(path);
    ASSERT_GE(stopped, 0);
    for (int start = 0; start < 3; ++start)
        EXPECT_EQ(startsFirst(QStringLiteral("prjSample")), std::optional(true)) << "start " << start;
    {
        SingleInstance running(QStringLiteral("prjSample"));
        ASSERT_TRUE(running.isFirst());
        EXPECT_EQ(running.socketPath(), path);
        EXPECT_EQ(startsFirst(QStringLiteral("prjSample")), std::optional(false));
    }
    close(stopped);
}

// Without a runtime folder of the session, the folder in the temporary folder is used only where
// it is the user's own folder, closed to others (and made so where it is new): anyone could plant
// an answering socket in another.
TEST(SingleInstanceFolder, OnlyAFolderOfTheUsersAloneHoldsTheSocket)
{
    QTemporaryDir temporary;
    Environment environment;
    environment.set("XDG_RUNTIME_DIR", QByteArray());
    environment.set("TMPDIR", QFile::encodeName(temporary.path()));
    environment.set("QT_QPA_PLATFORM", "xcb");
    environment.set("DISPLAY", ":7");
    const QString folder = temporary.filePath(QStringLiteral("coursework-%1").arg(getuid()));
    const QByteArray folderName = QFile::encodeName(folder);
    const mode_t mask = umask(0277);  // the folder is made usable whatever the umask
    {
        SingleInstance made(QStringLiteral("prjSample"));
        EXPECT_TRUE(made.isFirst());
        EXPECT_EQ(made.socketPath(), folder + QStringLiteral("/coursework-prjSample-_7.socket"));
        struct stat status {};
        ASSERT_EQ(lstat(folderName.constData(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0700u);
    }
    umask(mask);

    // A folder open to everyone, with a socket answering there: the program runs on its own.
    ASSERT_EQ(chmod(folderName.constData(), 0777), 0);
    const int planted = plantListener(folder + QStringLiteral("/coursework-prjSample-_7.socket"));
    ASSERT_GE(planted, 0);
    std::thread answering([planted] {
        const int peer = accept(planted, nullptr, nullptr);
        if (peer >= 0) {
            (void)!write(peer, "r", 1);
            close(peer);
        }
    });
    {
        SingleInstance open(QStringLiteral("prjSample"));
        EXPECT_TRUE(open.isFirst());
        EXPECT_TRUE(open.socketPath().isEmpty());
    }
    shutdown(planted, SHUT_RDWR);
    answering.join();
    close(planted);

    // A link in its place, even to a private folder.
    QTemporaryDir target;
    ASSERT_TRUE(QDir(folder).removeRecursively());
    ASSERT_EQ(symlink(QFile::encodeName(target.path()).constData(), folderName.constData()), 0);
    EXPECT_TRUE(SingleInstance(QStringLiteral("prjSample")).socketPath().isEmpty());
    ASSERT_EQ(unlink(folderName.constData()), 0);

    // The session's runtime folder counts only as the user's alone too.
    QTemporaryDir session;
    ASSERT_EQ(chmod(QFile::encodeName(session.path()).constData(), 0755), 0);
    environment.set("XDG_RUNTIME_DIR", QFile::encodeName(session.path()));
    EXPECT_TRUE(SingleInstance(QStringLiteral("prjSample")).socketPath().startsWith(folder + QLatin1Char('/')));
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
