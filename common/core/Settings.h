#pragma once

#include <QByteArray>
#include <QMap>
#include <QSettings>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace forms {

// Settings live in the user's configuration folder, in the toolkit's settings format: the
// runtime's own (the drive map) in "coursework/forms.conf", each program's in
// "coursework/<program>.conf".
QString runtimeSettingsPath();
QString programSettingsPath(const QString &program);

// A settings file as read: settings come only from a regular file, opened without blocking, so a
// pipe or a device in its place can never hang a program. A file that is there but cannot be read,
// is not a regular file or does not hold settings is refused, with the reason in one message that
// names the file.
class SettingsFile {
public:
    enum class State { Missing, Read, Refused };

    static SettingsFile read(const QString &path);
    // The settings in the bytes of a file (the reading above, without the file).
    static SettingsFile parse(const QString &path, const QByteArray &bytes);

    State state() const { return mState; }
    const QString &path() const { return mPath; }
    // Why the file was refused: "设置文件 … 无法读取 …".
    const QString &problem() const { return mProblem; }

    // A value by its key ("LoginPassword", "drives/E"), taken as one text whatever it holds: a
    // comma does not make it a list. A quoted value loses its quotes and escapes, as the toolkit
    // writes them.
    std::optional<QString> value(const QString &key) const;

private:
    State mState = State::Missing;
    QString mPath;
    QString mProblem;
    QMap<QString, QString> mValues;
};

SettingsFile readRuntimeSettings();
SettingsFile readProgramSettings(const QString &program);

// The same settings for writing (tests, the password tool). A file in their place that is not a
// regular file raises "path/file access error" (75) rather than be opened.
std::unique_ptr<QSettings> runtimeSettings();
std::unique_ptr<QSettings> programSettings(const QString &program);
std::unique_ptr<QSettings> writableSettings(const QString &path);

// A settings file refused and done without: its problem and what the runtime does instead
// ("，驱动器映射用默认值。") are reported once while it lasts, through the reporter the application
// installs (a message box). A file read again is forgotten.
void reportSettingsProblem(const SettingsFile &file, const QString &consequence);
void setSettingsReporter(std::function<void(const QString &)> reporter);

} // namespace forms
