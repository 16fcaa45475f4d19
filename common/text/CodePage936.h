#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <cstddef>

namespace forms {

// Code page 936, the code page of the programs' bytes, taken from the C library's converter.

// The ANSI code of one 16-bit character: the value of its one byte (0 to 255), or for a
// double-byte character lead * 256 + trail as a 16-bit signed integer (negative, since every
// lead byte is 0x81 or more). A character the code page cannot represent, a lone surrogate half
// included, becomes "?" and so has the code 63.
short ansiCode(QChar c);

// How many characters of the text have an ANSI code from low to high, both included: one pass
// over the text, fast enough for texts of many megabytes.
qsizetype countAnsiCodes(QStringView text, short low, short high);

// The code page 936 bytes of a text, character by character as ansiCode gives them: one byte for
// a single-byte character, lead then trail for a double-byte one, "?" for one the code page
// cannot represent (so a character beyond U+FFFF, two 16-bit characters, becomes "??").
QByteArray toCodePage936(const QString &text);

// The same bytes written at `out`, which has room for two bytes a character; returns the end of
// what was written (for records built in one piece).
char *writeCodePage936(QStringView text, char *out);

// The UTF-16 of code page 936 bytes, written at `out`, which has room for one unit a byte; returns
// the end of what was written. A byte pair the code page does not define, or a lead byte at the
// end, becomes U+FFFD.
char16_t *decodeCodePage936(const unsigned char *bytes, std::size_t size, char16_t *out);

// The same text in UTF-8, written at `out`, which has room for three bytes a byte.
char *decodeCodePage936ToUtf8(const unsigned char *bytes, std::size_t size, char *out);

} // namespace forms
