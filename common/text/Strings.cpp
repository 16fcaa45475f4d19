/*
 * Trims by narrowing a range from both ends and copying it out once; case mapping is left to the
 * default QLocale.
 */
#include "text/Strings.h"

#include <QLocale>

namespace forms {

QString trim(const QString &text)
{
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && text.at(first) == QLatin1Char(' '))
        ++first;
    // Stopping at first keeps the range valid for a text of spaces alone: for three spaces both
    // ends are 3 and the result is empty.
    while (end > first && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(first, end - first);
}

QString lowerCase(const QString &text) { return QLocale().toLower(text); }

QString upperCase(const QString &text) { return QLocale().toUpper(text); }

} // namespace forms
