/*
 * Turns field names and rows of values into CSV lines of UTF-8 bytes, each ended by CR LF. The
 * header and the records are joined with commas in the same way, but a record's values are written
 * by their type: numbers, dates and byte arrays bare, ordinary text in quotes.
 */
#include "data/Csv.h"

#include "text/Conversions.h"

#include <QDateTime>

namespace forms {

namespace {

QByteArray quoted(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    // Quotes inside the text are doubled, so say "hi" becomes "say ""hi""".
    bytes.replace('"', "\"\"");
    return '"' + bytes + '"';
}

QByteArray csvField(const QVariant &value)
{
    // A null leaves the field empty, while an empty string is written as a pair of quotes, so the
    // two can be told apart.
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
        return dateTimeText(value.toDateTime()).toLatin1();
    case QMetaType::QByteArray:
        return value.toByteArray().toHex().toUpper();
    default:
        // Tested by comparison because this type has no built-in type number to serve as a case
        // label.
        if (value.metaType() == QMetaType::fromType<ExactValue>()) {
            const QString text = value.value<ExactValue>().text;
            // Unquoted only where the text cannot be taken for more than one field.
            const bool plain = !text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"'))
                               && !text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n'));
            return plain ? text.toUtf8() : quoted(text);
        }
        return quoted(value.toString());
    }
}

} // namespace

QString dateTimeText(const QDateTime &value)
{
    const QDate date = value.date();
    // Year -44 takes the second form and reads "0044-03-15 00:00:00 BC": the sign is dropped and
    // the year padded to four digits.
    if (date.year() > 0)
        return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The calendar has no year 0: the year before 1 is 1 BC.
    return QStringLiteral("%1-%2 BC")
        .arg(-date.year(), 4, 10, QLatin1Char('0'))
        .arg(value.toString(QStringLiteral("MM-dd HH:mm:ss")));
}

QByteArray csvHeader(const std::vector<Field> &fields)
{
    QByteArray line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i)
            line += ',';
        // Names are quoted only where they must be, as a plain header row reads best.
        const QString &name = fields[i].name;
        // An empty name is quoted as well, so a single unnamed column does not leave a blank
        // header line.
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
