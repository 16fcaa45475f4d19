/*
 * Builds whole BMP files in memory, from a picture with a palette or from a full-colour raster.
 * Multi-byte header fields go through a little-endian writer, while the signature, palette and
 * rows are appended directly to the same array. Statement order is therefore file order, and the
 * sizes in the header have to be known before the first pixel is written.
 */
#include "BmpFile.h"

#include "Raster.h"

#include "core/LittleEndian.h"

#include <cstdio>
#include <cstdlib>

QByteArray bmpFileBytes(const pictures::IndexedImage &image, int bitsPerPixel)
{
    const int colours = 1 << bitsPerPixel;
    // Stops the program on any other depth, or on a palette too long for it, such as 17 colours at
    // 4 bits.
    if ((bitsPerPixel != 4 && bitsPerPixel != 8) || int(image.palette.size()) > colours) {
        std::fprintf(stderr, "a %d-bit bitmap cannot hold %zu colours\n", bitsPerPixel, image.palette.size());
        std::abort();
    }
    // Rows end on a four-byte boundary: 9 pixels at 8 bits are 72 bits, rounded up to 3 words or
    // 12 bytes.
    const int rowBytes = (image.width * bitsPerPixel + 31) / 32 * 4;
    // Counts a full table of four-byte entries however few colours the picture has: 118 at 4 bits,
    // 1078 at 8.
    const std::uint32_t pixelsAt = 14 + 40 + 4 * colours;
    const std::uint32_t size = pixelsAt + std::uint32_t(rowBytes * image.height);

    QByteArray out;
    forms::LittleEndianWriter fields(out);
    out += "BM";
    fields.put<std::uint32_t>(size);
    fields.put<std::uint32_t>(0);
    fields.put<std::uint32_t>(pixelsAt);
    fields.put<std::uint32_t>(40);
    fields.put<std::int32_t>(image.width);
    fields.put<std::int32_t>(image.height);
    fields.put<std::uint16_t>(1);
    fields.put<std::uint16_t>(std::uint16_t(bitsPerPixel));
    fields.put<std::uint32_t>(0);  // no compression
    fields.put<std::uint32_t>(std::uint32_t(rowBytes * image.height));
    fields.put<std::int32_t>(3780);  // 96 dots an inch, in dots a metre
    fields.put<std::int32_t>(3780);
    fields.put<std::uint32_t>(std::uint32_t(colours));
    fields.put<std::uint32_t>(0);
    // Must write exactly as many entries as pixelsAt allows for, so missing colours become black.
    // Each entry is blue, green, red and a zero byte.
    for (int i = 0; i < colours; ++i) {
        const QRgb colour = i < int(image.palette.size()) ? image.palette[std::size_t(i)] : 0;
        out += char(qBlue(colour));
        out += char(qGreen(colour));
        out += char(qRed(colour));
        out += '\0';
    }
    for (int y = image.height - 1; y >= 0; --y) {
        // The zero fill supplies the padding and gives the 4-bit case clear bytes to combine into.
        QByteArray row(rowBytes, '\0');
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t index = image.pixels[std::size_t(y * image.width + x)];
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
    // 6 pixels take 18 bytes and are padded to 20.
    const int rowBytes = (raster.width() * 3 + 3) / 4 * 4;
    const std::uint32_t pixelsAt = 14 + 40;
    QByteArray out;
    forms::LittleEndianWriter fields(out);
    out += "BM";
    fields.put<std::uint32_t>(pixelsAt + std::uint32_t(rowBytes * raster.height()));
    fields.put<std::uint32_t>(0);
    fields.put<std::uint32_t>(pixelsAt);
    fields.put<std::uint32_t>(40);
    fields.put<std::int32_t>(raster.width());
    fields.put<std::int32_t>(raster.height());
    fields.put<std::uint16_t>(1);
    fields.put<std::uint16_t>(24);
    fields.put<std::uint32_t>(0);
    fields.put<std::uint32_t>(std::uint32_t(rowBytes * raster.height()));
    fields.put<std::int32_t>(3780);
    fields.put<std::int32_t>(3780);
    // No palette follows, so the pixels start right after the headers, at 54.
    fields.put<std::uint32_t>(0);
    fields.put<std::uint32_t>(0);
    for (int y = raster.height() - 1; y >= 0; --y) {
        QByteArray row(rowBytes, '\0');
        for (int x = 0; x < raster.width(); ++x) {
            const QRgb colour = raster.pixel(x, y);
            // The format stores blue first, the reverse of the usual red, green, blue.
            row[3 * x] = char(qBlue(colour));
            row[3 * x + 1] = char(qGreen(colour));
            row[3 * x + 2] = char(qRed(colour));
        }
        out += row;
    }
    return out;
}
