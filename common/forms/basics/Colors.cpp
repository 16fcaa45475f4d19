#include "forms/basics/Colors.h"

#include <array>

namespace forms {

namespace {

// The standard colour scheme, indexed by system colour number (0 scroll bar ... 24 tip background).
constexpr std::array<OleColor, 25> kStandardScheme = {
    rgb(200, 200, 200), // 0 scroll bar
    rgb(0, 0, 0),       // 1 desktop
    rgb(153, 180, 209), // 2 active caption
    rgb(191, 205, 219), // 3 inactive caption
    rgb(240, 240, 240), // 4 menu
    rgb(255, 255, 255), // 5 window background
    rgb(100, 100, 100), // 6 window frame
    rgb(0, 0, 0),       // 7 menu text
    rgb(0, 0, 0),       // 8 window text
    rgb(0, 0, 0),       // 9 caption text
    rgb(180, 180, 180), // 10 active border
    rgb(244, 247, 252), // 11 inactive border
    rgb(171, 171, 171), // 12 application workspace
    rgb(51, 153, 255),  // 13 highlight
    rgb(255, 255, 255), // 14 highlight text
    rgb(240, 240, 240), // 15 button face
    rgb(160, 160, 160), // 16 button shadow
    rgb(128, 128, 128), // 17 grey text: disabled text, the classic value
    rgb(0, 0, 0),       // 18 button text
    rgb(67, 78, 84),    // 19 inactive caption text
    rgb(255, 255, 255), // 20 button highlight
    rgb(105, 105, 105), // 21 3-D dark shadow
    rgb(227, 227, 227), // 22 3-D light
    rgb(0, 0, 0),       // 23 tip text
    rgb(255, 255, 225), // 24 tip background
};

} // namespace

QColor toQColor(OleColor value)
{
    if (value & 0x80000000u) {
        const auto index = value & 0xFFu;
        value = index < kStandardScheme.size() ? kStandardScheme[index] : 0;
    }
    return QColor(int(value & 0xFF), int(value >> 8 & 0xFF), int(value >> 16 & 0xFF));
}

OleColor fromQColor(const QColor &color)
{
    return rgb(color.red(), color.green(), color.blue());
}

} // namespace forms
