#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace forms {

// What a field of a record set holds. A value is a null QVariant for NULL, else: qlonglong
// (Integer), double (Real, Currency), bool (Boolean), QString (Text), QDateTime (DateTime),
// QByteArray (Binary). A Variant field (a computed column) holds whichever of these each row gives.
// A value that none of these holds exactly (a number with more digits than a double keeps, a time
// of day, a date at infinity) is an ExactValue in any field but Text.
enum class FieldType { Integer, Real, Currency, Boolean, Text, DateTime, Binary, Variant };

// A value kept as the text its source writes for it, shown and printed as that text, unquoted.
struct ExactValue {
    QString text;
    bool isNumber() const
    {
        bool number = false;
        text.toDouble(&number);
        return number;
    }
    friend bool operator==(const ExactValue &, const ExactValue &) = default;
};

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

    // What the user of a tool should know that is no failure (the query tool prints it; the
    // programs log nothing).
    const QStringList &warnings() const { return mWarnings; }

    // The next row's values in field order; false once every row has been read. A failure while
    // reading raises a runtime error.
    virtual bool next(std::vector<QVariant> &row) = 0;

protected:
    std::vector<Field> mFields;
    QStringList mWarnings;
};

} // namespace forms

Q_DECLARE_METATYPE(forms::ExactValue)
