/*
 * Builds icon and cursor files in memory from square 16-colour images. Both public functions go
 * through one routine, which differs only in the type number and in two fields of each directory
 * entry. It first turns each image into its bitmap, because the directory in front needs their
 * lengths and offsets, then writes the directory and appends the bitmaps in the same order.
 */
#include "IconFile.h"

#include "core/LittleEndian.h"

namespace pictures {

const Palette16 &standardPalette16()
{
    // A colour's position is the number stored in the pixels, so reordering the entries recolours
    // existing images.
    static const Palette16 palette = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255),
    };
    return palette;
}

namespace {

// The image as stored in the file: a bitmap header with twice the height, the palette, the colour
// bits and the mask, rows from the bottom up, each row padded to 4 bytes.
QByteArray bitmapBytes(const IconImage &image, const Palette16 &palette)
{
    // The caller must supply n * n pixels, each kTransparent or below 16, since an index gets four
    // bits.
    const int n = image.size;
    // Rows are rounded up to whole 32-bit words: for n = 16 the colour row takes 95 / 32 * 4 = 8
    // bytes and the mask row 47 / 32 * 4 = 4.
    const int colourRow = (n * 4 + 31) / 32 * 4;
    const int maskRow = (n + 31) / 32 * 4;
    QByteArray out;
    // The writer and the direct appends below fill the same array, so the calls must stay in file
    // order.
    forms::LittleEndianWriter fields(out);
    fields.put<std::uint32_t>(40);
    fields.put<std::uint32_t>(std::uint32_t(n));
    fields.put<std::uint32_t>(std::uint32_t(n * 2));
    fields.put<std::uint16_t>(1);
    fields.put<std::uint16_t>(4);
    fields.put<std::uint32_t>(0);
    fields.put<std::uint32_t>(std::uint32_t((colourRow + maskRow) * n));
    fields.put<std::uint32_t>(0);
    fields.put<std::uint32_t>(0);
    fields.put<std::uint32_t>(16);
    fields.put<std::uint32_t>(0);
    // Palette entries are stored blue first, with a fourth byte of zero.
    for (QRgb colour : palette) {
        out.append(char(qBlue(colour)));
        out.append(char(qGreen(colour)));
        out.append(char(qRed(colour)));
        out.append(char(0));
    }
    for (int y = n - 1; y >= 0; --y) {
        QByteArray row(colourRow, 0);
        for (int x = 0; x < n; ++x) {
            std::uint8_t index = image.pixels[std::size_t(y * n + x)];
            // 0xFF does not fit in four bits and would spill into the pixel sharing the byte.
            // Index 0 stands in, and the mask marks the pixel as transparent.
            if (index == IconImage::kTransparent)
                index = 0;
            // The even column takes the high half of the byte: x = 30 and x = 31 share byte 15.
            row[x / 2] = char(row[x / 2] | (x % 2 == 0 ? index << 4 : index));
        }
        out.append(row);
    }
    for (int y = n - 1; y >= 0; --y) {
        QByteArray row(maskRow, 0);
        // The leftmost pixel is the highest bit: x = 10 sets 0x80 >> 2 = 0x20 in byte 1.
        for (int x = 0; x < n; ++x)
            if (image.pixels[std::size_t(y * n + x)] == IconImage::kTransparent)
                row[x / 8] = char(row[x / 8] | 0x80 >> (x % 8));
        out.append(row);
    }
    return out;
}

// The icon file format; a cursor file (type 2) is the same but for the hot spot of each image,
// which takes the place of the planes and bit count of the directory entry.
QByteArray directoryFileBytes(std::uint16_t type, const std::vector<IconImage> &images,
                              const std::vector<QPoint> &hotSpots, const Palette16 &palette)
{
    std::vector<QByteArray> bitmaps;
    for (const IconImage &image : images)
        bitmaps.push_back(bitmapBytes(image, palette));
    QByteArray out;
    forms::LittleEndianWriter fields(out);
    fields.put<std::uint16_t>(0);
    fields.put<std::uint16_t>(type);
    fields.put<std::uint16_t>(std::uint16_t(images.size()));
    // The first bitmap follows the 6-byte header and 16 bytes for each entry, so with two images
    // it starts at 38.
    std::uint32_t offset = 6 + 16 * std::uint32_t(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const int n = images[i].size;
        // Width and height have one byte each, in which 0 means 256.
        out.append(char(n >= 256 ? 0 : n));
        out.append(char(n >= 256 ? 0 : n));
        out.append(char(16));
        out.append(char(0));
        if (type == 2) {
            // An image without a hot spot of its own gets its centre, (16, 16) for size 32.
            const QPoint hot = i < hotSpots.size() ? hotSpots[i] : QPoint(n / 2, n / 2);
            fields.put<std::uint16_t>(std::uint16_t(hot.x()));
            fields.put<std::uint16_t>(std::uint16_t(hot.y()));
        } else {
            fields.put<std::uint16_t>(1);
            fields.put<std::uint16_t>(4);
        }
        fields.put<std::uint32_t>(std::uint32_t(bitmaps[i].size()));
        fields.put<std::uint32_t>(offset);
        offset += std::uint32_t(bitmaps[i].size());
    }
    for (const QByteArray &bitmap : bitmaps)
        out.append(bitmap);
    return out;
}

} // namespace

QByteArray iconFileBytes(const std::vector<IconImage> &images, const Palette16 &palette)
{
    return directoryFileBytes(1, images, {}, palette);
}

QByteArray cursorFileBytes(const std::vector<IconImage> &images, const std::vector<QPoint> &hotSpots,
                           const Palette16 &palette)
{
    return directoryFileBytes(2, images, hotSpots, palette);
}

} // namespace pictures
