/*
 * Limits how large a file can grow in a temporary folder, by mounting a small tmpfs over it or, if
 * the mount fails, by lowering the process's file size limit. The destructor undoes whichever was
 * done.
 */
#include "testing/SmallDisk.h"

#include <csignal>
#include <sys/mount.h>

namespace forms::testing {

SmallDisk::SmallDisk()
{
    const QByteArray where = mDir.path().toLocal8Bit();
    const QByteArray options = "size=" + QByteArray::number(kCapacity) + ",mode=0700";
    mMounted = mount("tmpfs", where.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) == 0;
    if (!mMounted) {
        getrlimit(RLIMIT_FSIZE, &mOldLimit);
        // Past the limit a write fails instead of the process being stopped by the signal.
        mOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered; with the hard limit untouched, an unprivileged process
        // may raise it again.
        rlimit limit = mOldLimit;
        limit.rlim_cur = rlim_t(kCapacity);
        setrlimit(RLIMIT_FSIZE, &limit);
    }
}

SmallDisk::~SmallDisk()
{
    if (mMounted) {
        // Detaching works even while a file there is still open, and comes before the member mDir
        // removes its folder.
        umount2(mDir.path().toLocal8Bit().constData(), MNT_DETACH);
    } else {
        setrlimit(RLIMIT_FSIZE, &mOldLimit);
        std::signal(SIGXFSZ, mOldHandler);
    }
}

} // namespace forms::testing
