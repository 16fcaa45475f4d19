#pragma once

#include <QString>

namespace forms {

// A number through a format picture of digit placeholders with an optional decimal point
// ("####.#", "0.00"). The value is rounded to as many decimals as the picture has after its
// point, a half away from zero. Before the point "#" writes no leading zeros (nothing at all for
// a whole part of 0), "0" pads with zeros, and a whole part longer than the picture is written
// in full; the point is always written when the picture has one; after it "#" drops a trailing
// zero and "0" keeps it. A minus goes before every negative value, one that rounds to 0 included
// (-0.04 through "####.#" is "-."). A value beyond the range of a double (infinite, or not a
// number) has no digits: "overflow" (6).
QString format(double value, const QString &picture);

// A text through a picture of character placeholders ("@@@@", "!@@@@"): each "@" stands for one
// 16-bit character, or a space where the text has run out. The placeholders fill from the right,
// so the text is right-aligned; a leading "!" fills them from the left. A text longer than the
// picture is shown in full.
QString formatText(const QString &text, const QString &picture);

} // namespace forms
