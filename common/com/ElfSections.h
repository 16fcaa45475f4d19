#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace com {

// The bytes of one named section of an ELF file (32- or 64-bit, little-endian), read through the
// file's section headers. Nothing when the file cannot be read, is not such a file, is cut short,
// or has no section of that name with bytes in the file.
std::optional<QByteArray> elfSection(const QString &path, const QByteArray &name);

// The largest library or program file read: far above any the suite makes, far below memory.
inline constexpr qint64 kLargestLibraryFile = qint64(256) << 20;

// A library or program file's bytes, whole: nothing when it is no regular file (a device, a pipe,
// a folder), is larger than kLargestLibraryFile, or cannot be read.
std::optional<QByteArray> readLibraryFile(const QString &path);
std::optional<QByteArray> elfSectionOf(const QByteArray &file, const QByteArray &name);

} // namespace com
