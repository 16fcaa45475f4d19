#pragma once

#include <QString>

namespace forms {

// The runtime's conversions between text and numbers.

// Leading-number conversion: the number at the start of the text, 0 when it does not begin with
// one. Blanks, tabs and line feeds are passed over as it reads ("1 2" reads 12); a sign, digits,
// one decimal point and an exponent (E or D) are taken. It never fails.
double val(const QString &text);

// Strict conversion: the whole text, with blanks around it, must read as one number (sign,
// digits, decimal point, exponent); anything else, empty text included, raises "type mismatch" (13).
double toDouble(const QString &text);

// To a 16-bit or 32-bit integer: to the nearest whole number, a half to the even neighbour;
// outside the range "overflow" (6).
short toInt16(double value);
int toInt32(double value);

// The strict conversion of a text straight to a 16-bit integer: "type mismatch" (13) for a text
// that is not one number, "overflow" (6) outside -32768 to 32767.
short toInt16(const QString &text);

// Number to text: the shortest digits that give the value back (at most 15 significant), a minus
// for a negative value, no leading blank.
QString numberText(double value);

// The same with one blank before a non-negative number, where the sign would stand.
QString numberTextSigned(double value);

// A number as plain decimal text, as a grid cell or a CSV field shows a record set's value: the
// shortest digits that read back as the same double, never in exponent form.
QString plainDecimal(double value);

} // namespace forms
