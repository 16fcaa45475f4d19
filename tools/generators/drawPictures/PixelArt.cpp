/*
 * Turns pictures written as rows of letters into canvas pixels: drawArt walks the rows and asks
 * inkOf for the palette ink of every letter except '.', which it skips before the lookup.
 */
#include "PixelArt.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

std::uint8_t inkOf(char letter)
{
    switch (letter) {
    case 'K': return Ink::Black;
    case 'G': return Ink::Grey;
    case 'L': return Ink::LightGrey;
    case 'W': return Ink::White;
    case 'R': return Ink::Red;
    case 'r': return Ink::DarkRed;
    case 'Y': return Ink::Yellow;
    case 'y': return Ink::DarkYellow;
    case 'B': return Ink::Blue;
    case 'b': return Ink::DarkBlue;
    case 'C': return Ink::Cyan;
    case 'c': return Ink::DarkCyan;
    case 'M': return Ink::Magenta;
    case 'm': return Ink::DarkMagenta;
    default:
        std::fprintf(stderr, "no ink for '%c'\n", letter);
        std::abort();
    }
}

void drawArt(Canvas &canvas, std::initializer_list<const char *> rows, int left, int top)
{
    int y = top;
    for (const char *row : rows) {
        // Each row ends at its own terminator, so rows may differ in length without reading past a
        // short one.
        for (int x = 0; row[x] != '\0'; ++x)
            if (row[x] != '.')
                canvas.set(left + x, y, inkOf(row[x]));
        ++y;
    }
}
