#include "data/Csv.h"

#include "text/Conversions.h"

#include <QDateTime>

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
