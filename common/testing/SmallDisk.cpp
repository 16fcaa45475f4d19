/*
 * Makes writes run out of room in two ways: a tiny tmpfs mounted over a temporary folder, and a
 * forked child with a lowered file size limit, whose exit code or signal the parent polls for.
 */
#include "testing/SmallDisk.h"

#include <chrono>
#include <csignal>
#include <sys/mount.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace forms::testing {

SmallDisk::SmallDisk()
{
    const QByteArray where = mDir.path().toLocal8Bit();
    const QByteArray options = "size=" + QByteArray::number(kCapacity) + ",mode=0700";
    mMounted = mount("tmpfs", where.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) == 0;
}

SmallDisk::~SmallDisk()
{
    // MNT_DETACH lets the unmount succeed even while a file there is open. It comes before mDir's
    // own destructor, which removes the folder.
    if (mMounted)
        umount2(mDir.path().toLocal8Bit().constData(), MNT_DETACH);
}

ChildResult underFileSizeLimit(rlim_t bytes, const std::function<int()> &step)
{
    const pid_t child = ::fork();
    if (child < 0)
        return {};
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit {};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = bytes;
        // 126 lies just past a step's 0 to 125, so a limit that was not set cannot pass for the
        // step's answer.
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(126);
        ::_exit(step());
    }
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFSIGNALED(status))
        return {-1, WTERMSIG(status)};
    return {WEXITSTATUS(status), 0};
}

} // namespace forms::testing
