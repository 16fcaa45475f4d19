#include "core/RuntimeError.h"
#include "text/Format.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(Format, AveragePicture)
{
    struct Case {
        double value;
        const char *formatted;
    };
    const Case cases[] = {
        {45, "45."},          {136.0 / 3, "45.3"}, {137.0 / 3, "45.7"}, {10, "10."},     {99, "99."},
        // A whole part of 0 writes no digit; rounding may carry into the whole part.
        {0, "."},             {0.04, "."},         {0.25, ".3"},        {9.96, "10."},   {99.95, "100."},
        // A negative value keeps its minus, also where its digits round to 0.
        {-45.25, "-45.3"},    {-0.12, "-.1"},      {-0.04, "-."},       {-0.0, "."},
        // A whole part longer than the picture is written in full.
        {123456.78, "123456.8"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(forms::format(c.value, QStringLiteral("####.#")), QString::fromUtf8(c.formatted)) << c.value;

    // Near the top of the double range every value is whole; its digits and the point still show.
    const QString twoTo1023 = QStringLiteral(
        "8988465674311579538646525953945123668089884894711532863671504057886633790275048156635423866120376801"
        "0560056939935696678829394884407208311246423715319737062188883946712432742638151109800623047059726541"
        "4760425028844190753411712314407369565552704136185816752553422931491199736229692398581524176781648121"
        "12068608");
    EXPECT_EQ(forms::format(0x1p1023, QStringLiteral("####.#")), twoTo1023 + QLatin1Char('.'));
    EXPECT_EQ(forms::format(-0x1p1023, QStringLiteral("0.00")), QLatin1Char('-') + twoTo1023 + QStringLiteral(".00"));
}

// Found by fuzzing: with more decimals than a double holds beside a large whole part, the digits
// were those of a scaled value that had lost its last digits ("988888898888.10000384").
TEST(Format, ALargeWholePartKeepsItsDigitsBesideManyDecimals)
{
    EXPECT_EQ(forms::format(988888898889, QStringLiteral(".0######")), QStringLiteral("988888898889.0"));
    EXPECT_EQ(forms::format(-123456789.123, QStringLiteral("0.00000000")), QStringLiteral("-123456789.12300000"));
    EXPECT_EQ(forms::format(999999999.99999999, QStringLiteral("#.0000000")), QStringLiteral("1000000000.0000000"));
}

TEST(Format, ZeroPlaceholdersPadAndKeepTheirZeros)
{
    EXPECT_EQ(forms::format(5, QStringLiteral("0.00")), QStringLiteral("5.00"));
    EXPECT_EQ(forms::format(0.5, QStringLiteral("000.0#")), QStringLiteral("000.5"));
    EXPECT_EQ(forms::format(7.125, QStringLiteral("#")), QStringLiteral("7"));
    EXPECT_EQ(forms::format(2.5, QStringLiteral("#")), QStringLiteral("3"));
}

// A value beyond the range of a double has no digits to write.
TEST(Format, AValueBeyondTheDoubleRangeOverflows)
{
    for (const double beyond : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN()}) {
        try {
            forms::format(beyond, QStringLiteral("####.#"));
            ADD_FAILURE() << "formatted " << beyond;
        } catch (const forms::RuntimeError &error) {
            EXPECT_EQ(error.number(), 6) << beyond;
        }
    }
}

} // namespace

namespace {

TEST(FormatText, CharacterPlaceholdersFillFromTheRightOrWithTheFlagFromTheLeft)
{
    struct Case {
        const char *text;
        const char *picture;
        const char *formatted;
    };
    const Case cases[] = {
        {"A01", "!@@@@@@@@@@", "A01       "},  {"", "!@@@@@@@@@@", "          "},
        {"张三", "!@@@@@@@@@@", "张三        "}, {"0123456789", "!@@@@@@@@@@", "0123456789"},
        {"0123456789X", "!@@@@@@@@@@", "0123456789X"},  // longer than the picture: in full
        {"A01", "@@@@@", "  A01"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(forms::formatText(QString::fromUtf8(c.text), QString::fromUtf8(c.picture)), QString::fromUtf8(c.formatted))
            << c.text << " " << c.picture;
}

} // namespace
