// Colours in the &H00BBGGRR& form, plain and system ones.
#include "forms/basics/Colors.h"

#include <gtest/gtest.h>

namespace {

TEST(Colors, PlainAndSystemColoursMapToScreenColours)
{
    struct Case {
        forms::OleColor value;
        QColor expected;
    };
    const Case cases[] = {
        {0x00FF0000, QColor(0, 0, 255)},      // &H00BBGGRR&: blue
        {0x00808000, QColor(0, 128, 128)},    // dark cyan
        {0x000000FF, QColor(255, 0, 0)},
        {0x8000000E, QColor(255, 255, 255)},  // highlight text: white
        {0x8000000F, QColor(240, 240, 240)},  // button face
        {0x800000FF, QColor(0, 0, 0)},        // no such system colour
    };
    for (const Case &c : cases)
        EXPECT_EQ(forms::toQColor(c.value), c.expected) << std::hex << c.value;
    EXPECT_EQ(forms::fromQColor(QColor(0, 0, 255)), 0x00FF0000u);
}

} // namespace
