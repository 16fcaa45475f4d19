#include "MeanQuiz.h"

#include "text/Conversions.h"
#include "text/Random.h"

#include <gtest/gtest.h>

#include <array>

namespace {

TEST(MeanQuiz, AverageText)
{
    struct Case {
        double first, second, third;
        const char *shown;
    };
    const Case cases[] = {
        {40, 45, 50, "平均值为：45."}, {45, 45, 46, "平均值为：45.3"}, {45, 46, 46, "平均值为：45.7"},
        {10, 10, 10, "平均值为：10."}, {99, 99, 99, "平均值为：99."}, {10, 10, 11, "平均值为：10.3"},
        {0, 0, 30, "平均值为：10."},  {0, 0, 0, "平均值为：."},     {0, 0, 1, "平均值为：.3"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(averageText(c.first, c.second, c.third), QString::fromUtf8(c.shown))
            << c.first << ' ' << c.second << ' ' << c.third;
}

// Numbers as large as a double holds: a sum that overflows, or a box holding a number beyond the
// range, shows the runtime's overflow, never "inf"; a sum within the range keeps all its digits.
TEST(MeanQuiz, AverageBeyondTheRangeOfADouble)
{
    const double beyond = forms::val(QStringLiteral("1e309"));
    const std::pair<std::array<double, 3>, QString> overflowing[] = {
        {{1e308, 1e308, 1e308}, "平均值为：溢出"},
        {{1e308, 1e308, -1e308}, "平均值为：溢出"},  // ((a + b) + c): the first sum already overflows
        {{beyond, 10, 10}, "平均值为：溢出"},
        {{beyond, -beyond, 10}, "平均值为：溢出"},
    };
    for (const auto &[numbers, shown] : overflowing)
        EXPECT_EQ(averageText(numbers[0], numbers[1], numbers[2]), shown) << numbers[0] << ' ' << numbers[1] << ' ' << numbers[2];
    const QString large = averageText(1e308, -1e308, 3e307);
    EXPECT_EQ(large, QStringLiteral("平均值为：") + QString::number(1e307, 'f', 0) + QStringLiteral("."));
}

TEST(MeanQuiz, NumbersRunFrom10To99)
{
    EXPECT_EQ(quizNumber(forms::rndFromBits(0)), 10);
    EXPECT_EQ(quizNumber(forms::rndFromBits(0xFFFFFF)), 99);
    int counts[100] = {};
    for (std::uint32_t bits = 0; bits < (1u << 24); bits += 101)
        ++counts[int(quizNumber(forms::rndFromBits(bits)))];
    for (int n = 10; n <= 99; ++n)
        ASSERT_NEAR(counts[n], (1 << 24) / 101 / 90, 2) << n;
}

} // namespace
