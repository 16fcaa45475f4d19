#pragma once

#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <sys/resource.h>

namespace forms::testing {

// A folder on which a file cannot grow beyond a few kilobytes, as on a full disk: a tmpfs of that
// size of its own (writes fail with "no space left"), unmounted when the object goes. Mounting
// needs the right to mount; a test checks isMounted() and skips, saying why, where it cannot.
class SmallDisk {
public:
    static constexpr qint64 kCapacity = 16 * 1024;

    SmallDisk();
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool isMounted() const { return mMounted; }
    QString path() const { return mDir.path(); }
    QString filePath(const QString &name) const { return mDir.filePath(name); }

private:
    QTemporaryDir mDir;
    bool mMounted = false;
};

// What a step returns when run in a child process under a file size limit: the number it
// returned (0 to 125), or the signal that ended the child.
struct ChildResult {
    int exitCode = -1;
    int signal = 0;  // 0 when the child exited
};

// Runs the step in a child process whose file size limit is lowered to `bytes` (past it a write
// fails with "file too large": the signal that would end the process is ignored, as the
// runtime does). The test's own process keeps its limit. The child is ended after 30 seconds.
ChildResult underFileSizeLimit(rlim_t bytes, const std::function<int()> &step);

} // namespace forms::testing
