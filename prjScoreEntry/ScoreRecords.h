#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// The two shapes of an entry of the score entry form: its line in the list and its record in the
// score file.

// The most entries the form holds: its count is a 16-bit integer.
inline constexpr short kMaxEntries = 32767;

// The student number left-aligned in ten characters, one space, the score in decimal. A longer
// student number is shown in full, so the list never hides what the file will hold.
QString listLine(const QString &code, short score);

// Whether the student number fits in one record of the file, which ends at a line break: one with
// a carriage return, a line feed or a NUL (pasted ones) would split its record or cut it short.
// Tabs and every other character are written as they are.
bool fitsOneRecord(const QString &code);

// The bytes of one record: the student number between double quotes, as it is, in code page
// 936; a comma; the score in decimal; carriage return and line feed.
QByteArray scoreRecord(const QString &code, short score);

// The records of entries 0 to `last`, one after the other: a save builds them in one buffer and
// writes it at once, which costs little more than writing the bytes.
QByteArray scoreRecords(const std::vector<QString> &codes, const std::vector<short> &scores, long long last);
