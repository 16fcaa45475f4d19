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

// The characters on each side of each range: only the ones inside count.
TEST(TextCounts, EachClassEndsAtItsEdges)
{
    struct Case {
        char16_t character;
        qsizetype digits, lower, upper;
    };
    const Case cases[] = {
        {u'/', 0, 0, 0}, {u'0', 1, 0, 0}, {u'9', 1, 0, 0}, {u':', 0, 0, 0},
        {u'@', 0, 0, 0}, {u'A', 0, 0, 1}, {u'Z', 0, 0, 1}, {u'[', 0, 0, 0},
        {u'`', 0, 0, 0}, {u'a', 0, 1, 0}, {u'z', 0, 1, 0}, {u'{', 0, 0, 0},
    };
    for (const Case &c : cases) {
        const QString text{QChar(c.character)};
        EXPECT_EQ(countCodes(text, kDigits), c.digits) << text.toStdString();
        EXPECT_EQ(countCodes(text, kLowerCase), c.lower) << text.toStdString();
        EXPECT_EQ(countCodes(text, kUpperCase), c.upper) << text.toStdString();
    }
}

// Of all 65,536 code units, only the ten ASCII digits and the 26 ASCII letters of each case count:
// no double-byte character of the code page, and none outside it, falls in a class.
TEST(TextCounts, OnlyTheAsciiDigitsAndLettersOfAllCodeUnitsCount)
{
    QString digits, lower, upper;
    for (unsigned unit = 0; unit < 0x10000; ++unit) {
        const QString text{QChar(char16_t(unit))};
        if (countCodes(text, kDigits) == 1)
            digits += text;
        if (countCodes(text, kLowerCase) == 1)
            lower += text;
        if (countCodes(text, kUpperCase) == 1)
            upper += text;
    }
    EXPECT_EQ(digits, QStringLiteral("0123456789"));
    EXPECT_EQ(lower, QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
    EXPECT_EQ(upper, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
}

} // namespace
