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

namespace {

// At most two bytes a character, the quotes, the comma, the score and the line end.
qsizetype mostBytes(const QString &code) { return code.size() * 2 + 12; }

char *writeRecord(char *out, const QString &code, short score)
{
    *out++ = '"';
    out = forms::writeCodePage936(code, out);
    *out++ = '"';
    *out++ = ',';
    out = std::to_chars(out, out + 6, score).ptr;
    *out++ = '\r';
    *out++ = '\n';
    return out;
}

} // namespace

QByteArray scoreRecord(const QString &code, short score)
{
    QByteArray record(mostBytes(code), Qt::Uninitialized);
    record.truncate(writeRecord(record.data(), code, score) - record.data());
    return record;
}

QByteArray scoreRecords(const std::vector<QString> &codes, const std::vector<short> &scores, long long last)
{
    const auto count = std::size_t(last + 1);
    qsizetype most = 0;
    for (std::size_t k = 0; k < count; ++k)
        most += mostBytes(codes.at(k));
    QByteArray records(most, Qt::Uninitialized);
    char *out = records.data();
    for (std::size_t k = 0; k < count; ++k) {
        // Each number's characters lie apart on the heap, where it was typed: fetched ahead, the
        // records are built at the pace of writing them.
        constexpr std::size_t kAhead = 16;
        if (k + kAhead < count)
            __builtin_prefetch(codes[k + kAhead].constData());
        out = writeRecord(out, codes[k], scores.at(k));
    }
    records.truncate(out - records.data());
    return records;
}
