#pragma once

#include "testing/FileFaults.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <sys/types.h>
#include <vector>

namespace forms::testing {

// The ways a save reaches its target: replaced by a new file, or written in place where a new
// file would lose something of it. Each is made around the file scores.dat in a folder.
struct SaveTarget {
    const char *what;
    // Makes the case; false where this user may not (only root gives a file away).
    std::function<bool(const QString &folder)> make;
    bool asUser = false;  // saved by an unprivileged user
    uid_t owner = 0;      // the owner and group the file keeps; 0 for the saver's own
    gid_t group = 0;
};

const std::vector<SaveTarget> &saveTargets();

// Empties the folder, writes scores.dat with the old bytes and makes the case; false where this
// user cannot make it.
bool makeSaveTarget(const SaveTarget &target, const QString &folder, const QByteArray &old);

// The folder's own mode again (a case may have taken its write permission).
void restoreFolder(const QString &folder);

// Every name in the folder holds the bytes, and nothing else is there: no file left beside it.
void expectEveryName(const QString &folder, const QByteArray &bytes);

// The file checks of the case's saver, for the object's lifetime.
class SavingAs {
public:
    explicit SavingAs(const SaveTarget &target)
    {
        if (target.asUser)
            mUser.emplace();
    }

private:
    std::optional<Unprivileged> mUser;
};

} // namespace forms::testing
