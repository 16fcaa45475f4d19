#include "forms/SingleInstance.h"

#include "forms/Application.h"
#include "forms/Form.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QWidget>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace forms {

namespace {

// The runtime folder of the user's session (XDG), else a folder of the user's own in the
// temporary folder.
QString runtimeFolder()
{
    const QString session = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!session.isEmpty() && QFileInfo(session).isDir() && QFileInfo(session).isWritable())
        return session;
    const QString own = QDir::tempPath() + QStringLiteral("/coursework-%1").arg(getuid());
    QDir().mkpath(own);
    QFile::setPermissions(own, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return own;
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

int newSocket() { return socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0); }

// Whether a running copy answers at the address; the connection alone asks it to come to the front.
bool toldRunningCopy(const sockaddr_un &address)
{
    const int peer = newSocket();
    if (peer < 0)
        return false;
    const bool told = ::connect(peer, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(peer);
    return told;
}

} // namespace

SingleInstance::SingleInstance(const QString &program, QObject *parent) : QObject(parent)
{
    sockaddr_un address{};
    const QString path = runtimeFolder() + QStringLiteral("/coursework-%1-%2.socket").arg(program, displayName());
    if (!addressOf(path, address))
        return;  // a path too long for a socket: every copy runs on its own
    const int listener = newSocket();
    if (listener < 0)
        return;
    auto bound = [&] { return ::bind(listener, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0; };
    bool ok = bound();
    if (!ok && errno == EADDRINUSE) {
        if (toldRunningCopy(address)) {
            ::close(listener);
            mFirst = false;
            return;
        }
        // Left behind by a copy that did not end cleanly.
        ::unlink(address.sun_path);
        ok = bound();
    }
    if (!ok || ::listen(listener, 4) != 0) {
        ::close(listener);
        return;
    }
    ::fcntl(listener, F_SETFL, ::fcntl(listener, F_GETFL) | O_NONBLOCK);
    mListener = listener;
    mPath = path;
    mNotifier = new QSocketNotifier(listener, QSocketNotifier::Read, this);
    connect(mNotifier, &QSocketNotifier::activated, this, &SingleInstance::answerSecondStart);
}

SingleInstance::~SingleInstance()
{
    if (mListener < 0)
        return;
    delete mNotifier;
    ::close(mListener);
    ::unlink(QFile::encodeName(mPath).constData());
}

void SingleInstance::answerSecondStart()
{
    const int peer = ::accept4(mListener, nullptr, nullptr, SOCK_CLOEXEC);
    if (peer < 0)
        return;
    ::close(peer);
    emit raiseRequested();
}

void raiseProgramWindow()
{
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
