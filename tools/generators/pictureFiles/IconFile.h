#pragma once

#include <QByteArray>
#include <QPoint>
#include <QRgb>
#include <array>
#include <cstdint>
#include <vector>

namespace pictures {

// The 16 colours of a 16-colour picture, in the standard order (0 black ... 15 white).
using Palette16 = std::array<QRgb, 16>;
const Palette16 &standardPalette16();

// One square image of an icon: a palette index per pixel, row by row from the top, or
// kTransparent where the background shows through.
struct IconImage {
    static constexpr std::uint8_t kTransparent = 0xFF;
    int size = 32;
    std::vector<std::uint8_t> pixels;
};

// The bytes of an icon file holding the images in 16 colours (4 bits a pixel, with the
// transparency mask), in the given order.
QByteArray iconFileBytes(const std::vector<IconImage> &images, const Palette16 &palette = standardPalette16());

// The bytes of a cursor file: the same images, each with its hot spot (the pixel that points).
QByteArray cursorFileBytes(const std::vector<IconImage> &images, const std::vector<QPoint> &hotSpots,
                           const Palette16 &palette = standardPalette16());

} // namespace pictures
