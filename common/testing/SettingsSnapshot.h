#pragma once

#include <QString>
#include <QVariantMap>
#include <map>

namespace forms::testing {

// Every setting of the runtime (the drive map) and of the programs (the login password) as it
// stood when the snapshot was taken; restore() puts them back exactly, dropping keys added since.
// The test main takes one before each test and restores it after, so a test that fails half-way
// cannot leave a changed drive map or password for the next.
class SettingsSnapshot {
public:
    SettingsSnapshot();
    ~SettingsSnapshot() { restore(); }
    SettingsSnapshot(const SettingsSnapshot &) = delete;
    SettingsSnapshot &operator=(const SettingsSnapshot &) = delete;

    void restore();

private:
    std::map<QString, QVariantMap> mSaved;  // by program ("forms" is the runtime's own)
};

} // namespace forms::testing
