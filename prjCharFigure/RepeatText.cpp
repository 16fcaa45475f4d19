/*
 * Appends the text once per count to an empty but non-null string.
 */
#include "RepeatText.h"

QString RepeatText(short count, const QString &text)
{
    QString result = QStringLiteral("");
    for (short k = 1; k <= count; ++k)
        result += text;
    return result;
}
