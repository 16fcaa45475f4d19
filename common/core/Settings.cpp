#include "core/Settings.h"

namespace forms {

std::unique_ptr<QSettings> runtimeSettings() { return programSettings(QStringLiteral("forms")); }

std::unique_ptr<QSettings> programSettings(const QString &program)
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("coursework"),
                                       program);
}

} // namespace forms
