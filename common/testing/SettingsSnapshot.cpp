/*
 * Copies the settings of the runtime and of each program with a settings file into memory, and
 * later writes them back. Both directions list the settings folder afresh, so files that appeared
 * in between are noticed too.
 */
#include "testing/SettingsSnapshot.h"

#include "core/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace forms::testing {

namespace {

// The programs that have settings now: a file each in the settings folder, and the runtime.
QSet<QString> programsWithSettings()
{
    // The runtime is named outright, so it is covered even while it has no file yet.
    QSet<QString> programs{QStringLiteral("forms")};
    const QDir folder = QFileInfo(runtimeSettings()->fileName()).dir();
    for (const QFileInfo &file : folder.entryInfoList({QStringLiteral("*.conf")}, QDir::Files))
        programs.insert(file.completeBaseName());
    return programs;
}

} // namespace

SettingsSnapshot::SettingsSnapshot()
{
    for (const QString &program : programsWithSettings()) {
        const auto settings = programSettings(program);
        // The entry is made even for a program without keys.
        QVariantMap &values = mSaved[program];
        for (const QString &key : settings->allKeys())
            values.insert(key, settings->value(key));
    }
}

void SettingsSnapshot::restore()
{
    // The programs to treat are those with a file now and those saved earlier: one that came since
    // must be emptied, one whose file has gone must be written again.
    QSet<QString> programs = programsWithSettings();
    for (const auto &[program, values] : mSaved)
        programs.insert(program);
    for (const QString &program : programs) {
        const auto settings = programSettings(program);
        // Clearing first is what drops added keys; a program that was not saved stays empty.
        settings->clear();
        const auto saved = mSaved.find(program);
        if (saved != mSaved.end())
            for (auto value = saved->second.cbegin(); value != saved->second.cend(); ++value)
                settings->setValue(value.key(), value.value());
        settings->sync();
    }
}

} // namespace forms::testing
