/*
 * Decodes the resource entries that a library carries in one of its ELF sections and searches
 * them. readEmbeddedResources() loads the file, cuts out the section and passes it to
 * readResourceFile(), which accepts the entries as a whole or not at all. findResource() then
 * works on the resulting list without touching the file.
 */
#include "com/Resources.h"

#include "com/ElfSections.h"
#include "core/LittleEndian.h"

#include <QFile>

namespace com {

namespace {

constexpr std::uint16_t kNumbered = 0xFFFF;

// The marker 0xFFFF announces a number, so the units FFFF 0010 give 16; otherwise the units are
// text up to a zero. Input that ends early gives nothing.
std::optional<ResourceId> readId(forms::LittleEndianReader &reader)
{
    const auto first = reader.next<std::uint16_t>();
    if (!first)
        return std::nullopt;
    if (*first == kNumbered) {
        const auto number = reader.next<std::uint16_t>();
        return number ? std::optional<ResourceId>(ResourceId(int(*number))) : std::nullopt;
    }
    QString text;
    for (std::optional<std::uint16_t> c = first; *c != 0;) {
        text += QChar(*c);
        if (!(c = reader.next<std::uint16_t>()))
            return std::nullopt;
    }
    return ResourceId(text);
}

} // namespace

// A number never matches a text, not even 16 and "16".
bool ResourceId::matches(const ResourceId &other) const
{
    if (isNumber() || other.isNumber())
        return isNumber() && other.isNumber() && number == other.number;
    return text.compare(other.text, Qt::CaseInsensitive) == 0;
}

std::optional<std::vector<Resource>> readResourceFile(const QByteArray &bytes)
{
    forms::LittleEndianReader reader(bytes);
    std::vector<Resource> resources;
    bool first = true;
    while (!reader.atEnd()) {
        const qsizetype start = reader.position();
        const auto dataSize = reader.next<std::uint32_t>();
        const auto headerSize = reader.next<std::uint32_t>();
        // The lower bound keeps the language offset inside the entry. With a numbered type and
        // name the header has 32 bytes, which puts the language at offset 22.
        if (!dataSize || !headerSize || *headerSize < 16 || *headerSize > std::uint64_t(bytes.size() - start))
            return std::nullopt;
        const auto type = readId(reader);
        const auto name = readId(reader);
        if (!type || !name)
            return std::nullopt;
        // The fixed fields end the header: the language is 10 bytes before its end.
        const auto language = reader.at<std::uint16_t>(std::uint64_t(start) + *headerSize - 10);
        reader.seek(start + qsizetype(*headerSize));
        const auto data = reader.bytesAt(std::uint64_t(reader.position()), *dataSize);
        if (!language || !data)
            return std::nullopt;
        // Rounds the size up to a multiple of four: 5 becomes 8, and 8 stays 8.
        reader.seek(reader.position() + ((qsizetype(*dataSize) + 3) & ~qsizetype(3)));
        if (!first)
            resources.push_back(Resource{*type, *name, *language, *data});
        first = false;
    }
    // Empty input is an error, while a lone first entry is a valid, empty list.
    if (first)
        return std::nullopt;
    return resources;
}

HRESULT readEmbeddedResources(const QString &path, std::vector<Resource> *resources)
{
    if (!resources)
        return E_POINTER;
    resources->clear();
    const std::optional<QByteArray> file = readLibraryFile(path);
    if (!file)
        return CO_E_DLLNOTFOUND;
    const std::optional<QByteArray> section = elfSectionOf(*file, kResourceSection);
    if (!section)
        return E_FAIL;
    std::optional<std::vector<Resource>> read = readResourceFile(*section);
    if (!read)
        return E_FAIL;
    *resources = std::move(*read);
    return S_OK;
}

// The first match in file order wins, whatever its language. The pointer refers into the given
// vector and lasts only as long as its elements stay in place.
const Resource *findResource(const std::vector<Resource> &resources, const ResourceId &type, const ResourceId &name)
{
    for (const Resource &resource : resources)
        if (resource.type.matches(type) && resource.name.matches(name))
            return &resource;
    return nullptr;
}

} // namespace com
