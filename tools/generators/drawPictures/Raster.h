#pragma once

#include "GifFile.h"

#include <QPointF>
#include <QRgb>
#include <vector>

// A picture in full colour to draw flat shapes on, edges smoothed by sampling each pixel on a
// 4 x 4 grid, then stored with a palette of the colours that occur (at most 256).
class Raster {
public:
    Raster(int width, int height, QRgb background);

    int width() const { return mWidth; }
    int height() const { return mHeight; }

    // Covers the part of each pixel that lies inside the polygon (even-odd rule) with the colour.
    void fillPolygon(const std::vector<QPointF> &corners, QRgb colour);
    void fillRect(double left, double top, double width, double height, QRgb colour);
    void fillEllipse(QPointF centre, double radiusX, double radiusY, QRgb colour, double angle = 0);

    QRgb pixel(int x, int y) const { return mPixels[std::size_t(y * mWidth + x)]; }

    // The picture with its palette; a drawing with more than 256 colours is a fault of the drawing.
    pictures::IndexedImage indexed() const;

private:
    int mWidth;
    int mHeight;
    std::vector<QRgb> mPixels;
};

// A regular five-pointed star: centre, radius of the circle through its points, and the
// direction of one point (radians, 0 pointing right, growing clockwise on screen).
std::vector<QPointF> star(QPointF centre, double radius, double pointAngle);
