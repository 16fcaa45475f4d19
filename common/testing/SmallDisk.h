#pragma once

#include <QString>
#include <QTemporaryDir>
#include <sys/resource.h>

namespace forms::testing {

// A folder on which a file cannot grow beyond a few kilobytes, as on a full disk. Where the test
// may mount file systems, it is a tmpfs of that size of its own (writes fail with "no space
// left"); elsewhere the process's file size limit is lowered for the object's lifetime (writes
// fail with "file too large"). Either way the limit goes when the object does.
class SmallDisk {
public:
    static constexpr qint64 kCapacity = 16 * 1024;

    SmallDisk();
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    QString path() const { return mDir.path(); }
    QString filePath(const QString &name) const { return mDir.filePath(name); }
    // How the limit is made, for the test's log: "tmpfs" or "file size limit".
    const char *technique() const { return mMounted ? "tmpfs" : "file size limit"; }

private:
    QTemporaryDir mDir;
    bool mMounted = false;
    rlimit mOldLimit{};
    void (*mOldHandler)(int) = nullptr;
};

} // namespace forms::testing
