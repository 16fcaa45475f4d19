#pragma once

#include <QByteArray>
#include <QRgb>
#include <cstdint>
#include <vector>

namespace pictures {

// A picture of at most 256 colours: a palette index per pixel, row by row from the top.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<QRgb> palette;          // 1 to 256 colours
    std::vector<std::uint8_t> pixels;   // width * height indices into the palette
};

// The bytes of a GIF file (GIF89a, one image, no transparency) holding the picture, written by
// giflib. A picture that does not fit the format (no pixels, more than 256 colours, an index
// outside the palette, a side over 65535) gives an empty array.
QByteArray gifFileBytes(const IndexedImage &image);

} // namespace pictures
