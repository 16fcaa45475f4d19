#include "files/IconDirectory.h"

#include <QtEndian>
#include <cstdint>

namespace forms {

std::vector<IconDirectoryEntry> iconDirectory(const QByteArray &file)
{
    std::vector<IconDirectoryEntry> entries;
    if (file.size() < 6 || qFromLittleEndian<std::uint16_t>(file.constData()) != 0)
        return entries;
    const auto type = qFromLittleEndian<std::uint16_t>(file.constData() + 2);
    const auto count = qFromLittleEndian<std::uint16_t>(file.constData() + 4);
    if ((type != 1 && type != 2) || file.size() < 6 + 16 * qsizetype(count))
        return entries;
    for (int i = 0; i < count; ++i) {
        const char *entry = file.constData() + 6 + 16 * i;
        IconDirectoryEntry read;
        read.size = QSize(std::uint8_t(entry[0]) == 0 ? 256 : std::uint8_t(entry[0]),
                          std::uint8_t(entry[1]) == 0 ? 256 : std::uint8_t(entry[1]));
        if (type == 2)
            read.hotSpot = QPoint(qFromLittleEndian<std::uint16_t>(entry + 4), qFromLittleEndian<std::uint16_t>(entry + 6));
        entries.push_back(read);
    }
    return entries;
}

} // namespace forms
