#pragma once

#include "com/Result.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace com {

// A resource's type or name: a number, or (when `text` is not empty) a text, which matches
// regardless of case.
struct ResourceId {
    std::uint16_t number = 0;
    QString text;

    ResourceId(int id) : number(std::uint16_t(id)) {}
    ResourceId(const char *name) : text(QString::fromLatin1(name)) {}
    explicit ResourceId(const QString &name) : text(name) {}

    bool isNumber() const { return text.isEmpty(); }
    bool matches(const ResourceId &other) const;
    friend bool operator==(const ResourceId &, const ResourceId &) = default;
};

// The standard numbered types.
inline constexpr int kBitmapResource = 2;
inline constexpr int kVersionResource = 16;
inline constexpr std::uint16_t kChineseSimplified = 0x0804;

struct Resource {
    ResourceId type;
    ResourceId name;
    std::uint16_t language = kChineseSimplified;
    QByteArray data;
    friend bool operator==(const Resource &, const Resource &) = default;
};

// Resources in the layout of a compiled resource file: after an empty first entry, one entry a
// resource, each a header (data size, header size, type, name, data version, memory flags,
// language, version, characteristics) and the data, both padded to four bytes. The build writes
// them (tools/generators/resourceWriters); the runtime only reads them.
std::optional<std::vector<Resource>> readResourceFile(const QByteArray &bytes);

// Libraries and programs carry their resources in this ELF section, in the layout above.
inline constexpr char kResourceSection[] = ".forms_resources";

// The resources embedded in a library or program file: CO_E_DLLNOTFOUND when the file cannot be
// read or is no library file (not a regular file, or larger than any library), E_FAIL when it holds no resources or they do not read.
HRESULT readEmbeddedResources(const QString &path, std::vector<Resource> *resources);

const Resource *findResource(const std::vector<Resource> &resources, const ResourceId &type, const ResourceId &name);

} // namespace com
