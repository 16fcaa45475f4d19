/*
 * Builds whole BMP files in memory, either from a picture with a palette or from a full-colour
 * raster. Both forms append a 14-byte file header, a 40-byte information header, the palette if
 * there is one, and then the pixel rows. Nothing is patched afterwards: sizes and offsets are
 * worked out first, and the order of the appends is the file layout.
 */
#include "BmpFile.h"

#include "Raster.h"

#include <QtEndian>
#include <cstdio>
#include <cstdlib>

namespace {

// The type named at the call sets how many bytes are appended, so it must match the field's width:
// put<std::uint16_t>(out, 24) appends 18 00.
template <class T>
void put(QByteArray &out, T value)
{
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

} // namespace

QByteArray bmpFileBytes(const pictures::IndexedImage &image, int bitsPerPixel)
{
    const int colours = 1 << bitsPerPixel;
    if ((bitsPerPixel != 4 && bitsPerPixel != 8) || int(image.palette.size()) > colours) {
        std::fprintf(stderr, "a %d-bit bitmap cannot hold %zu colours\n", bitsPerPixel, image.palette.size());
        std::abort();
    }
    // Rounds a row up to whole 32-bit words: 10 pixels at 4 bits are 40 bits, which take 2 words
    // or 8 bytes.
    const int rowBytes = (image.width * bitsPerPixel + 31) / 32 * 4;
    const std::uint32_t pixelsAt = 14 + 40 + 4 * colours;
    const std::uint32_t size = pixelsAt + std::uint32_t(rowBytes * image.height);

    QByteArray out;
    out += "BM";
    put<std::uint32_t>(out, size);
    put<std::uint32_t>(out, 0);
    put<std::uint32_t>(out, pixelsAt);
    put<std::uint32_t>(out, 40);
    put<std::int32_t>(out, image.width);
    // A positive height tells readers that the bottom row comes first.
    put<std::int32_t>(out, image.height);
    put<std::uint16_t>(out, 1);
    put<std::uint16_t>(out, std::uint16_t(bitsPerPixel));
    put<std::uint32_t>(out, 0);  // no compression
    put<std::uint32_t>(out, std::uint32_t(rowBytes * image.height));
    put<std::int32_t>(out, 3780);  // 96 dots an inch, in dots a metre
    put<std::int32_t>(out, 3780);
    put<std::uint32_t>(out, std::uint32_t(colours));
    put<std::uint32_t>(out, 0);
    // The table is filled up with black to its full length, because pixelsAt counts every entry:
    // at 4 bits the pixels start at 118.
    for (int i = 0; i < colours; ++i) {
        const QRgb colour = i < int(image.palette.size()) ? image.palette[std::size_t(i)] : 0;
        out += char(qBlue(colour));
        out += char(qGreen(colour));
        out += char(qRed(colour));
        out += '\0';
    }
    for (int y = image.height - 1; y >= 0; --y) {
        QByteArray row(rowBytes, '\0');
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t index = image.pixels[std::size_t(y * image.width + x)];
            // At 4 bits two pixels share a byte, the left one in the high half: indices 3 and 10
            // give 0x3A. Indices must stay below 16 here, as they are combined without a mask.
            if (bitsPerPixel == 8)
                row[x] = char(index);
            else
                row[x / 2] = char(row[x / 2] | (x % 2 == 0 ? index << 4 : index));
        }
        out += row;
    }
    return out;
}

QByteArray bmpFileBytes(const Raster &raster)
{
    // Pads the three bytes a pixel to a multiple of four: 5 pixels take 15 bytes, stored as 16.
    const int rowBytes = (raster.width() * 3 + 3) / 4 * 4;
    const std::uint32_t pixelsAt = 14 + 40;
    QByteArray out;
    out += "BM";
    put<std::uint32_t>(out, pixelsAt + std::uint32_t(rowBytes * raster.height()));
    put<std::uint32_t>(out, 0);
    put<std::uint32_t>(out, pixelsAt);
    put<std::uint32_t>(out, 40);
    put<std::int32_t>(out, raster.width());
    put<std::int32_t>(out, raster.height());
    put<std::uint16_t>(out, 1);
    put<std::uint16_t>(out, 24);
    put<std::uint32_t>(out, 0);
    put<std::uint32_t>(out, std::uint32_t(rowBytes * raster.height()));
    put<std::int32_t>(out, 3780);
    put<std::int32_t>(out, 3780);
    put<std::uint32_t>(out, 0);
    put<std::uint32_t>(out, 0);
    for (int y = raster.height() - 1; y >= 0; --y) {
        QByteArray row(rowBytes, '\0');
        for (int x = 0; x < raster.width(); ++x) {
            const QRgb colour = raster.pixel(x, y);
            row[3 * x] = char(qBlue(colour));
            row[3 * x + 1] = char(qGreen(colour));
            row[3 * x + 2] = char(qRed(colour));
        }
        out += row;
    }
    return out;
}
