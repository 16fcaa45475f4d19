/*
 * Checks trimming and case conversion against small tables of UTF-8 literals.
 */
#include "text/Strings.h"

#include <gtest/gtest.h>

namespace {

TEST(Strings, TrimRemovesOnlySpacesAtBothEnds)
{
    struct Case {
        const char *text;
        const char *trimmed;
    };
    // Tabs, line feeds and the full-width space U+3000 are not trimmed, and blanks between
    // characters stay: "  A 01 " keeps its inner one.
    const Case cases[] = {{" 95 ", "95"},     {"   ", ""},           {"", ""},         {"a b", "a b"},
                          {"\t95\n", "\t95\n"}, {"　A01　", "　A01　"}, {"  A 01 ", "A 01"}};
    for (const Case &c : cases)
        EXPECT_EQ(forms::trim(QString::fromUtf8(c.text)), QString::fromUtf8(c.trimmed)) << c.text;
}

TEST(Strings, CaseFormsChangeLettersOnly)
{
    struct Case {
        const char *text;
        const char *lower;
        const char *upper;
    };
    // Characters without case, such as 中, digits and line ends, must come through both conversions
    // unchanged.
    const Case cases[] = {
        {"Ab1中", "ab1中", "AB1中"},
        {"ＡＢｃ", "ａｂｃ", "ＡＢＣ"},  // full-width letters have case forms too
        {"a\r\nB", "a\r\nb", "A\r\nB"},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(forms::lowerCase(QString::fromUtf8(c.text)), QString::fromUtf8(c.lower)) << c.text;
        EXPECT_EQ(forms::upperCase(QString::fromUtf8(c.text)), QString::fromUtf8(c.upper)) << c.text;
    }
}

} // namespace
