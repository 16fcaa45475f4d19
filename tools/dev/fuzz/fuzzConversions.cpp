// libFuzzer target: the number conversions and format pictures, against a reading of their
// documented behaviour written apart from the runtime's own code, and against the documented cases.
#include "FuzzSetup.h"

#include "core/RuntimeError.h"
#include "text/Conversions.h"
#include "text/Format.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <optional>
#include <string>

namespace {

using fuzz::check;

// Takes a whole UTF-16 unit, so wider characters such as the no-break space are not blanks here.
bool isBlank(char16_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
// D is an exponent letter beside E, so "1d2" reads as 100.
bool isExponent(char c) { return c == 'e' || c == 'E' || c == 'd' || c == 'D'; }

double cRead(const std::string &number)
{
    // The C locale keeps the point as decimal sign whatever locale the process runs in; the object
    // is made on the first call and kept.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return strtod_l(number.c_str(), nullptr, c);
}

// sign? (digits [. digits?] | . digits) (exponent sign? digits)? at the start of s; its length in
// `used`, or nothing.
std::optional<double> numberAtStart(const std::string &s, std::size_t &used)
{
    std::size_t i = 0;
    // The number is rebuilt rather than passed on as it stands, because strtod does not know the
    // exponent letter D.
    std::string number;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        number += s[i++];
    // One digit on either side of the point is enough: "5." and ".5" are numbers, while "." and
    // "-" give nothing and leave `used` untouched.
    bool digits = false;
    for (; i < s.size() && isDigit(s[i]); ++i, digits = true)
        number += s[i];
    if (i < s.size() && s[i] == '.') {
        number += s[i++];
        for (; i < s.size() && isDigit(s[i]); ++i, digits = true)
            number += s[i];
    }
    if (!digits)
        return std::nullopt;
    // The exponent is read ahead with j and taken over only if a digit follows its sign. "1e" thus
    // gives 1 with `used` at 1, and "12e+1" gives 120 with `used` at 5.
    if (i < s.size() && isExponent(s[i])) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            exponent += s[j++];
        const std::size_t first = j;
        for (; j < s.size() && isDigit(s[j]); ++j)
            exponent += s[j];
        if (j > first) {
            number += exponent;
            i = j;
        }
    }
    used = i;
    return cRead(number);
}

// Gives one char for each UTF-16 unit in the range, so lengths stay comparable. Units beyond ASCII
// become 0x7f, which no part of the number grammar accepts, so they end a number.
std::string ascii(const QString &text, std::size_t from = 0, std::size_t to = std::string::npos)
{
    std::string s;
    for (qsizetype i = qsizetype(from); i < text.size() && (to == std::string::npos || i < qsizetype(to)); ++i)
        s += text.at(i).unicode() < 128 ? char(text.at(i).unicode()) : '\x7f';
    return s;
}

// The leading number: blanks are passed over anywhere before the exponent's letter.
double referenceVal(const QString &text)
{
    std::string s;
    bool exponentSeen = false;
    // Dropping the blanks first turns " 2 45 7" into "2457". From the first exponent letter on
    // they stay in the string and end the number: "1e 2" reads as 1.
    for (QChar c : text) {
        if (!exponentSeen && isBlank(c.unicode()))
            continue;
        const char a = c.unicode() < 128 ? char(c.unicode()) : '\x7f';
        exponentSeen = exponentSeen || isExponent(a);
        s += a;
    }
    std::size_t used = 0;
    return numberAtStart(s, used).value_or(0.0);
}

// The strict reading: blanks around one number and nothing else; a number beyond the range fails.
std::optional<double> referenceStrict(const QString &text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && isBlank(text.at(from).unicode()))
        ++from;
    while (to > from && isBlank(text.at(to - 1).unicode()))
        --to;
    // The trimmed text must be used up entirely, so "12 3" and "5x" fail, as does an empty or
    // blank text. "1e999" fits the grammar but reads as infinity and fails on the last condition.
    const std::string s = ascii(text, std::size_t(from), std::size_t(to));
    std::size_t used = 0;
    const auto number = numberAtStart(s, used);
    if (!number || used != s.size() || !std::isfinite(*number))
        return std::nullopt;
    return number;
}

