#pragma once

#include "IconFile.h"

#include <QPointF>
#include <vector>

// A square grid of 16-colour palette indices to draw a picture on, pixel by pixel.
class Canvas {
public:
    explicit Canvas(int size);

    int size() const { return mImage.size; }
    std::uint8_t at(int x, int y) const;
    void set(int x, int y, std::uint8_t index);

    // Fills every pixel whose centre lies inside the polygon (even-odd rule).
    void fillPolygon(const std::vector<QPointF> &corners, std::uint8_t index);
    void fillRect(int left, int top, int width, int height, std::uint8_t index);
    // Gives every drawn pixel that touches the background (or the edge) on one of its four sides
    // the outline colour.
    void outline(std::uint8_t index);

    const pictures::IconImage &image() const { return mImage; }

private:
    pictures::IconImage mImage;
};

// Palette indices of the standard 16 colours, by name.
namespace Ink {
inline constexpr std::uint8_t None = pictures::IconImage::kTransparent;
inline constexpr std::uint8_t Black = 0;
inline constexpr std::uint8_t DarkRed = 1;
inline constexpr std::uint8_t DarkGreen = 2;
inline constexpr std::uint8_t DarkYellow = 3;
inline constexpr std::uint8_t DarkBlue = 4;
inline constexpr std::uint8_t DarkMagenta = 5;
inline constexpr std::uint8_t DarkCyan = 6;
inline constexpr std::uint8_t LightGrey = 7;
inline constexpr std::uint8_t Grey = 8;
inline constexpr std::uint8_t Red = 9;
inline constexpr std::uint8_t Green = 10;
inline constexpr std::uint8_t Yellow = 11;
inline constexpr std::uint8_t Blue = 12;
inline constexpr std::uint8_t Magenta = 13;
inline constexpr std::uint8_t Cyan = 14;
inline constexpr std::uint8_t White = 15;
} // namespace Ink
