/*
 * Checks the palette, the random figures and the rounding of the pointer's Y without opening the
 * form. The figure tests seed the generator themselves, so they repeat exactly; one compares
 * randomFigure() with figures rebuilt from the same raw values.
 */
#include "FigureReplay.h"
#include "Sketch.h"

#include "text/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

TEST(Sketch, PaletteHoldsTheSixteenColours)
{
    // Red, green, blue of each index, against the &H00BBGGRR& values.
    const int rgb[16][3] = {
        {0, 0, 0},       {0, 0, 128},     {0, 128, 0},   {0, 128, 128}, {128, 0, 0},   {128, 0, 128},
        {128, 128, 0},   {192, 192, 192}, {128, 128, 128}, {0, 0, 255}, {0, 255, 0},   {0, 255, 255},
        {255, 0, 0},     {255, 0, 255},   {255, 255, 0}, {255, 255, 255},
    };
    // Blue is the high byte: index 1, 0x00800000, is (0, 0, 128).
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(forms::toQColor(kPalette[i]), QColor(rgb[i][0], rgb[i][1], rgb[i][2])) << i;
}

TEST(Sketch, RandomFigureTakesKindColourThenTwoFourOrThreeValues)
{
    for (const std::uint64_t seed : {1u, 42u, 20261221u}) {
        forms::seedRandom(seed);
        float valueAfter = 0;
        const std::vector<Figure> expected = replayFigures(60, &valueAfter);
        // The replay has used up values, so the same seed is set again to give randomFigure() the
        // same sequence.
        forms::seedRandom(seed);
        int kinds[4] = {};
        for (std::size_t i = 0; i < expected.size(); ++i) {
            ASSERT_EQ(randomFigure(), expected[i]) << "seed " << seed << " figure " << i;
            ++kinds[expected[i].kind];
        }
        // The next value is the one after the last figure's.
        EXPECT_EQ(forms::rnd(), valueAfter);
        // The product is zero as soon as one kind is missing.
        EXPECT_GT(kinds[1] * kinds[2] * kinds[3], 0) << "every kind comes up";
    }
}

TEST(Sketch, RandomFiguresStayInTheTenByTenScale)
{
    forms::seedRandom(7);
    for (int i = 0; i < 5000; ++i) {
        const Figure f = randomFigure();
        ASSERT_GE(f.kind, 1);
        ASSERT_LE(f.kind, 3);
        ASSERT_GE(f.colorIndex, 0);
        ASSERT_LE(f.colorIndex, 15);
        // Fields that a kind does not use stay 0 and pass as well.
        for (const float v : {f.x1, f.y1, f.x2, f.y2}) {
            ASSERT_GE(v, 0);
            ASSERT_LE(v, 10);
            ASSERT_EQ(v, std::floor(v));
        }
        ASSERT_LE(f.radius, 5);
    }
}

TEST(Sketch, RememberedYRoundsHalfToEvenAndClampsToSixteenBits)
{
    struct Case {
        float y;
        short expected;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Halves go to the even neighbour: 0.5 gives 0, while 1.5 and 2.5 both give 2. Values past
    // either end, infinities included, stop at 32767 or -32768.
    const Case cases[] = {
        {0, 0},          {0.5f, 0},           {1.5f, 2},          {2.5f, 2},       {-0.5f, 0},
        {-1.5f, -2},     {1874.6f, 1875},     {32767, 32767},     {32767.5f, 32767}, {32768, 32767},
        {44970, 32767},  {-32768.5f, -32768}, {-1e9f, -32768},    {inf, 32767},    {-inf, -32768},
    };
    for (const Case &c : cases)
        EXPECT_EQ(rememberedY(c.y), c.expected) << c.y;
}

} // namespace
