#pragma once

#include <QString>
#include <QVariant>
#include <vector>

namespace forms {

// A number whose exact decimal digits no double holds (a Currency beyond fifteen digits): its text.
struct ExactDecimal {
    QString text;
};

// What a field of a record set holds. A value is a null QVariant for NULL, else: qlonglong
// (Integer), double (Real, Currency; an ExactDecimal where a double would round it), bool
// (Boolean), QString (Text), QDateTime (DateTime), QByteArray (Binary). A Variant field (a
// computed column) holds whichever of these each row gives.
enum class FieldType { Integer, Real, Currency, Boolean, Text, DateTime, Binary, Variant };

struct Field {
    QString name;
    FieldType type = FieldType::Variant;
};

// A read-only, forward-only record set: its fields are known once it is open, its rows are read
// one at a time, so a large result costs nothing until it is read.
class RecordSet {
public:
    virtual ~RecordSet() = default;

    const std::vector<Field> &fields() const { return mFields; }

    // The next row's values in field order; false once every row has been read. A failure while
    // reading raises a runtime error.
    virtual bool next(std::vector<QVariant> &row) = 0;

protected:
    std::vector<Field> mFields;
};

// A record set's rows as CSV (RFC 4180, CRLF line ends, UTF-8): a header of the field names, then
// one line per row. Text is quoted; NULL is an empty unquoted field; numbers are plain decimal
// text; yes/no is 1 or 0; dates are YYYY-MM-DD HH:MM:SS; binary values are hexadecimal.
QByteArray csvHeader(const std::vector<Field> &fields);
QByteArray csvRecord(const std::vector<QVariant> &row);

// A number as plain decimal text: the shortest digits that read back as the same double, never
// in exponent form.
QString plainDecimal(double value);

} // namespace forms

Q_DECLARE_METATYPE(forms::ExactDecimal)
