#include "com/Resources.h"

#include "com/ElfSections.h"

#include <QFile>
#include <QtEndian>

namespace com {

namespace {

constexpr std::uint16_t kMemoryFlags = 0x1030;  // moveable, pure, discardable
constexpr std::uint16_t kNumbered = 0xFFFF;

void pad(QByteArray &bytes)
{
    while (bytes.size() % 4 != 0)
        bytes.append('\0');
}

template <class T>
void put(QByteArray &bytes, T value)
{
    char raw[sizeof(T)];
    qToLittleEndian(value, raw);
    bytes.append(raw, sizeof(T));
}

void putId(QByteArray &bytes, const ResourceId &id)
{
    if (id.isNumber()) {
        put<std::uint16_t>(bytes, kNumbered);
        put<std::uint16_t>(bytes, id.number);
        return;
    }
    for (QChar c : id.text)
        put<std::uint16_t>(bytes, c.unicode());
    put<std::uint16_t>(bytes, 0);
}

void putEntry(QByteArray &bytes, const Resource &resource, std::uint16_t memoryFlags = kMemoryFlags)
{
    QByteArray header;
    putId(header, resource.type);
    putId(header, resource.name);
    pad(header);
    put<std::uint32_t>(header, 0);            // data version
    put<std::uint16_t>(header, memoryFlags);
    put<std::uint16_t>(header, resource.language);
    put<std::uint32_t>(header, 0);            // version
    put<std::uint32_t>(header, 0);            // characteristics
    put<std::uint32_t>(bytes, std::uint32_t(resource.data.size()));
    put<std::uint32_t>(bytes, std::uint32_t(header.size() + 8));
    bytes += header;
    bytes += resource.data;
    pad(bytes);
}

class Reader {
public:
    explicit Reader(const QByteArray &bytes) : mBytes(bytes) {}

    bool atEnd() const { return mAt >= mBytes.size(); }
    qsizetype at() const { return mAt; }
    void seek(qsizetype at) { mAt = at; }

    template <class T>
    std::optional<T> get()
    {
        if (mBytes.size() - mAt < qsizetype(sizeof(T)))
            return std::nullopt;
        const T value = qFromLittleEndian<T>(mBytes.constData() + mAt);
        mAt += sizeof(T);
        return value;
    }

    std::optional<ResourceId> id()
    {
        const auto first = get<std::uint16_t>();
        if (!first)
            return std::nullopt;
        if (*first == kNumbered) {
            const auto number = get<std::uint16_t>();
            return number ? std::optional<ResourceId>(ResourceId(int(*number))) : std::nullopt;
        }
        QString text;
        for (std::optional<std::uint16_t> c = first; *c != 0;) {
            text += QChar(*c);
            if (!(c = get<std::uint16_t>()))
                return std::nullopt;
        }
        return ResourceId(text);
    }

    QByteArray slice(qsizetype length) const { return mBytes.mid(mAt, length); }
    qsizetype left() const { return mBytes.size() - mAt; }

private:
    const QByteArray &mBytes;
    qsizetype mAt = 0;
};

} // namespace

bool ResourceId::matches(const ResourceId &other) const
{
    if (isNumber() || other.isNumber())
        return isNumber() && other.isNumber() && number == other.number;
    return text.compare(other.text, Qt::CaseInsensitive) == 0;
}

QByteArray resourceFileBytes(const std::vector<Resource> &resources)
{
    QByteArray bytes;
    // The empty entry that marks the layout.
    putEntry(bytes, Resource{0, 0, 0, {}}, 0);
    for (const Resource &resource : resources)
        putEntry(bytes, resource);
    return bytes;
}

std::optional<std::vector<Resource>> readResourceFile(const QByteArray &bytes)
{
    Reader reader(bytes);
    std::vector<Resource> resources;
    bool first = true;
    while (!reader.atEnd()) {
        const qsizetype start = reader.at();
        const auto dataSize = reader.get<std::uint32_t>();
        const auto headerSize = reader.get<std::uint32_t>();
        if (!dataSize || !headerSize || *headerSize < 16 || *headerSize > std::uint64_t(bytes.size() - start))
            return std::nullopt;
        Resource resource{0, 0};
        const auto type = reader.id();
        const auto name = reader.id();
        if (!type || !name)
            return std::nullopt;
        // The fixed fields end the header: the language is 10 bytes before its end.
        reader.seek(start + qsizetype(*headerSize) - 10);
        const auto language = reader.get<std::uint16_t>();
        reader.seek(start + qsizetype(*headerSize));
        if (!language || reader.at() < start + 16 || *dataSize > std::uint64_t(reader.left()))
            return std::nullopt;
        resource.type = *type;
        resource.name = *name;
        resource.language = *language;
        resource.data = reader.slice(qsizetype(*dataSize));
        reader.seek(reader.at() + ((qsizetype(*dataSize) + 3) & ~qsizetype(3)));
        if (!first)
            resources.push_back(resource);
        first = false;
    }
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

const Resource *findResource(const std::vector<Resource> &resources, const ResourceId &type, const ResourceId &name)
{
    for (const Resource &resource : resources)
        if (resource.type.matches(type) && resource.name.matches(name))
            return &resource;
    return nullptr;
}

std::optional<QByteArray> bitmapResourceOf(const QByteArray &bitmapFile)
{
    if (bitmapFile.size() < 14 + 40 || !bitmapFile.startsWith("BM"))
        return std::nullopt;
    return bitmapFile.mid(14);
}

} // namespace com
