#include "forms/SingleInstance.h"

#include "forms/hosting/Application.h"
#include "forms/hosting/Form.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QDeadlineTimer>
#include <QWidget>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace forms {

namespace {

// A folder the user alone can use: theirs, a folder and not a link, closed to everyone else.
bool isPrivateFolder(const QString &path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode)
           && status.st_uid == ::getuid() && (status.st_mode & 07777) == 0700;
}

// The runtime folder of the user's session (XDG), else a folder of the user's own in the
// temporary folder; empty when neither is the user's alone, since another user could plant a
// socket there that answers for every program.
QString runtimeFolder()
{
    const QString session = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!session.isEmpty() && isPrivateFolder(session))
        return session;
    const QString own = QDir::tempPath() + QStringLiteral("/coursework-%1").arg(::getuid());
    const QByteArray path = QFile::encodeName(own);
    if (::mkdir(path.constData(), 0700) == 0)
        ::chmod(path.constData(), 0700);  // whatever the umask left
    return isPrivateFolder(own) ? own : QString();
}

// The display the program shows on: two displays may each have a copy of their own.
QString displayName()
{
    QString display = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (display.isEmpty() || display.startsWith(QLatin1String("xcb")))
        display = qEnvironmentVariable("DISPLAY", qEnvironmentVariable("WAYLAND_DISPLAY"));
    for (QChar &c : display)
        if (!c.isLetterOrNumber() && c != QLatin1Char('.') && c != QLatin1Char('-'))
            c = QLatin1Char('_');
    return display;
}

bool addressOf(const QString &path, sockaddr_un &address)
{
    const QByteArray bytes = QFile::encodeName(path);
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (bytes.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, bytes.constData(), std::size_t(bytes.size()));
    return true;
}

int newSocket() { return socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0); }

// What a running copy's answer byte says: "I have come to the front".
constexpr char kRaised = 'r';

enum class Answer { Raised, NoOneListens, NoAnswer };

// A start hands the running copy the activation token its desktop gave it, on one line: on
// Wayland a window may come to the front only with such a token. No token is an empty line.
constexpr qsizetype kLongestToken = 1024;
constexpr int kTokenWaitMs = 200;

QByteArray ownActivationToken()
{
    const QByteArray token = qgetenv("XDG_ACTIVATION_TOKEN");
    return token.size() <= kLongestToken ? token : QByteArray();
}

// The token line of a start that has connected: what arrives within a short wait, up to its line
// end. A token is printable ASCII; anything else is no token.
QString readActivationToken(int peer)
{
    QByteArray line;
    QDeadlineTimer deadline(kTokenWaitMs);
    while (line.size() <= kLongestToken && !line.endsWith('\n')) {
        pollfd wanted{peer, POLLIN, 0};
        if (::poll(&wanted, 1, int(deadline.remainingTime())) <= 0)
            break;
        char chunk[256];
        const ssize_t got = ::read(peer, chunk, sizeof chunk);
        if (got <= 0)
            break;
        line.append(chunk, got);
    }
    if (!line.endsWith('\n'))
        return {};
    line.chop(1);
    for (const char c : line)
        if (c <= ' ' || c > '~')
            return {};
    return QString::fromLatin1(line);
}

