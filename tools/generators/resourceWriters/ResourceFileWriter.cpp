/*
 * Lays resources out one after another as a compiled resource file, starting with an empty entry.
 * Each entry is a pair of lengths, a header with type, name and flags, and the data, padded to 4
 * bytes.
 */
#include "ResourceFileWriter.h"

#include "core/LittleEndian.h"

namespace com {

namespace {

constexpr std::uint16_t kMemoryFlags = 0x1030;  // moveable, pure, discardable
constexpr std::uint16_t kNumbered = 0xFFFF;

void putId(forms::LittleEndianWriter &out, const ResourceId &id)
{
    // A numbered id is the marker 0xFFFF and the number; a named one is its UTF-16 text with a
    // closing zero.
    if (id.isNumber()) {
        out.put(kNumbered).put(id.number);
        return;
    }
    for (QChar c : id.text)
        out.put(std::uint16_t(c.unicode()));
    out.put<std::uint16_t>(0);
}

void putEntry(QByteArray &bytes, const Resource &resource, std::uint16_t memoryFlags = kMemoryFlags)
{
    QByteArray header;
    forms::LittleEndianWriter fields(header);
    putId(fields, resource.type);
    putId(fields, resource.name);
    // Named ids vary in length. The header will start 8 bytes into an aligned entry, so padding it
    // on its own also aligns it in the file.
    fields.padTo(4);
    fields.put<std::uint32_t>(0);  // data version
    fields.put(memoryFlags);
    fields.put(resource.language);
    fields.put<std::uint32_t>(0);  // version
    fields.put<std::uint32_t>(0);  // characteristics
    forms::LittleEndianWriter out(bytes);
    // The data length leaves out the padding, while the header length counts the 8 bytes of these
    // two fields.
    out.put(std::uint32_t(resource.data.size()));
    out.put(std::uint32_t(header.size() + 8));
    out.append(header).append(resource.data).padTo(4);
}

} // namespace

QByteArray resourceFileBytes(const std::vector<Resource> &resources)
{
    QByteArray bytes;
    // The empty entry that marks the layout.
    putEntry(bytes, Resource{0, 0, 0, {}}, 0);
    for (const Resource &resource : resources)
        putEntry(bytes, resource);
    return bytes;
}

std::optional<QByteArray> bitmapResourceOf(const QByteArray &bitmapFile)
{
    // The file header and the smallest header that may follow it, 14 and 40 bytes, must both be
    // there.
    if (bitmapFile.size() < 14 + 40 || !bitmapFile.startsWith("BM"))
        return std::nullopt;
    return bitmapFile.mid(14);
}

} // namespace com
