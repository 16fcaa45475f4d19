#pragma once

#include <QString>

// count copies of text joined with nothing between them; empty text for a count of 0 or less.
QString RepeatText(short count, const QString &text);
