/*
 * Draws the random values that make up one figure and turns a pointer position into a 16-bit
 * number.
 */
#include "Sketch.h"

#include "text/Conversions.h"
#include "text/Random.h"

#include <algorithm>
#include <cmath>

using forms::Int;
using forms::rnd;

Figure randomFigure()
{
    Figure figure;
    // rnd() stays below 1, so this gives 1 to 3: 0.7 * 3 is 2.1, cut to 2, plus 1 is 3, a circle.
    figure.kind = int(Int(rnd() * 3) + 1);
    figure.colorIndex = int(Int(rnd() * 16));
    switch (figure.kind) {
    case Figure::Point:
        figure.x1 = float(Int(rnd() * 11));
        figure.y1 = float(Int(rnd() * 11));
        break;
    case Figure::Line:
        figure.x1 = float(Int(rnd() * 11));
        figure.y1 = float(Int(rnd() * 11));
        figure.x2 = float(Int(rnd() * 11));
        figure.y2 = float(Int(rnd() * 11));
        break;
    case Figure::Circle:
        figure.x1 = float(Int(rnd() * 11));
        figure.y1 = float(Int(rnd() * 11));
        figure.radius = float(Int(rnd() * 6));
        break;
    }
    return figure;
}

short rememberedY(float y)
{
    // The pointer's coordinates are finite; a NaN could only come from a broken event and counts as 0.
    const double clamped = std::isnan(y) ? 0.0 : std::clamp(double(y), -32768.0, 32767.0);
    // Clamping comes before rounding because 32767.5 would round to 32768, which a short cannot
    // hold.
    return forms::toInt16(clamped);
}
