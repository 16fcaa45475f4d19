#include "TextCounts.h"

#include "text/CodePage936.h"

qsizetype countCodes(const QString &text, CodeRange range)
{
    qsizetype count = 0;
    for (const QChar c : text) {
        const short code = forms::ansiCode(c);
        if (range.low <= code && code <= range.high)
            ++count;
    }
    return count;
}
