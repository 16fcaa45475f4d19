#pragma once

// Layouts are in twips, 1/1440 inch: 15 twips to a device-independent pixel at 96 dpi.
namespace forms {

inline constexpr int kTwipsPerPixel = 15;

// To whole pixels, a half rounded away from zero.
constexpr int twipsToPixels(int twips)
{
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}

constexpr double twipsToPixelsF(double twips) { return twips / kTwipsPerPixel; }
constexpr double pixelsToTwips(double pixels) { return pixels * kTwipsPerPixel; }

// Font points to pixels at 96 dpi, so that text keeps its size against the twip geometry.
constexpr double pointsToPixels(double points) { return points * 96.0 / 72.0; }

} // namespace forms
