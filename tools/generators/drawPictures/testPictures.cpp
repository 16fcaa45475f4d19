// Pictures that the runtime's tests read: an icon and a cursor whose every pixel and hot spot the
// tests know, so that what the runtime makes of them can be checked exactly.
#include "Canvas.h"
#include "IconFile.h"
#include "Pictures.h"

namespace {

pictures::IconImage filled(int size, std::uint8_t index)
{
    Canvas canvas(size);
    canvas.fillRect(0, 0, size, size, index);
    return canvas.image();
}

} // namespace

// 32 x 32, transparent but for a bright red top-left and a black bottom-right pixel; then 16 x 16
// in dark cyan.
QByteArray drawTestIcon()
{
    Canvas big(32);
    big.set(0, 0, Ink::Red);
    big.set(31, 31, Ink::Black);
    return pictures::iconFileBytes({big.image(), filled(16, Ink::DarkCyan)});
}

// White, 16 x 16 first with its hot spot at (0, 5), then 32 x 32 with its hot spot at (0, 10).
QByteArray drawTestCursor()
{
    return pictures::cursorFileBytes({filled(16, Ink::White), filled(32, Ink::White)}, {QPoint(0, 5), QPoint(0, 10)});
}
