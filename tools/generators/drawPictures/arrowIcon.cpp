// The transfer button's arrow: a thick arrow pointing right, dark cyan with a black outline.
#include "Canvas.h"
#include "Pictures.h"

namespace {

// The arrow in a square of `size` pixels: `length` long and `height` high, centred, with a shaft
// `shaft` high and a head taking `head` pixels of the length.
pictures::IconImage arrow(int size, int length, int height, int shaft, int head)
{
    Canvas canvas(size);
    const double left = (size - length) / 2.0;
    const double right = left + length;
    const double middle = size / 2.0;
    const double neck = right - head;
    canvas.fillPolygon({{left, middle - shaft / 2.0},
                        {neck, middle - shaft / 2.0},
                        {neck, middle - height / 2.0},
                        {right, middle},
                        {neck, middle + height / 2.0},
                        {neck, middle + shaft / 2.0},
                        {left, middle + shaft / 2.0}},
                       Ink::DarkCyan);
    canvas.outline(Ink::Black);
    return canvas.image();
}

} // namespace

QByteArray drawArrowIcon()
{
    // The head's corners fall between pixel centres: one pixel more on paper gives the height on screen.
    return pictures::iconFileBytes({arrow(32, 20, 23, 10, 11), arrow(16, 10, 12, 5, 6)});
}
