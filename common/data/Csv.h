#pragma once

#include "data/RecordSet.h"

#include <QByteArray>

namespace forms {

// A record set's rows as CSV (RFC 4180, CRLF line ends, UTF-8): a header of the field names, then
// one line per row. Text is quoted; NULL is an empty unquoted field; numbers are plain decimal
// text; yes/no is 1 or 0; dates are YYYY-MM-DD HH:MM:SS; binary values are hexadecimal.
QByteArray csvHeader(const std::vector<Field> &fields);
QByteArray csvRecord(const std::vector<QVariant> &row);

} // namespace forms
