/*
 * Puts file-system obstacles in a test's way for as long as an object lives: a pipe where a file
 * is expected, or file checks made under another user id. The pipe's constructor starts a watching
 * thread, and its destructor tells that thread to stop and joins it before removing the path.
 */
#include "testing/FileFaults.h"

#include <QFile>

#include <chrono>
#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace forms::testing {

NamedPipe::NamedPipe(const QString &path) : mPath(path)
{
    QFile::remove(path);
    mValid = ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    if (!mValid)
        return;
    mWatch = std::thread([this] {
        using namespace std::chrono_literals;
        const auto grace = std::chrono::steady_clock::now() + 3s;
        // The grace period is slept in short steps so that the destructor's join returns soon, not
        // after three seconds.
        while (!mDone && std::chrono::steady_clock::now() < grace)
            std::this_thread::sleep_for(10ms);
        while (!mDone) {
            // Opening the writing end without blocking succeeds only while a reader holds the pipe.
            const int writer = ::open(QFile::encodeName(mPath).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0) {
                mBlocked = true;
                ::close(writer);
            }
            std::this_thread::sleep_for(50ms);
        }
    });
}

NamedPipe::~NamedPipe()
{
    mDone = true;
    if (mWatch.joinable())
        mWatch.join();
    QFile::remove(mPath);
}

Unprivileged::Unprivileged()
{
    // Without root the former id stays -1, and the destructor then changes nothing.
    if (::geteuid() == 0)
        mFormerUser = ::setfsuid(65534);  // "nobody"
}

Unprivileged::~Unprivileged()
{
    if (mFormerUser >= 0)
        ::setfsuid(uid_t(mFormerUser));
}

} // namespace forms::testing
