#pragma once

#include <QPointF>
#include <vector>

// Whether the point lies inside the polygon, by the even-odd rule: a ray from it to the right
// crosses the polygon's edges an odd number of times.
inline bool insidePolygon(const std::vector<QPointF> &corners, QPointF point)
{
    bool inside = false;
    for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        const QPointF &a = corners[i];
        const QPointF &b = corners[j];
        if ((a.y() > point.y()) != (b.y() > point.y())
            && point.x() < (b.x() - a.x()) * (point.y() - a.y()) / (b.y() - a.y()) + a.x())
            inside = !inside;
    }
    return inside;
}
