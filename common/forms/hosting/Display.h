#pragma once

#include <QByteArray>
#include <QString>

namespace forms {

// Why the toolkit could not open windows here, in one line: no display named, or the named X
// display not reachable. Empty when it can, and for the platforms that need no display
// (offscreen, vnc, linuxfb, ...). The toolkit itself would end the process with its own message.
QString missingDisplay(int argc, char **argv);

// Whether the toolkit platform of that name shows nothing on a screen (offscreen, vnc, ...).
bool needsNoDisplay(const QByteArray &platform);

// Ends the process with exit code 1 and that line when there is no display.
void requireDisplay(int argc, char **argv, const QString &program);

} // namespace forms
