#pragma once

#include "Sketch.h"

#include "text/Random.h"

#include <cmath>
#include <vector>

// The figures that the generator's next values make, read in the order the automatic drawing
// takes them: kind and colour, then x, y for a point, x1, y1, x2, y2 for a line, or x, y and
// radius for a circle. The raw values are drawn first, so this does not go through randomFigure().
inline std::vector<Figure> replayFigures(int count, float *valueAfter = nullptr)
{
    std::vector<float> r(8 * std::size_t(count) + 1);
    for (float &value : r)
        value = forms::rnd();
    std::size_t next = 0;
    const auto whole = [&](int n) { return float(std::floor(r.at(next++) * n)); };
    std::vector<Figure> figures;
    for (int i = 0; i < count; ++i) {
        Figure f;
        f.kind = int(whole(3)) + 1;
        f.colorIndex = int(whole(16));
        f.x1 = whole(11);
        f.y1 = whole(11);
        if (f.kind == Figure::Line) {
            f.x2 = whole(11);
            f.y2 = whole(11);
        } else if (f.kind == Figure::Circle) {
            f.radius = whole(6);
        }
        figures.push_back(f);
    }
    if (valueAfter)
        *valueAfter = r.at(next);
    return figures;
}
