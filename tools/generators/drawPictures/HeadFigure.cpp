#include "HeadFigure.h"

#include "PixelArt.h"

namespace {

void drawHead32(Canvas &canvas)
{
    drawArt(canvas, {
        ".......GGGGGGG",
        ".....GGGGGGGGGGG",
        "....GGGGGGGGGGGGG",
        "...GGGGGGGGGGGGGGG",
        "...GGGGGGGGGWWWWWW",
        "..GGGGGGGGWWWWWWWWW",
        "..GGGGGGGWWWWKKKWWW",
        "..GGGGGGWWWWWWKWWWW",
        "..GGGKGGWWWWWWWWWWWW",
        "..GGKGGWWWWWWWWWWWWWW",
        "...GGKGWWWWWWWWWWWWWWW",
        "...GGGGWWWWWWWWWWWWWW",
        "...GGGWWWWWWWWWWWWWW",
        "....GGWWWWWWWWWKKKWW",
        ".....GWWWWWWWWWWWWW",
        "......WWWWWWWWWWWW",
        ".......WWWWWWWWWW",
        "........WWWWW",
        "........WWWWW",
        "....ccccccccccccc",
        "...ccccccccccccccc",
        "..ccccccccccccccccc",
        "..ccccccccccccccccc",
    }, 0, 9);
}

// Drawn over the outline: the mark under the chin.
void drawDetails32(Canvas &canvas)
{
    drawArt(canvas, {
        "..............mm",
        "..............mm",
    }, 0, 25);
}

void drawHead16(Canvas &canvas)
{
    drawArt(canvas, {
        "..GGGGG",
        ".GGGGGGWW",
        "GGGGGWWWWW",
        "GGKGWWWKWW",
        "GGGGWWWWWWW",
        ".GGWWWWWWWW",
        ".GWWWWWKKW",
        "..WWWWWWW",
        "....WWW",
        ".ccccccccc",
        "ccccccccccc",
    }, 0, 5);
}

// Drawn over the outline: the collar's face and the mark under the chin.
void drawDetails16(Canvas &canvas)
{
    drawArt(canvas, {
        ".......m",
        "",
        "",
        ".ccccccccc",
    }, 0, 12);
}

} // namespace

int signFaceSide(int size) { return size == 16 ? 5 : 10; }

pictures::IconImage headWithSign(int size, std::initializer_list<const char *> mark)
{
    Canvas canvas(size);
    if (size == 16) {
        drawHead16(canvas);
        canvas.outline(Ink::Black);
        drawDetails16(canvas);
    } else {
        drawHead32(canvas);
        canvas.outline(Ink::Black);
        drawDetails32(canvas);
    }

    // The sign in the upper right corner: a grey frame one pixel wide round the light grey face.
    const int face = signFaceSide(size);
    const int left = size - face - 2;
    canvas.fillRect(left, 0, face + 2, face + 2, Ink::Grey);
    canvas.fillRect(left + 1, 1, face, face, Ink::LightGrey);
    drawArt(canvas, mark, left + 1, 1);
    return canvas.image();
}
