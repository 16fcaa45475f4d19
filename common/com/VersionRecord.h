#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace com {

// The fixed file information of a version resource: its signature, its size, and the file types
// of its type field.
inline constexpr std::uint32_t kFixedInfoSignature = 0xFEEF04BD;
inline constexpr int kFixedInfoSize = 52;
inline constexpr std::uint32_t kFileTypeProgram = 1;
inline constexpr std::uint32_t kFileTypeLibrary = 2;

// A file's version record: the fixed part (numeric versions, whether the file is a program or a
// library) and one table of strings in one language and code page.
struct VersionRecord {
    std::array<std::uint16_t, 4> fileVersion{1, 0, 0, 0};
    std::array<std::uint16_t, 4> productVersion{1, 0, 0, 0};
    bool isLibrary = false;
    std::uint16_t language = 0x0804;
    std::uint16_t codePage = 1200;
    std::vector<std::pair<QString, QString>> strings;

    std::optional<QString> string(const QString &key) const;
    // The name of its string table: the language and the code page, in hexadecimal digits.
    QString tableKey() const;
    friend bool operator==(const VersionRecord &, const VersionRecord &) = default;
};

// The standard version resource: a VS_VERSION_INFO block holding the fixed file information, a
// StringFileInfo with one string table, and a VarFileInfo with its translation. Each block is its
// length, its value's length, its type (1 text, 0 binary), its key, its value and its children,
// starting on four bytes. The build writes it (tools/generators/resourceWriters).
std::optional<VersionRecord> readVersionResource(const QByteArray &bytes);

} // namespace com
