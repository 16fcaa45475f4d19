#pragma once

#include <QString>

// What the text statistics form counts: characters by the range their ANSI code falls in.

struct CodeRange {
    short low;
    short high;
};

inline constexpr CodeRange kDigits{48, 57};
inline constexpr CodeRange kLowerCase{97, 122};
inline constexpr CodeRange kUpperCase{65, 90};

// How many 16-bit characters of the text have an ANSI code from low to high, both included.
// Counted wide: a long text may hold more than 32,767 of one class.
qsizetype countCodes(const QString &text, CodeRange range);
