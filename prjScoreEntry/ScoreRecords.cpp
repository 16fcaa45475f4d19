#include "ScoreRecords.h"

#include "text/CodePage936.h"
#include "text/Conversions.h"
#include "text/Format.h"

QString listLine(const QString &code, short score)
{
    return forms::formatText(code, QStringLiteral("!@@@@@@@@@@")) + QLatin1Char(' ') + forms::numberText(score);
}

QByteArray scoreRecord(const QString &code, short score)
{
    return '"' + forms::toCodePage936(code) + "\"," + QByteArray::number(score) + "\r\n";
}