// Asks the copy listening at the address to come to the front. Each step waits at most until the
// deadline: a copy that is stopped never accepts, so its queue fills and a blocking connect would
// wait for ever.
Answer askRunningCopy(const sockaddr_un &address)
{
    const int peer = newSocket();
    if (peer < 0)
        return Answer::NoAnswer;
    QDeadlineTimer deadline(SingleInstance::kAnswerTimeout);
    auto waitFor = [&](short events) {
        pollfd wanted{peer, events, 0};
        int ready;
        do
            ready = ::poll(&wanted, 1, int(deadline.remainingTime()));
        while (ready < 0 && errno == EINTR);
        return ready > 0;
    };
    Answer answer = Answer::NoAnswer;
    if (::connect(peer, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        if (errno == ECONNREFUSED || errno == ENOENT) {
            ::close(peer);
            return Answer::NoOneListens;
        }
        // A full queue (EAGAIN) is a copy that does not accept: it is not waited for.
        int error = errno;
        socklen_t length = sizeof error;
        if (error != EINPROGRESS || !waitFor(POLLOUT) || ::getsockopt(peer, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
            ::close(peer);
            return error == ECONNREFUSED ? Answer::NoOneListens : Answer::NoAnswer;
        }
    }
    // The line fits any socket's buffer: the write never waits.
    (void)!::write(peer, (ownActivationToken() + '\n').constData(), std::size_t(ownActivationToken().size() + 1));
    char byte = 0;
    if (waitFor(POLLIN) && ::read(peer, &byte, 1) == 1 && byte == kRaised)
        answer = Answer::Raised;
    ::close(peer);
    return answer;
}

unsigned long long inodeOf(const QString &path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISSOCK(status.st_mode) ? status.st_ino : 0;
}

} // namespace

SingleInstance::SingleInstance(const QString &program, QObject *parent) : QObject(parent)
{
    const QString folder = runtimeFolder();
    if (folder.isEmpty())
        return;  // no folder of the user's alone: every copy runs on its own
    sockaddr_un address{};
    const QString path = folder + QStringLiteral("/coursework-%1-%2.socket").arg(program, displayName());
    if (!addressOf(path, address))
        return;  // a path too long for a socket: every copy runs on its own
    const int listener = newSocket();
    if (listener < 0)
        return;
    auto bound = [&] { return ::bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0; };
    bool ok = bound();
    if (!ok && errno == EADDRINUSE) {
        if (askRunningCopy(address) == Answer::Raised) {
            ::close(listener);
            mFirst = false;
            return;
        }
        // Left behind by a copy that did not end cleanly, or held by one that does not answer:
        // this copy runs and answers from now on.
        ::unlink(address.sun_path);
        ok = bound();
    }
    if (!ok || ::listen(listener, 64) != 0 || ::pipe2(mStop, O_CLOEXEC) != 0) {
        ::close(listener);
        return;
    }
    mListener = listener;
    mPath = path;
    mSocketInode = inodeOf(path);
    // Answered on a thread of its own, so a start is answered at once even while this copy's
    // window is busy; only a copy that is stopped or gone leaves it unanswered.
    mAnswering = std::thread([this] { answerStarts(); });
}

SingleInstance::~SingleInstance()
{
    if (mListener < 0)
        return;
    const char stop = 0;
    (void)!::write(mStop[1], &stop, 1);
    mAnswering.join();
    ::close(mStop[0]);
    ::close(mStop[1]);
    ::close(mListener);
    // The socket stays where a later copy has taken the name over.
    if (inodeOf(mPath) == mSocketInode)
        ::unlink(QFile::encodeName(mPath).constData());
}

void SingleInstance::answerStarts()
{
    for (;;) {
        pollfd watched[2] = {{mListener, POLLIN, 0}, {mStop[0], POLLIN, 0}};
        if (::poll(watched, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (watched[1].revents)
            return;
        const int peer = ::accept4(mListener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (peer < 0)
            continue;
        const QString token = readActivationToken(peer);
        // The answer fits any socket's buffer: the write never waits.
        (void)!::write(peer, &kRaised, 1);
        ::close(peer);
        QMetaObject::invokeMethod(this, [this, token] { emit raiseRequested(token); }, Qt::QueuedConnection);
    }
}

void useActivationToken(const QString &activationToken)
{
    // Wayland's toolkit takes the token from there when a window asks to be activated, and clears it.
    if (!activationToken.isEmpty() && QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        qputenv("XDG_ACTIVATION_TOKEN", activationToken.toLatin1());
}

void raiseProgramWindow(const QString &activationToken)
{
    useActivationToken(activationToken);
    // Every shown form comes forward in the order it was loaded, a modal box it waits in on top.
    QWidget *front = nullptr;
    for (Form *form : Application::loadedForms()) {
        if (!form->isVisible())
            continue;
        if (form->isMinimized())
            form->showNormal();
        form->raise();
        front = form;
    }
    if (QWidget *modal = QApplication::activeModalWidget()) {
        modal->raise();
        front = modal;
    }
    if (front)
        front->activateWindow();
}

} // namespace forms
