#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <optional>

class QWidget;

namespace forms::testing {

// What a user sees of a widget: its window's pixels where the widget stands, with whatever
// covers it there. The window must be shown.
QImage shownImage(QWidget *widget);

// The one colour of every pixel on the ring `inset` pixels inside the image's edges; none when
// the ring has more than one colour.
std::optional<QColor> ringColour(const QImage &image, int inset = 0);

// The darkest pixel of a part of the image: where a text is drawn on a lighter ground, the
// colour of its ink at full strength.
QColor darkestPixel(const QImage &image, QRect part);

} // namespace forms::testing
