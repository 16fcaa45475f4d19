#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace com {

// The largest library or program file read: far above any the suite makes, far below memory.
inline constexpr qint64 kLargestLibraryFile = qint64(256) << 20;

// A library or program file's bytes, whole: nothing when it is not a regular file (a device, a pipe,
// a folder), is larger than kLargestLibraryFile, or cannot be read.
std::optional<QByteArray> readLibraryFile(const QString &path);

// The bytes of one named section of an ELF file's bytes (32- or 64-bit, little-endian), read
// through the file's section headers. Nothing when they are not such a file, are cut short, or
// have no section of that name with bytes in the file.
std::optional<QByteArray> elfSectionOf(const QByteArray &file, const QByteArray &name);

} // namespace com
