/*
 * Passes the range's two bounds on to the shared ANSI code counter.
 */
#include "TextCounts.h"

#include "text/CodePage936.h"

qsizetype countCodes(const QString &text, CodeRange range) { return forms::countAnsiCodes(text, range.low, range.high); }
