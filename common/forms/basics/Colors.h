#pragma once

#include <QColor>
#include <cstdint>

namespace forms {

// A colour as the layouts write it: &H00BBGGRR& for a plain colour, &H800000nn& for system colour nn.
using OleColor = std::uint32_t;

// System colour numbers that the programs and the runtime's own drawing name.
namespace SystemColor {
inline constexpr OleColor WindowBackground = 0x80000005;
inline constexpr OleColor WindowFrame = 0x80000006;
inline constexpr OleColor WindowText = 0x80000008;
inline constexpr OleColor InactiveBorder = 0x8000000B;
inline constexpr OleColor HighlightText = 0x8000000E;
inline constexpr OleColor ButtonFace = 0x8000000F;
inline constexpr OleColor ButtonShadow = 0x80000010;
inline constexpr OleColor GrayText = 0x80000011;
inline constexpr OleColor ButtonText = 0x80000012;
inline constexpr OleColor ButtonHighlight = 0x80000014;
inline constexpr OleColor ThreeDDarkShadow = 0x80000015;
inline constexpr OleColor ThreeDLight = 0x80000016;
} // namespace SystemColor

// The colour on screen: system colours through the standard scheme, mapped here once.
QColor toQColor(OleColor value);

// The other way, for colours read back from a drawing: always a plain &H00BBGGRR& value.
OleColor fromQColor(const QColor &color);

constexpr OleColor rgb(int red, int green, int blue)
{
    return OleColor(red & 0xFF) | OleColor(green & 0xFF) << 8 | OleColor(blue & 0xFF) << 16;
}

} // namespace forms
