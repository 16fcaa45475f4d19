// The control's toolbox image, 16 x 15 in the standard 16 colours: a small window with a dark blue
// title bar, and a yellow pencil lying across its lower right corner.
#include "BmpFile.h"
#include "Canvas.h"
#include "Pictures.h"

#include <cstdio>
#include <cstdlib>

namespace {

std::uint8_t inkOf(char letter)
{
    switch (letter) {
    case '.': return Ink::LightGrey;
    case 'K': return Ink::Black;
    case 'B': return Ink::DarkBlue;
    case 'W': return Ink::White;
    case 'R': return Ink::Red;
    case 'Y': return Ink::Yellow;
    case 'D': return Ink::DarkYellow;
    case 'G': return Ink::Grey;
    default:
        std::fprintf(stderr, "no ink for '%c'\n", letter);
        std::abort();
    }
}

} // namespace

QByteArray drawToolboxBitmap()
{
    const char *rows[] = {
        "................",
        "KKKKKKKKKKKK....",
        "KBBBBBBBBBBK....",
        "KBBBBBBBBBBK..R.",
        "KKKKKKKKKKKK.RRR",
        "KWWWWWWWWWWKRRRD",
        "KWWWWWWWWWWYRRD.",
        "KWWWWWWWWWYYYD..",
        "KWWWWWWWWYYYD...",
        "KWWWWWWWYYYD....",
        "KWWWWWWYYYDK....",
        "KWWWWWGYYDWK....",
        "KKKKKGGGDKKK....",
        "....KGG.........",
        "...K............",
    };
    pictures::IndexedImage image;
    image.width = 16;
    image.height = 15;
    const pictures::Palette16 &palette = pictures::standardPalette16();
    image.palette.assign(palette.begin(), palette.end());
    for (const char *row : rows)
        for (int x = 0; x < 16; ++x)
            image.pixels.push_back(inkOf(row[x]));
    return bmpFileBytes(image, 4);
}
