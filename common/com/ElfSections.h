#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace com {

// The bytes of one named section of an ELF file (32- or 64-bit, little-endian), read through the
// file's section headers. Nothing when the file cannot be read, is not such a file, is cut short,
// or has no section of that name with bytes in the file.
std::optional<QByteArray> elfSection(const QString &path, const QByteArray &name);
std::optional<QByteArray> elfSectionOf(const QByteArray &file, const QByteArray &name);

} // namespace com
