#pragma once

#include <QString>
#include <QVariant>
#include <vector>

namespace forms {

// What a field of a record set holds. A value is a null QVariant for NULL, else: qlonglong
// (Integer), double (Real, Currency), bool (Boolean), QString (Text), QDateTime (DateTime),
// QByteArray (Binary). A Variant field (a computed column) holds whichever of these each row gives.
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

} // namespace forms
