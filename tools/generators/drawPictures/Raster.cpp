/*
 * Paints flat shapes onto one array of full-colour pixels and turns the result into a palette
 * picture. Rectangles and ellipses become corner lists, so all filling runs through fillPolygon,
 * which counts the sample points inside the shape and has blend mix the colour in by that count.
 * Shapes go straight into the pixels, so a later one covers an earlier one, and indexed reads
 * whatever has been painted when it is called.
 */
#include "Raster.h"

#include <QtMath>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

constexpr int kSamples = 4;

bool inside(const std::vector<QPointF> &corners, double px, double py)
{
    bool in = false;
    for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        const QPointF &a = corners[i];
        const QPointF &b = corners[j];
        // The first test passes only when the edge's ends lie on different sides of the ray, so
        // horizontal edges are skipped and the division cannot be by zero. Counting a corner on
        // the ray as not above it keeps two edges that meet there from both counting when the
        // outline passes through.
        if ((a.y() > py) != (b.y() > py) && px < (b.x() - a.x()) * (py - a.y()) / (b.y() - a.y()) + a.x())
            in = !in;
    }
    return in;
}

QRgb blend(QRgb under, QRgb over, int covered)
{
    const int total = kSamples * kSamples;
    // Adding half the total rounds to the nearest value: black under white with 8 of 16 samples
    // covered gives (0 * 8 + 255 * 8 + 8) / 16 = 128. With all 16 covered the result is exactly
    // the new colour.
    auto mix = [&](int a, int b) { return (a * (total - covered) + b * covered + total / 2) / total; };
    return qRgb(mix(qRed(under), qRed(over)), mix(qGreen(under), qGreen(over)), mix(qBlue(under), qBlue(over)));
}

} // namespace

Raster::Raster(int width, int height, QRgb background)
    : mWidth(width), mHeight(height), mPixels(std::size_t(width * height), background)
{
}

void Raster::fillPolygon(const std::vector<QPointF> &corners, QRgb colour)
{
    // The box starts inside out, so an empty corner list leaves no pixel to visit. Clamping it to
    // the picture lets shapes reach past the edges.
    double left = mWidth, top = mHeight, right = 0, bottom = 0;
    for (const QPointF &corner : corners) {
        left = std::min(left, corner.x());
        top = std::min(top, corner.y());
        right = std::max(right, corner.x());
        bottom = std::max(bottom, corner.y());
    }
    const int x0 = std::max(0, int(std::floor(left)));
    const int y0 = std::max(0, int(std::floor(top)));
    const int x1 = std::min(mWidth - 1, int(std::ceil(right)));
    const int y1 = std::min(mHeight - 1, int(std::ceil(bottom)));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            int covered = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx)
                    covered += inside(corners, x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples);
            if (covered > 0) {
                QRgb &pixel = mPixels[std::size_t(y * mWidth + x)];
                pixel = blend(pixel, colour, covered);
            }
        }
    }
}

void Raster::fillRect(double left, double top, double width, double height, QRgb colour)
{
    fillPolygon({{left, top}, {left + width, top}, {left + width, top + height}, {left, top + height}}, colour);
}

void Raster::fillEllipse(QPointF centre, double radiusX, double radiusY, QRgb colour, double angle)
{
    // A polygon fine enough that no corner shows at these sizes.
    std::vector<QPointF> corners;
    constexpr int kCorners = 96;
    for (int i = 0; i < kCorners; ++i) {
        const double t = 2 * M_PI * i / kCorners;
        const double x = radiusX * std::cos(t);
        const double y = radiusY * std::sin(t);
        // The point is found on the upright ellipse, then turned by angle (radians) about the
        // centre.
        corners.emplace_back(centre.x() + x * std::cos(angle) - y * std::sin(angle),
                             centre.y() + x * std::sin(angle) + y * std::cos(angle));
    }
    fillPolygon(corners, colour);
}

pictures::IndexedImage Raster::indexed() const
{
    pictures::IndexedImage image;
    image.width = mWidth;
    image.height = mHeight;
    std::map<QRgb, std::uint8_t> indexOf;
    for (QRgb pixel : mPixels) {
        auto found = indexOf.find(pixel);
        if (found == indexOf.end()) {
            // An index is one byte, so the palette must stop at 256 entries. Mixed shades along
            // the edges count too.
            if (image.palette.size() == 256) {
                std::fprintf(stderr, "a drawing holds more than 256 colours\n");
                std::abort();
            }
            found = indexOf.emplace(pixel, std::uint8_t(image.palette.size())).first;
            image.palette.push_back(pixel);
        }
        image.pixels.push_back(found->second);
    }
    return image;
}

std::vector<QPointF> star(QPointF centre, double radius, double pointAngle)
{
    // The inner corners lie where the lines between the points cross.
    const double inner = radius * std::sin(qDegreesToRadians(18.0)) / std::sin(qDegreesToRadians(126.0));
    std::vector<QPointF> corners;
    for (int i = 0; i < 10; ++i) {
        const double angle = pointAngle + i * M_PI / 5;
        const double r = i % 2 == 0 ? radius : inner;
        corners.emplace_back(centre.x() + r * std::cos(angle), centre.y() + r * std::sin(angle));
    }
    return corners;
}
