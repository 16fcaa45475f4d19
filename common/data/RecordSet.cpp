/*
 * Turns field names and row values into CSV lines that end in CR LF. Each value goes through one
 * formatter that picks its text by the type the variant holds; text is quoted there, while
 * numbers, dates and binary values are not. Doubles are written without an exponent by a function
 * that the table model uses for its cells too.
 */
#include "data/RecordSet.h"

#include <QDateTime>
#include <charconv>
#include <cmath>

namespace forms {

namespace {

QByteArray quoted(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    bytes.replace('"', "\"\"");
    return '"' + bytes + '"';
}

QByteArray csvField(const QVariant &value)
{
    // NULL becomes an empty field without quotes, while empty text becomes a pair of quotes, so a
    // reader can tell the two apart.
    if (value.isNull())
        return {};
    if (value.typeId() == qMetaTypeId<ExactDecimal>())
        return value.value<ExactDecimal>().text.toLatin1();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? "1" : "0";
    case QMetaType::LongLong:
    case QMetaType::Int:
        return QByteArray::number(value.toLongLong());
    case QMetaType::Double:
        return plainDecimal(value.toDouble()).toLatin1();
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1();
    case QMetaType::QByteArray:
        return value.toByteArray().toHex().toUpper();
    default:
        return quoted(value.toString());
    }
}

} // namespace

QString plainDecimal(double value)
{
    if (!std::isfinite(value))
        return std::isnan(value) ? QStringLiteral("NaN") : value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // Negative zero compares equal to 0 as well, so it loses its sign here.
    if (value == 0)
        return QStringLiteral("0");
    // The shortest digits that read back as the same double, then placed around the point.
    char buffer[64];
    // The shortest scientific form of a double takes at most 24 characters, so the buffer is large
    // enough and the error code needs no check.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const QString scientific = QString::fromLatin1(buffer, result.ptr - buffer);
    const qsizetype e = scientific.indexOf(QLatin1Char('e'));
    const bool negative = scientific.startsWith(QLatin1Char('-'));
    QString digits = scientific.left(e).remove(QLatin1Char('-')).remove(QLatin1Char('.'));
    const int exponent = scientific.mid(e + 1).toInt();
    QString text;
    // 0.00125 has the digits 125 and exponent -3, so two zeros follow the point. 1500 has 15 and
    // 3, so two zeros are appended. 12.5 has 125 and 1, so the point goes after the second digit.
    if (exponent < 0)
        text = QStringLiteral("0.") + QString(-exponent - 1, QLatin1Char('0')) + digits;
    else if (exponent + 1 >= digits.size())
        text = digits + QString(exponent + 1 - digits.size(), QLatin1Char('0'));
    else
        text = digits.left(exponent + 1) + QLatin1Char('.') + digits.mid(exponent + 1);
    return negative ? QLatin1Char('-') + text : text;
}

QByteArray csvHeader(const std::vector<Field> &fields)
{
    QByteArray line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i)
            line += ',';
        // Names are quoted only where they must be, as a plain header row reads best.
        const QString &name = fields[i].name;
        const bool plain = !name.isEmpty() && !name.contains(QLatin1Char(',')) && !name.contains(QLatin1Char('"'))
                           && !name.contains(QLatin1Char('\r')) && !name.contains(QLatin1Char('\n'));
        line += plain ? name.toUtf8() : quoted(name);
    }
    return line + "\r\n";
}

QByteArray csvRecord(const std::vector<QVariant> &row)
{
    QByteArray line;
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (i)
            line += ',';
        line += csvField(row[i]);
    }
    return line + "\r\n";
}

} // namespace forms
