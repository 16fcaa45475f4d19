// The random generator.
#include "text/Random.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>

namespace {

TEST(Random, LargestValueStaysBelowEveryRangeTheProgramsUse)
{
    const float largest = forms::rndFromBits(0xFFFFFF);
    EXPECT_LT(largest, 1.0f);
    for (int n : {3, 6, 11, 16, 90, 900}) {
        // Rounding to single precision could lift a product just below n up to n itself; Int would
        // then give 6 instead of 5 for n = 6.
        const float product = largest * float(n);  // single precision, as the programs compute it
        EXPECT_EQ(forms::Int(product), n - 1) << n;
        EXPECT_EQ(forms::Int(double(largest) * n), n - 1) << n;
    }
    EXPECT_EQ(forms::rndFromBits(0), 0.0f);
}

TEST(Random, ReseedingFromAFixedClockRepeatsTheSequence)
{
    // Both randomize calls see the same 42, so the three values drawn after each must match
    // exactly and in order.
    forms::setRandomClock([] { return 42u; });
    forms::randomize();
    const float first[] = {forms::rnd(), forms::rnd(), forms::rnd()};
    forms::randomize();
    for (float expected : first)
        EXPECT_EQ(forms::rnd(), expected);
    forms::setRandomClock({});
    for (int i = 0; i < 10000; ++i) {
        const float r = forms::rnd();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
    }
}

} // namespace
