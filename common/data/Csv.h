#pragma once

#include "data/RecordSet.h"

#include <QByteArray>
#include <QDateTime>

namespace forms {

// A record set's rows as CSV (RFC 4180, CRLF line ends, UTF-8): a header of the field names, then
// one line per row. Text is quoted; NULL is an empty unquoted field; numbers are plain decimal
// text; yes/no is 1 or 0; dates are YYYY-MM-DD HH:MM:SS; binary values are hexadecimal.
QByteArray csvHeader(const std::vector<Field> &fields);
QByteArray csvRecord(const std::vector<QVariant> &row);

// A date and time as YYYY-MM-DD HH:MM:SS; a date before the first year of the era as the year
// counted back with "BC" after it, as the database servers write it.
QString dateTimeText(const QDateTime &value);

} // namespace forms
