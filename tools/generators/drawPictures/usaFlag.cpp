// The flag of "美国" for the country facts form, by its published proportions (hoist 1): fly
// 1.9; thirteen stripes, red at top and bottom; a blue union over the top seven stripes, 0.76
// wide; fifty white stars of diameter 0.0616, one point upwards, in nine rows 0.054 apart,
// rows of six and of five in turn, their centres 0.063 apart across the union.
#include "Pictures.h"
#include "Raster.h"

#include <cmath>

QByteArray drawUsaFlag()
{
    const QRgb red = qRgb(0xB2, 0x22, 0x34);
    const QRgb white = qRgb(0xFF, 0xFF, 0xFF);
    const QRgb blue = qRgb(0x3C, 0x3B, 0x6E);
    const double hoist = 200; // pixels: the flag is 380 x 200
    Raster flag(int(1.9 * hoist), int(hoist), white);

    const double stripe = hoist / 13;
    for (int i = 0; i < 13; i += 2)
        flag.fillRect(0, i * stripe, flag.width(), stripe, red);
    flag.fillRect(0, 0, 0.76 * hoist, 7 * stripe, blue);

    const double across = 0.063 * hoist;
    const double down = 0.054 * hoist;
    const double radius = 0.0616 / 2 * hoist;
    for (int row = 1; row <= 9; ++row) {
        for (int column = 1; column <= 11; ++column) {
            // Odd rows hold the six stars at odd places, even rows the five between them.
            if ((row + column) % 2 != 0)
                continue;
            flag.fillPolygon(star(QPointF(column * across, row * down), radius, -M_PI / 2), white);
        }
    }
    return pictures::gifFileBytes(flag.indexed());
}
