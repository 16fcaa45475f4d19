#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace com {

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
    friend bool operator==(const VersionRecord &, const VersionRecord &) = default;
};

// The record every deliverable carries: the suite's version (1.0.0.0, "1.00"), its name as product and internal
// name, the name with the extension ("exe" or "ocx") as original file name; a control library
// also marks itself as self-registering.
VersionRecord deliverableVersionRecord(const QString &name, const QString &extension);

// The standard version resource: a VS_VERSION_INFO block holding the fixed file information, a
// StringFileInfo with one string table, and a VarFileInfo with its translation.
QByteArray versionResourceBytes(const VersionRecord &record);
std::optional<VersionRecord> readVersionResource(const QByteArray &bytes);

} // namespace com
