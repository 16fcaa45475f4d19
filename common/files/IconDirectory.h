#pragma once

#include <QByteArray>
#include <QPoint>
#include <QSize>
#include <optional>
#include <vector>

namespace forms {

// What the directory of an icon or cursor file says of each image, in file order; nothing for
// bytes that are neither. Only a cursor file names hot spots.
struct IconDirectoryEntry {
    QSize size;
    std::optional<QPoint> hotSpot;
};
std::vector<IconDirectoryEntry> iconDirectory(const QByteArray &file);

} // namespace forms
