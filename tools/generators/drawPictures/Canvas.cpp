/*
 * Keeps a square grid of palette indices, row by row, and draws shapes on it. The shapes write
 * through set, which ignores points outside the grid, so they may overhang its edges.
 */
#include "Canvas.h"

Canvas::Canvas(int size)
{
    mImage.size = size;
    mImage.pixels.assign(std::size_t(size * size), Ink::None);
}

std::uint8_t Canvas::at(int x, int y) const
{
    // Outside counts as background, which is how outline also catches pixels on the canvas edge.
    if (x < 0 || y < 0 || x >= size() || y >= size())
        return Ink::None;
    return mImage.pixels[std::size_t(y * size() + x)];
}

void Canvas::set(int x, int y, std::uint8_t index)
{
    if (x >= 0 && y >= 0 && x < size() && y < size())
        mImage.pixels[std::size_t(y * size() + x)] = index;
}

void Canvas::fillPolygon(const std::vector<QPointF> &corners, std::uint8_t index)
{
    for (int y = 0; y < size(); ++y) {
        for (int x = 0; x < size(); ++x) {
            const double px = x + 0.5;
            const double py = y + 0.5;
            bool inside = false;
            // Each edge crossed to the right of the centre flips the state. For a square from 1 to
            // 3, centre 1.5 crosses one edge and is inside; 0.5 crosses two and is outside.
            for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
                const QPointF &a = corners[i];
                const QPointF &b = corners[j];
                // The first test rules out level edges, so the division never meets a zero height.
                if ((a.y() > py) != (b.y() > py) && px < (b.x() - a.x()) * (py - a.y()) / (b.y() - a.y()) + a.x())
                    inside = !inside;
            }
            if (inside)
                set(x, y, index);
        }
    }
}

void Canvas::fillRect(int left, int top, int width, int height, std::uint8_t index)
{
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            set(x, y, index);
}

void Canvas::outline(std::uint8_t index)
{
    // Neighbours are read from a copy, so outlining with None strips one layer instead of eating
    // onwards.
    const Canvas before = *this;
    for (int y = 0; y < size(); ++y)
        for (int x = 0; x < size(); ++x)
            if (before.at(x, y) != Ink::None
                && (before.at(x - 1, y) == Ink::None || before.at(x + 1, y) == Ink::None
                    || before.at(x, y - 1) == Ink::None || before.at(x, y + 1) == Ink::None))
                set(x, y, index);
}
