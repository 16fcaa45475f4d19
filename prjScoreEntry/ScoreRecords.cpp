#include "ScoreRecords.h"

#include "text/CodePage936.h"
#include "text/Conversions.h"
#include "text/Format.h"

#include <charconv>

QString listLine(const QString &code, short score)
{
    return forms::formatText(code, QStringLiteral("!@@@@@@@@@@")) + QLatin1Char(' ') + forms::numberText(score);
}

bool fitsOneRecord(const QString &code)
{
    return !code.contains(QLatin1Char('\r')) && !code.contains(QLatin1Char('\n')) && !code.contains(QChar(0));
}

QByteArray scoreRecord(const QString &code, short score)
{
    // Built in one piece: a save writes tens of thousands of records.
    QByteArray record(code.size() * 2 + 12, Qt::Uninitialized);
    char *out = record.data();
    *out++ = '"';
    out = forms::writeCodePage936(code, out);
    *out++ = '"';
    *out++ = ',';
    out = std::to_chars(out, out + 6, score).ptr;
    *out++ = '\r';
    *out++ = '\n';
    record.truncate(out - record.data());
    return record;
}
