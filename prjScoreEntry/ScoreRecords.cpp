#include "ScoreRecords.h"

#include "text/CodePage936.h"
#include "text/Conversions.h"
#include "text/Format.h"

#include <charconv>

QString listLine(const QString &code, short score)
{
    return forms::formatText(code, QStringLiteral("!@@@@@@@@@@")) + QLatin1Char(' ') + forms::numberText(score);
}

QByteArray scoreRecord(const QString &code, short score)
{
    const QByteArray codeBytes = forms::toCodePage936(code);
    char digits[8];
    const auto digitsEnd = std::to_chars(digits, digits + sizeof digits, score).ptr;
    QByteArray record;
    record.reserve(codeBytes.size() + (digitsEnd - digits) + 5);
    record.append('"').append(codeBytes).append("\",").append(digits, digitsEnd - digits).append("\r\n");
    return record;
}
