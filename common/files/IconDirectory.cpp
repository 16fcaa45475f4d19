/*
 * Lists the images an icon or cursor file announces, from its header and 16-byte directory entries
 * alone, without looking at the image data.
 */
#include "files/IconDirectory.h"

#include "core/LittleEndian.h"

#include <cstdint>

namespace forms {

std::vector<IconDirectoryEntry> iconDirectory(const QByteArray &file)
{
    std::vector<IconDirectoryEntry> entries;
    const LittleEndianReader in(file);
    const auto reserved = in.at<std::uint16_t>(0);
    const auto type = in.at<std::uint16_t>(2);
    const auto count = in.at<std::uint16_t>(4);
    // The whole directory must be there, 6 + 16 × count bytes (54 for three images), so the
    // unchecked reads below stay inside the file.
    if (!reserved || *reserved != 0 || !type || (*type != 1 && *type != 2) || !count || !in.has(6, 16 * std::uint64_t(*count)))
        return entries;
    for (int i = 0; i < *count; ++i) {
        const std::uint64_t at = 6 + 16 * std::uint64_t(i);
        const char *entry = file.constData() + at;
        IconDirectoryEntry read;
        // A byte cannot hold 256, so 0 stands for it; the casts keep 128 to 255 from going
        // negative where char is signed.
        read.size = QSize(std::uint8_t(entry[0]) == 0 ? 256 : std::uint8_t(entry[0]),
                          std::uint8_t(entry[1]) == 0 ? 256 : std::uint8_t(entry[1]));
        // In an icon (type 1) these four bytes hold colour planes and bit depth, not a position.
        if (*type == 2)
            read.hotSpot = QPoint(*in.at<std::uint16_t>(at + 4), *in.at<std::uint16_t>(at + 6));
        entries.push_back(read);
    }
    return entries;
}

} // namespace forms
