// The pointing hand of the object names form: a white glove seen from the side, its index finger
// stretched out to the left edge about a third of the way down, the other fingers folded under it
// with light grey shading, and at the right a cuff of two black bands with cyan above light grey
// between them. A cursor file, so that the finger tip is the pointer's hot spot.
#include "PixelArt.h"
#include "Pictures.h"

namespace {

pictures::IconImage hand32()
{
    Canvas canvas(32);
    drawArt(canvas, {
        "................................",
        "................................",
        "................................",
        "................................",
        "................................",
        "........................KKKKKKKK",
        "...............KKKKKKKKKKKCCCCKK",
        "..............KWWWWWWWWWKKCCCCKK",
        ".KKKKKKKKKKKKKWWWWWWWWWWKKCCCCKK",
        "KWWWWWWWWWWWWWWWWWWWWWWWKKCCCCKK",
        "KWWWWWWWWWWWWWWWWWWWWWWWKKCCCCKK",
        "KWWWWWWWWWWWWWWWWWWWWWWWKKCCCCKK",
        ".KKKKKKKKKKWWWWWWWWWWWWWKKCCCCKK",
        "........KWWWWWWWWWWWWWWWKKCCCCKK",
        "........KWWWWWWWWWWWWWWWKKCCCCKK",
        "........KLLLLLLWWWWWWWWWKKCCCCKK",
        ".........KKKKKKWWWWWWWWWKKLLLLKK",
        ".........KWWWWWWWWWWWWWWKKLLLLKK",
        ".........KWWWWWWWWWWWWWWKKLLLLKK",
        ".........KLLLLLWWWWWWWWWKKLLLLKK",
        "..........KKKKKWWWWWWWWWKKLLLLKK",
        "..........KWWWWWWWWWWWWWKKLLLLKK",
        "..........KWWWWWWWWWWWWWKKLLLLKK",
        "..........KLLLLLLWWWWWWWKKLLLLKK",
        "...........KKKKKKKWWWWWKKKLLLLKK",
        "..................KKKKKKKKLLLLKK",
        "........................KKKKKKKK",
    });
    return canvas.image();
}

pictures::IconImage hand16()
{
    Canvas canvas(16);
    drawArt(canvas, {
        "................",
        "................",
        "............KKKK",
        ".......KKKKKKCCK",
        ".KKKKKKWWWWWKCCK",
        "KWWWWWWWWWWWKCCK",
        ".KKKKKWWWWWWKCCK",
        "....KWWWWWWWKCCK",
        "....KLLLWWWWKLLK",
        ".....KKKWWWWKLLK",
        ".....KWWWWWWKLLK",
        ".....KLLLWWWKLLK",
        "......KKKKKKKLLK",
        "............KKKK",
    });
    return canvas.image();
}

} // namespace

QByteArray drawHandCursor()
{
    // The hot spot: the middle of the finger tip, on the left edge.
    return pictures::cursorFileBytes({hand32(), hand16()}, {QPoint(0, 10), QPoint(0, 5)});
}
