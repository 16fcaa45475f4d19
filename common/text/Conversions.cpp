#include "text/Conversions.h"

#include "core/RuntimeError.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace forms {

namespace {

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'); }
bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Reads sign, digits, point and exponent from `text` starting at `pos`; `skipBlanks` passes over
// blanks between the characters. Returns the number read as plain ASCII ("-12.5e3") and leaves
// `pos` behind it.
std::optional<QByteArray> readNumber(const QString &text, qsizetype &pos, bool skipBlanks)
{
    QByteArray number;
    auto skip = [&] {
        while (skipBlanks && pos < text.size() && isBlank(text.at(pos)))
            ++pos;
    };
    skip();
    if (pos < text.size() && (text.at(pos) == QLatin1Char('+') || text.at(pos) == QLatin1Char('-'))) {
        number += char(text.at(pos).unicode());
        ++pos;
        skip();
    }
    bool digits = false;
    while (pos < text.size() && isDigit(text.at(pos))) {
        number += char(text.at(pos).unicode());
        digits = true;
        ++pos;
        skip();
    }
    if (pos < text.size() && text.at(pos) == QLatin1Char('.')) {
        number += '.';
        ++pos;
        skip();
        while (pos < text.size() && isDigit(text.at(pos))) {
            number += char(text.at(pos).unicode());
            digits = true;
            ++pos;
            skip();
        }
    }
    if (!digits)
        return std::nullopt;
    if (pos < text.size() && QStringLiteral("eEdD").contains(text.at(pos))) {
        qsizetype at = pos + 1;
        QByteArray exponent = "e";
        if (at < text.size() && (text.at(at) == QLatin1Char('+') || text.at(at) == QLatin1Char('-')))
            exponent += char(text.at(at++).unicode());
        bool exponentDigits = false;
        while (at < text.size() && isDigit(text.at(at))) {
            exponent += char(text.at(at++).unicode());
            exponentDigits = true;
        }
        if (exponentDigits) {
            number += exponent;
            pos = at;
        }
    }
    return number;
}

double valueOf(const QByteArray &number)
{
    // The point is the decimal sign whatever the user's locale, which the toolkit takes at start.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return strtod_l(number.constData(), nullptr, cLocale);
}

// The whole text as one number, blanks around it allowed; "type mismatch" otherwise.
QByteArray strictNumber(const QString &text)
{
    qsizetype pos = 0;
    while (pos < text.size() && isBlank(text.at(pos)))
        ++pos;
    const auto number = readNumber(text, pos, false);
    while (pos < text.size() && isBlank(text.at(pos)))
        ++pos;
    if (!number || pos != text.size() || !std::isfinite(valueOf(*number)))
        throw Error::typeMismatch();
    return *number;
}

// The number text rounded to a whole number, a half to the even neighbour, decided on its decimal
// digits: a double would make 2.50000000000000000001 an exact half. Nothing where the whole
// number has more than 18 digits.
std::optional<long long> roundedWhole(const QByteArray &number)
{
    qsizetype at = 0;
    const bool negative = number.startsWith('-');
    if (negative || number.startsWith('+'))
        ++at;
    QByteArray digits;
    qsizetype point = -1;
    for (; at < number.size() && number[at] != 'e'; ++at) {
        if (number[at] == '.')
            point = digits.size();
        else
            digits += number[at];
    }
    if (point < 0)
        point = digits.size();
    if (at < number.size()) {
        // The exponent moves the point; past any bound it only says "far too large" or "zero".
        ++at;
        const bool down = at < number.size() && number[at] == '-';
        if (at < number.size() && (number[at] == '-' || number[at] == '+'))
            ++at;
        qsizetype shift = 0;
        for (; at < number.size(); ++at)
            shift = std::min<qsizetype>(shift * 10 + (number[at] - '0'), 1000000);
        point += down ? -shift : shift;
    }
    qsizetype first = 0;
    while (first < digits.size() && digits[first] == '0')
        ++first;
    if (first == digits.size())
        return 0;
    if (point - first > 18)
        return std::nullopt;
    long long whole = 0;
    for (qsizetype i = first; i < point; ++i)
        whole = whole * 10 + (i < digits.size() ? digits[i] - '0' : 0);
    // The first digit after the point decides, unless it is a 5 with nothing after it but zeros.
    const char next = point >= 0 && point < digits.size() ? digits[point] : '0';
    bool up = next > '5';
    if (next == '5') {
        const bool more = std::any_of(digits.begin() + point + 1, digits.end(), [](char d) { return d != '0'; });
        up = more || whole % 2 != 0;
    }
    if (up)
        ++whole;
    return negative ? -whole : whole;
}

double roundHalfEven(double value) { return std::nearbyint(value); }

} // namespace

double val(const QString &text)
{
    qsizetype pos = 0;
    const auto number = readNumber(text, pos, true);
    return number ? valueOf(*number) : 0.0;
}

double toDouble(const QString &text) { return valueOf(strictNumber(text)); }

short toInt16(double value)
{
    const double rounded = roundHalfEven(value);
    if (!(rounded >= -32768.0 && rounded <= 32767.0))
        throw Error::overflow();
    return short(rounded);
}

short toInt16(const QString &text)
{
    const auto whole = roundedWhole(strictNumber(text));
    if (!whole || *whole < -32768 || *whole > 32767)
        throw Error::overflow();
    return short(*whole);
}

int toInt32(double value)
{
    const double rounded = roundHalfEven(value);
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0))
        throw Error::overflow();
    return int(rounded);
}

QString numberText(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    QString text = QString::number(value, 'g', 15);
    text.replace(QLatin1Char('e'), QLatin1Char('E'));
    return text;
}

QString numberTextSigned(double value)
{
    const QString text = numberText(value);
    return value < 0 ? text : QLatin1Char(' ') + text;
}

QString plainDecimal(double value)
{
    if (!std::isfinite(value))
        return std::isnan(value) ? QStringLiteral("NaN") : value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (value == 0)
        return QStringLiteral("0");
    // The shortest digits that read back as the same double, then placed around the point.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const QString scientific = QString::fromLatin1(buffer, result.ptr - buffer);
    const qsizetype e = scientific.indexOf(QLatin1Char('e'));
    const bool negative = scientific.startsWith(QLatin1Char('-'));
    QString digits = scientific.left(e).remove(QLatin1Char('-')).remove(QLatin1Char('.'));
    const int exponent = scientific.mid(e + 1).toInt();
    QString text;
    if (exponent < 0)
        text = QStringLiteral("0.") + QString(-exponent - 1, QLatin1Char('0')) + digits;
    else if (exponent + 1 >= digits.size())
        text = digits + QString(exponent + 1 - digits.size(), QLatin1Char('0'));
    else
        text = digits.left(exponent + 1) + QLatin1Char('.') + digits.mid(exponent + 1);
    return negative ? QLatin1Char('-') + text : text;
}

} // namespace forms