// Compares bit patterns, so 0.0 and -0.0 count as different and the sign of a zero is checked too.
bool same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A format picture's output: [-] whole [. fraction], with the picture's placeholders' rules.
void checkFormat(double value, const QString &picture)
{
    QString out;
    // The one error accepted is number 6, and just for a value that is not finite; a finite value
    // has to be written.
    try {
        out = forms::format(value, picture);
    } catch (const forms::RuntimeError &error) {
        check(!std::isfinite(value) && error.number() == 6, "format raised", picture);
        return;
    }
    check(std::isfinite(value), "format wrote a value beyond the range", out);
    const qsizetype point = picture.indexOf(QLatin1Char('.'));
    const QString before = point < 0 ? picture : picture.left(point);
    const QString after = point < 0 ? QString() : picture.mid(point + 1);
    QString body = out;
    const bool minus = body.startsWith(QLatin1Char('-'));
    if (minus)
        body.remove(0, 1);
    const qsizetype outPoint = body.indexOf(QLatin1Char('.'));
    // The point depends on the picture alone: 45 under "####.#" is "45.", with no decimals after
    // it.
    check((outPoint >= 0) == (point >= 0), "point written as the picture has it", out);
    const QString whole = outPoint < 0 ? body : body.left(outPoint);
    const QString fraction = outPoint < 0 ? QString() : body.mid(outPoint + 1);
    // isDigit also accepts digits of other scripts, hence the ASCII bound.
    for (QChar c : whole + fraction)
        check(c.isDigit() && c.unicode() < 128, "only digits", out);
    // Zeros before the point set the least width: under "000.0#" 5 starts with "005". A longer
    // whole part must not begin with 0, so under "#" a value of 0 has an empty one.
    const auto zeros = before.count(QLatin1Char('0'));
    check(whole.size() >= zeros, "whole part padded to its zeros", out);
    check(whole.size() <= zeros || whole.at(0) != QLatin1Char('0'), "no leading zero under #", out);
    check(fraction.size() <= after.size(), "no more decimals than the picture", out);
    // The last 0 after the point sets the fewest decimals; without one, lastZero is -1 and none
    // are needed. Under ".0#" 1.5 is written with "5" and not "50", while 2 keeps its single "0".
    const qsizetype lastZero = after.lastIndexOf(QLatin1Char('0'));
    check(fraction.size() >= lastZero + 1, "decimals kept to the last 0", out);
    check(fraction.isEmpty() || fraction.size() == lastZero + 1 || fraction.back() != QLatin1Char('0'),
          "a trailing zero under # dropped", out);
    // The digits: the value rounded to the picture's decimals, a half away from zero.
    const double scaled = std::round(std::fabs(value) * std::pow(10.0, after.size()));
    check(minus == (value < 0), "a minus for every negative value, also one that rounds to 0", out);
    // Putting the dropped zeros back makes whole and fraction one integer, comparable with the
    // scaled value. Under "000.0#" 1.5 gives "001" and "5", padded to "00150", which equals
    // round(1.5 * 100). The earlier check on the fraction's length keeps the fill count from going
    // negative.
    QString padded = fraction;
    padded.append(QString(after.size() - fraction.size(), QLatin1Char('0')));
    const double magnitude = std::fabs(value);
    // Below 2^53 a double holds each integer exactly, so the digits can be compared one for one.
    // Above it the scaled value is too coarse, and the whole part is compared alone as long as the
    // value itself is below 2^53.
    if (scaled < 0x1p53) {
        const auto expected = static_cast<long long>(scaled);
        const long long written = (whole + padded).isEmpty() ? 0 : (whole + padded).toLongLong();
        check(written == expected, "digits of the rounded value", out);
    } else if (magnitude < 0x1p53) {
        // The whole part is the value's own, or one more where the decimals carried into it.
        const auto floor = static_cast<long long>(std::floor(magnitude));
        const long long written = whole.isEmpty() ? 0 : whole.toLongLong();
        // The carry is accepted only with all decimals zero, as when 9.99 rounds up to 10.0.
        check(written == floor || (written == floor + 1 && padded.count(QLatin1Char('0')) == padded.size()),
              "whole part beside many decimals", out);
    }
}

