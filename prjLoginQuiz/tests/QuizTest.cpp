/*
 * Checks how typed answers are judged against a sum and how evenly the quiz numbers are spread
 * over their range.
 */
#include "Quiz.h"

#include "text/Random.h"

#include <gtest/gtest.h>

namespace {

TEST(Quiz, AnswersAreComparedAsNumbers)
{
    struct Case {
        const char *answer;
        bool right;
    };
    const Case cases[] = {
        {"1234", true},    {"01234", true},   {" 1234 ", true},  {"1234.0", true}, {"+1234", true},
        {"1.234e3", true}, {"1234.5", false}, {"1233.9", false}, {"1235", false},  {"-1234", false},
        {"", false},       {"   ", false},    {"abc", false},    {"12 34", false}, {"1234abc", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isRightAnswer(QString::fromUtf8(c.answer), 1234), c.right) << '"' << c.answer << '"';
}

TEST(Quiz, NumbersRunFrom100To999)
{
    EXPECT_EQ(quizNumber(forms::rndFromBits(0)), 100);
    EXPECT_EQ(quizNumber(forms::rndFromBits(0xFFFFFF)), 999);
    // Every value is reached, and each by the same share of the generator's values.
    int counts[1000] = {};
    // Steps of 97 take 172961 of the 2^24 generator values, spread over the whole range, so each
    // of the 900 numbers should come up about 192 times. The margin of 3 allows for the steps not
    // dividing evenly.
    for (std::uint32_t bits = 0; bits < (1u << 24); bits += 97)
        ++counts[quizNumber(forms::rndFromBits(bits))];
    for (int n = 100; n <= 999; ++n)
        ASSERT_NEAR(counts[n], (1 << 24) / 97 / 900, 3) << n;
}

} // namespace
