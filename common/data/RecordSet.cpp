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
    if (value.isNull())
        return {};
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
    // Fixed notation of a double needs at most 309 integer digits and 1074 fraction digits.
    char buffer[1100];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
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
