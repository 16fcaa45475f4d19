#include "TextCounts.h"

#include <gtest/gtest.h>

namespace {

TEST(TextCounts, CountsByAnsiCode)
{
    struct Case {
        const char *text;
        qsizetype digits, lower, upper;
    };
    const Case cases[] = {
        {"", 0, 0, 0},
        {"ab12CD", 2, 2, 2},
        {"a\r\nb", 0, 2, 0},
        {"中文123", 3, 0, 0},
        {"１２ａｂＣＤ", 0, 0, 0},  // full-width digits and letters are double-byte characters
        {"😀©é9", 1, 0, 0},         // characters outside the code page count as "?"
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(countCodes(text, kDigits), c.digits) << c.text;
        EXPECT_EQ(countCodes(text, kLowerCase), c.lower) << c.text;
        EXPECT_EQ(countCodes(text, kUpperCase), c.upper) << c.text;
    }
}

TEST(TextCounts, CountsPastSixteenBitsAreTrue)
{
    const QString text = QString(40000, QLatin1Char('7')) + QString(70000, QLatin1Char('x'));
    EXPECT_EQ(countCodes(text, kDigits), 40000);
    EXPECT_EQ(countCodes(text, kLowerCase), 70000);
}

} // namespace
