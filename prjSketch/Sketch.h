#pragma once

#include "forms/basics/Colors.h"

#include <array>

// The drawing pad's fixed 16-colour palette, indexed 0 to 15.
inline constexpr std::array<forms::OleColor, 16> kPalette = {
    0x00000000, 0x00800000, 0x00008000, 0x00808000, 0x00000080, 0x00800080, 0x00008080, 0x00C0C0C0,
    0x00808080, 0x00FF0000, 0x0000FF00, 0x00FFFF00, 0x000000FF, 0x00FF00FF, 0x0000FFFF, 0x00FFFFFF,
};

// One figure of the automatic drawing, in the pad's 10 x 10 user scale. The values are
// single-precision whole numbers: coordinates 0 to 10, radius 0 to 5.
struct Figure {
    enum Kind { Point = 1, Line = 2, Circle = 3 };
    int kind = Point;
    int colorIndex = 0;
    float x1 = 0;
    float y1 = 0;
    float x2 = 0;     // lines only
    float y2 = 0;     // lines only
    float radius = 0; // circles only

    bool operator==(const Figure &) const = default;
};

// The next random figure: kind, then colour index (taken for every figure), then 2 values for a
// point (x, y), 4 for a line (x1, y1, x2, y2) or 3 for a circle (x, y, radius), in that order.
Figure randomFigure();

// The remembered pointer Y: rounded to a 16-bit integer, a half to the even neighbour. A pointer
// held far beyond the pad's edge can lie outside the 16-bit range; it is clamped to it.
short rememberedY(float y);
