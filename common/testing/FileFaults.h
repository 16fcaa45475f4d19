#pragma once

#include <QString>
#include <atomic>
#include <thread>

namespace forms::testing {

// A named pipe in place of a file, for as long as it lives. A reader that opens it and waits for a
// writer would hang the test for good: after a grace period a watch opens the pipe's other end,
// which releases such a reader and records that it was blocked.
class NamedPipe {
public:
    explicit NamedPipe(const QString &path);
    ~NamedPipe();
    NamedPipe(const NamedPipe &) = delete;
    NamedPipe &operator=(const NamedPipe &) = delete;

    bool isValid() const { return mValid; }
    // Whether someone sat blocked in reading the pipe.
    bool blockedAReader() const { return mBlocked; }

private:
    QString mPath;
    bool mValid = false;
    std::atomic<bool> mDone{false};
    std::atomic<bool> mBlocked{false};
    std::thread mWatch;
};

// File checks as an unprivileged user for its lifetime: a file of mode 000 is unreadable even
// when the tests run as root, who may otherwise read anything. Only this thread is affected.
class Unprivileged {
public:
    Unprivileged();
    ~Unprivileged();
    Unprivileged(const Unprivileged &) = delete;
    Unprivileged &operator=(const Unprivileged &) = delete;

private:
    int mFormerUser = -1;
};

} // namespace forms::testing