// The documented cases: what the programs show for them.
void checkDocumentedCases()
{
    // Covers blanks inside a number, text after it, an exponent letter without digits, and texts
    // with no number, which give 0.
    const std::pair<const char *, double> leading[] = {
        {"2457", 2457}, {" 2 45 7", 2457}, {"24 and 57", 24}, {"", 0}, {"abc", 0}, {"-12.5x", -12.5},
        {"1.5E2", 150}, {"1e", 1},         {"007", 7},        {".5", 0.5}, {"+3", 3}, {"12e+1 ", 120},
    };
    for (const auto &[text, value] : leading)
        check(forms::val(QString::fromLatin1(text)) == value, "documented leading number", QString::fromLatin1(text));
    // 136/3 is 45.33 and rounds down, 137/3 is 45.67 and rounds up; whole values keep a bare
    // point.
    const std::pair<double, const char *> pictured[] = {
        {45, "45."}, {136.0 / 3, "45.3"}, {137.0 / 3, "45.7"}, {10, "10."}, {99, "99."},
    };
    for (const auto &[value, text] : pictured)
        check(forms::format(value, QStringLiteral("####.#")) == QLatin1String(text), "documented average", QString::fromLatin1(text));
    // Ties go to the even neighbour, so 1.5 and 2.5 both give 2. 32767.4 is past the largest
    // 16-bit value but rounds back into range.
    const std::pair<double, int> halves[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-1.5, -2}, {32767.4, 32767}};
    for (const auto &[value, whole] : halves)
        check(forms::toInt16(value) == whole, "documented half to even", QString::number(value));
    // The signed form puts a blank where a minus would stand.
    check(forms::numberText(45) == QLatin1String("45") && forms::numberTextSigned(45) == QLatin1String(" 45")
              && forms::numberText(-7) == QLatin1String("-7"),
          "documented number text", QStringLiteral("45"));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // libFuzzer calls this once before the first input, so a failing fixed case stops the run at
    // the start.
    checkDocumentedCases();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Malformed UTF-8 becomes replacement characters, so arbitrary bytes still give a text to
    // read.
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    // This value also feeds the integer, number text and picture checks below. It can be infinite,
    // as for "1e999", and those checks allow for that.
    const double leading = forms::val(text);
    check(same(leading, referenceVal(text)), "leading number", text);

    const auto strict = referenceStrict(text);
    try {
        const double read = forms::toDouble(text);
        // Acceptance and refusal must both match the reference: a text it rejects may not be read,
        // and one it reads may not raise. Numbers beyond the range count as rejected, so they too
        // must raise 13.
        check(strict && same(read, *strict), "strict reading accepted", text);
    } catch (const forms::RuntimeError &error) {
        check(!strict && error.number() == 13, "strict reading refused", text);
    }

    // Straight to a 16-bit integer the written digits are rounded: the result lies within a half
    // of the value read, and only a value at or beyond the range's halves overflows.
    try {
        const short whole = forms::toInt16(text);
        // The small tolerance is for digits that a double cannot hold: 32767.49999999999999999
        // reads as exactly 32767.5, though its digits lie below the half.
        check(strict && std::fabs(*strict - whole) <= 0.5 + 1e-9, "16-bit from text", text);
    } catch (const forms::RuntimeError &error) {
        // A readable number can fail only with 6, near or past the limits; an unreadable text must
        // give 13.
        check(strict ? error.number() == 6 && (*strict >= 32767.5 - 1e-9 || *strict <= -32768.5 + 1e-9)
                     : error.number() == 13,
              "16-bit from text refused", text);
    }

    // Under the default rounding mode nearbyint sends ties to even, the rule the integer
    // conversions are held to.
    const double rounded = std::nearbyint(leading);
    try {
        check(forms::toInt16(leading) == rounded, "16-bit value", text);
        // The range is tested after rounding: 32767.4 passes as 32767, while 32767.5 rounds to
        // 32768 and must overflow.
        check(rounded >= -32768 && rounded <= 32767, "16-bit range", text);
    } catch (const forms::RuntimeError &error) {
        check(error.number() == 6 && !(rounded >= -32768 && rounded <= 32767), "16-bit overflow", text);
    }
    try {
        check(forms::toInt32(leading) == rounded, "32-bit value", text);
    } catch (const forms::RuntimeError &error) {
        // The bounds are exact as doubles, and an infinite value falls outside them, so it must
        // raise 6 as well.
        check(error.number() == 6 && !(rounded >= -2147483648.0 && rounded <= 2147483647.0), "32-bit overflow", text);
    }

    // Infinite values are left out, since the tolerance below would be infinite too and prove
    // nothing.
    if (std::isfinite(leading)) {
        const QString written = forms::numberText(leading);
        check(!written.startsWith(QLatin1Char(' ')), "no leading blank", written);
        check(forms::numberTextSigned(leading) == (leading < 0 ? written : QLatin1Char(' ') + written), "blank for the sign", written);
        const double back = forms::val(written);
        // The tolerance is relative, allowing for a text with fewer digits than the double holds.
        // For 0 it shrinks to nothing, so 0 must read back as 0.
        check(std::fabs(back - leading) <= std::fabs(leading) * 1e-14, "number text reads back", written);
    }

    // The pictures the programs use, and one made of the input's first bytes.
    for (const char *picture : {"####.#", "0.00", "#", "000.0#"})
        checkFormat(leading, QString::fromLatin1(picture));
    QString picture;
    // Each byte picks a character by its remainder modulo 8, so bytes 2 and 10 both give the point
    // and the rest give # or 0.
    for (std::size_t i = 0; i < size && i < 8; ++i)
        picture += QLatin1Char("#0.#0#0#"[data[i] % 8]);
    // checkFormat splits at the first point and counts all that follows as decimals, so a picture
    // with a second point would upset its arithmetic.
    if (picture.count(QLatin1Char('.')) <= 1)
        checkFormat(leading, picture);
    return 0;
}
