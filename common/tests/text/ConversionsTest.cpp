/*
 * Runs the conversions between text and numbers through tables of inputs and expected results,
 * from lenient and strict reading to rounding and writing. Failures arrive as RuntimeError, told
 * apart by number: 13 for a text that is not one number, 6 for a value outside the integer's
 * range. One test switches the process's numeric locale, which other code in the same process
 * would also see.
 */
#include "core/RuntimeError.h"
#include "text/Conversions.h"
#include "text/Random.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <clocale>
#include <limits>

using forms::RuntimeError;

namespace {

TEST(Conversions, LeadingNumberReadsWhatStartsTheText)
{
    struct Case {
        const char *text;
        double expected;
    };
    // Reading stops at the first character that cannot continue the number: "1.2.3" ends at the
    // second point, and "1e" gives 1 because an exponent without digits is left unread. Blanks
    // between digits are passed over, so " 2 45 7" joins to 2457.
    const Case cases[] = {
        {"2457", 2457},      {" 2 45 7", 2457}, {"24 and 57", 24}, {"", 0},          {"abc", 0},
        {"-12.5x", -12.5},   {"1.5E2", 150},    {"1e", 1},         {"007", 7},       {".5", 0.5},
        {"+3", 3},           {"3.", 3},         {"-", 0},          {"12e+1 ", 120},  {"1.2.3", 1.2},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(forms::val(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(Conversions, StrictConversionAcceptsOneNumberWithBlanksAround)
{
    struct Case {
        const char *text;
        double expected;
    };
    const Case cases[] = {{"1234", 1234}, {" 1234 ", 1234}, {"01234", 1234}, {"1234.0", 1234},
                          {"-5", -5},     {"1.5e3", 1500},  {"+.25", 0.25}};
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(forms::toDouble(QString::fromUtf8(c.text)), c.expected) << c.text;
    // Unlike the lenient reading, a blank inside the number is refused, as in "1 2". "1e999" is
    // well formed but reads as infinity, which counts as a type mismatch here, not an overflow.
    for (const char *bad : {"", " ", "abc", "12a", "1 2", "1..2", "e5", "-", "1e999"}) {
        try {
            forms::toDouble(QString::fromUtf8(bad));
            ADD_FAILURE() << "accepted " << bad;
        } catch (const RuntimeError &error) {
            EXPECT_EQ(error.number(), 13) << bad;
        }
    }
}

TEST(Conversions, NumbersReadTheSameWhateverTheUsersLocale)
{
    // The toolkit takes the user's locale at start; one that writes a decimal comma must not
    // change what "10.5" reads. The locale is built here, since a machine may have none installed.
    QTemporaryDir locales;
    QFile source(locales.filePath(QStringLiteral("comma.src")));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\nEND LC_NUMERIC\n");
    // Closing flushes the source to disk before the separate localedef process reads it.
    source.close();
    QProcess localedef;
    // The source defines LC_NUMERIC alone, so -c is needed to have the locale written despite
    // warnings about the missing categories.
    localedef.start(QStringLiteral("localedef"), {QStringLiteral("-c"), QStringLiteral("-i"), source.fileName(),
                                                  QStringLiteral("-f"), QStringLiteral("ANSI_X3.4-1968"),
                                                  locales.filePath(QStringLiteral("xx_COMMA"))});
    localedef.waitForFinished();
    // Must be set before setlocale, which looks in this directory for the compiled locale.
    qputenv("LOCPATH", QDir::toNativeSeparators(locales.path()).toLocal8Bit());
    if (!std::setlocale(LC_NUMERIC, "xx_COMMA"))
        GTEST_SKIP() << "no decimal-comma locale could be built";
    // Confirms the comma is in force; without that the checks below would pass even if the
    // conversions followed the locale.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");

    EXPECT_DOUBLE_EQ(forms::val(QStringLiteral("10.5")), 10.5);
    EXPECT_DOUBLE_EQ(forms::val(QStringLiteral("-1.25E1x")), -12.5);
    EXPECT_DOUBLE_EQ(forms::toDouble(QStringLiteral(" 2.5 ")), 2.5);
    // The comma is refused although it is the current locale's decimal sign.
    EXPECT_THROW(forms::toDouble(QStringLiteral("992,5")), forms::RuntimeError);
    // Back to the locale a C program starts with, so later tests in the process do not run under
    // the comma.
    std::setlocale(LC_NUMERIC, "C");
    qunsetenv("LOCPATH");
}

TEST(Conversions, IntegerConversionRoundsHalfToEven)
{
    struct Case {
        double value;
        int expected;
    };
    // Ties go to the even neighbour: 1.5 and 2.5 both give 2. The range is checked after rounding,
    // so -32768.5 becomes -32768 and is accepted.
    const Case cases[] = {{0.5, 0},   {1.5, 2},     {2.5, 2},        {-0.5, 0},       {-1.5, -2},
                          {2.4, 2},   {2.6, 3},     {32767.4, 32767}, {-32768.5, -32768}};
    for (const Case &c : cases) {
        EXPECT_EQ(forms::toInt16(c.value), c.expected) << c.value;
        EXPECT_EQ(forms::toInt32(c.value), c.expected) << c.value;
    }
    // 32767.5 is a tie whose even neighbour is 32768, one past the range; NaN fails every
    // comparison and so is refused too.
    for (double outside : {32767.5, -32769.0, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_THROW(forms::toInt16(outside), RuntimeError) << outside;
    EXPECT_EQ(forms::toInt32(2147483647.4), 2147483647);
    EXPECT_THROW(forms::toInt32(2147483647.5), RuntimeError);
}

TEST(Conversions, TextToIntegerRoundsTheWrittenValue)
{
    // Decided on the digits as written: as doubles the first four would be exact halves.
    struct Case {
        const char *text;
        int expected;  // or the error number
        bool error = false;
    };
    // "327675e-1" is 32767.5 and rounds to 32768, hence error 6. "-32768.5" ties to the even
    // -32768, but one further nonzero digit pushes it to -32769. "1e999" gives 13, not 6, because
    // the strict reading rejects it before any rounding.
    const Case cases[] = {
        {"2.50000000000000000001", 3},   {"-2.50000000000000000001", -3}, {"3.49999999999999999999", 3},
        {"32767.49999999999999999", 32767}, {"2.5", 2},                  {"3.5", 4},
        {"-0.5", 0},                     {"0.5000", 0},                   {".5", 0},
        {"0.05", 0},                     {" 94.5 ", 94},                  {"25e-1", 2},
        {"2.50000000000000000001E0", 3}, {"0.0000000000000000000000035e24", 4}, {"-32768.5", -32768},
        {"327675e-1", 6, true},          {"-32768.50000000000000001", 6, true}, {"99999999999999999999999", 6, true},
        {"1e999", 13, true},             {"2.5x", 13, true},              {"", 13, true},
    };
    for (const Case &c : cases) {
        try {
            const short value = forms::toInt16(QString::fromUtf8(c.text));
            EXPECT_FALSE(c.error) << c.text << " gave " << value;
            EXPECT_EQ(value, c.expected) << c.text;
        } catch (const RuntimeError &error) {
            EXPECT_TRUE(c.error) << c.text;
            EXPECT_EQ(error.number(), c.expected) << c.text;
        }
    }
}

TEST(Conversions, NumberToText)
{
    struct Case {
        double value;
        const char *plain;
        const char *withBlank;
    };
    // Zero counts as non-negative and takes the leading blank. 1e20 needs more than 15 digits
    // written out, so it appears in exponent form with a capital E.
    const Case cases[] = {{45, "45", " 45"}, {-7, "-7", "-7"}, {0, "0", " 0"}, {1998, "1998", " 1998"},
                          {2.5, "2.5", " 2.5"}, {1e20, "1E+20", " 1E+20"}};
    for (const Case &c : cases) {
        EXPECT_EQ(forms::numberText(c.value), QString::fromUtf8(c.plain)) << c.value;
        EXPECT_EQ(forms::numberTextSigned(c.value), QString::fromUtf8(c.withBlank)) << c.value;
    }
}

} // namespace
