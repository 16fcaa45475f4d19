#include "text/Format.h"

#include "core/RuntimeError.h"

#include <cmath>

namespace forms {

QString format(double value, const QString &picture)
{
    if (!std::isfinite(value))
        throw Error::overflow();
    const qsizetype point = picture.indexOf(QLatin1Char('.'));
    const QString before = point < 0 ? picture : picture.left(point);
    const QString after = point < 0 ? QString() : picture.mid(point + 1);
    const auto decimals = int(after.size());

    const double scale = std::pow(10.0, decimals);
    const double magnitude = std::fabs(value);
    double whole = 0;
    double fraction = 0;  // the decimals, as a whole number
    if (magnitude >= 0x1p53) {
        // From 2^53 up every double is whole, and scaling it could overflow.
        whole = magnitude;
    } else if (magnitude * scale < 0x1p53) {
        const double scaled = std::round(magnitude * scale);
        whole = std::floor(scaled / scale);
        fraction = scaled - whole * scale;
    } else {
        // Scaled, the whole part would lose its last digits: the decimals are rounded apart.
        whole = std::floor(magnitude);
        fraction = std::round((magnitude - whole) * scale);
        if (fraction >= scale) {
            whole += 1;
            fraction = 0;
        }
    }
    QString text = whole == 0 ? QString() : QString::number(whole, 'f', 0);
    const auto zeros = before.count(QLatin1Char('0'));
    if (text.size() < zeros)
        text.prepend(QString(zeros - text.size(), QLatin1Char('0')));

    if (point >= 0) {
        QString fractionDigits = decimals == 0 ? QString() : QString::number(fraction, 'f', 0);
        fractionDigits.prepend(QString(decimals - fractionDigits.size(), QLatin1Char('0')));
        // From the right, a zero under "#" is dropped; the first "0" placeholder or non-zero
        // digit stops the dropping.
        while (!fractionDigits.isEmpty() && fractionDigits.back() == QLatin1Char('0')
               && after.at(fractionDigits.size() - 1) == QLatin1Char('#'))
            fractionDigits.chop(1);
        text += QLatin1Char('.') + fractionDigits;
    }

    // The sign is the value's, not the rounded digits': -0.04 is "-.".
    if (value < 0)
        text.prepend(QLatin1Char('-'));
    return text;
}

QString formatText(const QString &text, const QString &picture)
{
    const bool fromLeft = picture.startsWith(QLatin1Char('!'));
    const qsizetype places = picture.count(QLatin1Char('@'));
    if (text.size() >= places)
        return text;
    const QString fill(places - text.size(), QLatin1Char(' '));
    return fromLeft ? text + fill : fill + text;
}

} // namespace forms
