/*
 * Checks that twips become the nearest whole pixel on either side of zero: 7 gives 0, 8 gives 1.
 */
#include "forms/basics/Colors.h"
#include "forms/basics/Twips.h"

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

} // namespace
