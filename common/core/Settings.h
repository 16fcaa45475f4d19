#pragma once

#include <QSettings>
#include <memory>

namespace forms {

// Settings live in the user's configuration folder, in the toolkit's settings format: the
// runtime's own (the drive map) in "coursework/forms.conf", each program's in
// "coursework/<program>.conf".
std::unique_ptr<QSettings> runtimeSettings();
std::unique_ptr<QSettings> programSettings(const QString &program);

} // namespace forms
