/*
 * Draws pictures written as rows of letters by turning each letter into a palette index and
 * setting that pixel.
 */
#include "PixelArt.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::uint8_t inkOf(char letter)
{
    switch (letter) {
    case 'K': return Ink::Black;
    case 'W': return Ink::White;
    case 'L': return Ink::LightGrey;
    case 'G': return Ink::Grey;
    case 'C': return Ink::Cyan;
    case 'T': return Ink::DarkCyan;
    case 'M': return Ink::DarkMagenta;
    case 'R': return Ink::DarkRed;
    default:
        // An unlisted letter stops the program, so a typing slip in a drawing cannot pass
        // unnoticed.
        std::fprintf(stderr, "no ink for '%c'\n", letter);
        std::abort();
    }
}

} // namespace

void drawArt(Canvas &canvas, std::initializer_list<const char *> rows, int left, int top)
{
    int y = top;
    for (const char *row : rows) {
        for (int x = 0; row[x] != '\0'; ++x)
            if (row[x] != '.')
                canvas.set(left + x, y, inkOf(row[x]));
        // An empty row still moves down one pixel line.
        ++y;
    }
}
