// The control's toolbox image, 16 x 15 in the standard 16 colours: a small window with a dark blue
// title bar, and a yellow pencil lying across its lower right corner.
#include "BmpFile.h"
#include "Canvas.h"
#include "Pictures.h"
#include "PixelArt.h"

QByteArray drawToolboxBitmap()
{
    const char *rows[] = {
        "................",
        "KKKKKKKKKKKK....",
        "KbbbbbbbbbbK....",
        "KbbbbbbbbbbK..R.",
        "KKKKKKKKKKKK.RRR",
        "KWWWWWWWWWWKRRRy",
        "KWWWWWWWWWWYRRy.",
        "KWWWWWWWWWYYYy..",
        "KWWWWWWWWYYYy...",
        "KWWWWWWWYYYy....",
        "KWWWWWWYYYyK....",
        "KWWWWWGYYyWK....",
        "KKKKKGGGyKKK....",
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
            // A bitmap has no transparent pixels: around the picture shows the toolbox's light grey.
            image.pixels.push_back(row[x] == '.' ? Ink::LightGrey : inkOf(row[x]));
    return bmpFileBytes(image, 4);
}
