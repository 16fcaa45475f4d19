/*
 * Takes pictures of widgets as they stand in their window and measures colours in such pictures.
 * The measuring functions work on plain images and answer even when the area asked for holds no
 * pixels.
 */
#include "testing/Looks.h"

#include <QPixmap>
#include <QWidget>

namespace forms::testing {

QImage shownImage(QWidget *widget)
{
    QWidget *window = widget->window();
    return window->grab(QRect(widget->mapTo(window, QPoint(0, 0)), widget->size())).toImage();
}

std::optional<QColor> ringColour(const QImage &image, int inset)
{
    // In an image of 10 by 8 pixels an inset of 2 gives the ring from (2, 2) to (7, 5); an inset
    // of 4 leaves no row, so there is no colour to give.
    const QRect ring = image.rect().adjusted(inset, inset, -inset, -inset);
    if (ring.isEmpty())
        return std::nullopt;
    const QRgb first = image.pixel(ring.topLeft());
    for (int x = ring.left(); x <= ring.right(); ++x)
        if (image.pixel(x, ring.top()) != first || image.pixel(x, ring.bottom()) != first)
            return std::nullopt;
    for (int y = ring.top(); y <= ring.bottom(); ++y)
        if (image.pixel(ring.left(), y) != first || image.pixel(ring.right(), y) != first)
            return std::nullopt;
    return QColor(first);
}

QColor darkestPixel(const QImage &image, QRect part)
{
    QColor darkest = Qt::white;
    // Clipping keeps pixel() within the image. A part wholly outside it leaves both loops without
    // a turn, and the answer is white.
    part &= image.rect();
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x) {
            const QColor colour(image.pixel(x, y));
            if (colour.lightness() < darkest.lightness())
                darkest = colour;
        }
    return darkest;
}

} // namespace forms::testing
