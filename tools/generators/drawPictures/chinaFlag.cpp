// The flag of "中国" for the country facts form, by its published construction: a red field of
// 3 : 2; the upper hoist quarter divided into 15 x 10 squares; the large yellow star centred 5
// squares from the hoist and from the top, 3 squares to its points, one point upwards; four small
// stars of 1 square to their points, centred at (10, 2), (12, 4), (12, 7) and (10, 9), each with
// one point towards the centre of the large star.
#include "Pictures.h"
#include "Raster.h"

#include <cmath>

QByteArray drawChinaFlag()
{
    const QRgb red = qRgb(0xEE, 0x1C, 0x25);
    const QRgb yellow = qRgb(0xFF, 0xFF, 0x00);
    const double square = 10; // pixels: the flag is 300 x 200
    Raster flag(int(30 * square), int(20 * square), red);

    const QPointF large(5 * square, 5 * square);
    flag.fillPolygon(star(large, 3 * square, -M_PI / 2), yellow);
    for (const QPointF at : {QPointF(10, 2), QPointF(12, 4), QPointF(12, 7), QPointF(10, 9)}) {
        const QPointF centre = at * square;
        const QPointF towards = large - centre;
        flag.fillPolygon(star(centre, square, std::atan2(towards.y(), towards.x())), yellow);
    }
    return pictures::gifFileBytes(flag.indexed());
}
