/*
 * Translates a pointer value into a cursor: standard values map to the toolkit's shapes, and the
 * custom one is read from a file. For that file the pictures come from the image reader and the
 * hot spots from the icon directory, matched by their index.
 */
#include "forms/basics/MousePointer.h"

#include "core/RuntimeError.h"
#include "files/IconDirectory.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPixmap>

namespace forms {

namespace {

QCursor mouseIconCursor(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error::fileNotFound(path);
    const QByteArray bytes = file.readAll();
    const std::vector<IconDirectoryEntry> directory = iconDirectory(bytes);

    // The image the pointer shows: the one at the platform's usual pointer size, else the largest.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QImage chosen;
    int chosenIndex = -1;
    for (int index = 0;; ++index) {
        const QImage image = reader.read();
        if (image.isNull())
            break;
        const bool usual = image.width() == 32 && image.height() == 32;
        const bool chosenUsual = chosen.width() == 32 && chosen.height() == 32;
        // The first image is taken, a wider one replaces it, and a 32 x 32 one ends the contest:
        // widths 16, 48, 32, 64 of square images settle on 32.
        if (chosen.isNull() || (usual && !chosenUsual) || (!chosenUsual && image.width() > chosen.width())) {
            chosen = image;
            chosenIndex = index;
        }
        if (!reader.jumpToNextImage())
            break;
    }
    if (chosen.isNull())
        throw Error::invalidPicture(path);

    // The centre stands unless the directory has an entry at this index with a hot spot; the
    // directory may be shorter than the list of images.
    QPoint hotSpot(chosen.width() / 2, chosen.height() / 2);
    if (chosenIndex < int(directory.size()) && directory[std::size_t(chosenIndex)].hotSpot)
        hotSpot = *directory[std::size_t(chosenIndex)].hotSpot;
    // A hot spot named outside the image is moved to its nearest pixel, at most 31 for a width of
    // 32.
    hotSpot.setX(qBound(0, hotSpot.x(), chosen.width() - 1));
    hotSpot.setY(qBound(0, hotSpot.y(), chosen.height() - 1));
    return QCursor(QPixmap::fromImage(chosen), hotSpot.x(), hotSpot.y());
}

} // namespace

std::optional<QCursor> mousePointerCursor(MousePointer mousePointer, const QString &mouseIcon)
{
    switch (mousePointer) {
    case MousePointer::Default: return std::nullopt;
    case MousePointer::Arrow: return QCursor(Qt::ArrowCursor);
    case MousePointer::Cross: return QCursor(Qt::CrossCursor);
    case MousePointer::IBeam: return QCursor(Qt::IBeamCursor);
    case MousePointer::Hourglass: return QCursor(Qt::WaitCursor);
    case MousePointer::Custom:
        // Without a mouse icon the pointer stays the kind's own.
        if (mouseIcon.isEmpty())
            return std::nullopt;
        // Read from disk at each call, so a missing file raises its error here.
        return mouseIconCursor(mouseIcon);
    default: throw Error::invalidPropertyValue();
    }
}

} // namespace forms
