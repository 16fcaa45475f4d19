#pragma once

#include <QByteArray>
#include <QString>

namespace forms::testing {

// The bytes of a file, or "(no file)" where there is none to read.
QByteArray fileContents(const QString &path);

// Writes the bytes as the whole file; a file that cannot be written fails the test.
void writeFile(const QString &path, const QByteArray &bytes);

} // namespace forms::testing
