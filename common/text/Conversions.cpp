#include "text/Conversions.h"

#include "core/RuntimeError.h"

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
// blanks between the characters. Returns the number read and leaves `pos` behind it.
std::optional<double> readNumber(const QString &text, qsizetype &pos, bool skipBlanks)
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
    // The point is the decimal sign whatever the user's locale, which the toolkit takes at start.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return strtod_l(number.constData(), nullptr, cLocale);
}

double roundHalfEven(double value) { return std::nearbyint(value); }

} // namespace

double val(const QString &text)
{
    qsizetype pos = 0;
    return readNumber(text, pos, true).value_or(0.0);
}

double toDouble(const QString &text)
{
    qsizetype pos = 0;
    while (pos < text.size() && isBlank(text.at(pos)))
        ++pos;
    const auto number = readNumber(text, pos, false);
    while (pos < text.size() && isBlank(text.at(pos)))
        ++pos;
    if (!number || pos != text.size() || !std::isfinite(*number))
        throw Error::typeMismatch();
    return *number;
}

short toInt16(double value)
{
    const double rounded = roundHalfEven(value);
    if (!(rounded >= -32768.0 && rounded <= 32767.0))
        throw Error::overflow();
    return short(rounded);
}

short toInt16(const QString &text) { return toInt16(toDouble(text)); }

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
