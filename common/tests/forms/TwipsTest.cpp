#include "forms/Colors.h"
#include "forms/Twips.h"

#include <gtest/gtest.h>

namespace {

TEST(Twips, ConvertToPixelsAt15PerPixel)
{
    struct Case {
        int twips;
        int pixels;
    };
    for (const Case c : {Case{0, 0}, {15, 1}, {5175, 345}, {2985, 199}, {7, 0}, {8, 1}, {-8, -1}, {1455, 97}})
        EXPECT_EQ(forms::twipsToPixels(c.twips), c.pixels) << c.twips;
}

TEST(Colors, PlainAndSystemColoursMapToScreenColours)
{
    struct Case {
        forms::OleColor value;
        QColor expected;
    };
    const Case cases[] = {
        {0x00FF0000, QColor(0, 0, 255)},      // &H00BBGGRR&: blue
        {0x00808000, QColor(0, 128, 128)},    // dark cyan
        {0x000000FF, QColor(255, 0, 0)},
        {0x8000000E, QColor(255, 255, 255)},  // highlight text: white
        {0x8000000F, QColor(240, 240, 240)},  // button face
        {0x800000FF, QColor(0, 0, 0)},        // no such system colour
    };
    for (const Case &c : cases)
        EXPECT_EQ(forms::toQColor(c.value), c.expected) << std::hex << c.value;
    EXPECT_EQ(forms::fromQColor(QColor(0, 0, 255)), 0x00FF0000u);
}

} // namespace
