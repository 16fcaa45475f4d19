/*
 * Splits a connection string once, in the constructor, into entries kept in the order given, which
 * lookups then search from the back. No text is refused: a rest without an equals sign ends the
 * parsing, and a quote left open takes everything up to the end as its value.
 */
#include "data/ConnectionString.h"

namespace forms {

ConnectionString::ConnectionString(const QString &text) : mText(text)
{
    qsizetype at = 0;
    const qsizetype end = text.size();
    while (at < end) {
        const qsizetype equals = text.indexOf(QLatin1Char('='), at);
        if (equals < 0)
            break;
        const QString keyword = text.mid(at, equals - at).trimmed();
        at = equals + 1;
        while (at < end && text.at(at) == QLatin1Char(' '))
            ++at;
        QString value;
        if (at < end && (text.at(at) == QLatin1Char('"') || text.at(at) == QLatin1Char('\''))) {
            const QChar quote = text.at(at++);
            while (at < end) {
                if (text.at(at) == quote) {
                    // A doubled quote adds one quote and the value goes on: 'it''s' gives it's.
                    if (at + 1 < end && text.at(at + 1) == quote) {
                        value += quote;
                        at += 2;
                        continue;
                    }
                    ++at;
                    break;
                }
                value += text.at(at++);
            }
            // Whatever stands between the closing quote and the next semicolon is skipped.
            const qsizetype semicolon = text.indexOf(QLatin1Char(';'), at);
            at = semicolon < 0 ? end : semicolon + 1;
        } else {
            const qsizetype semicolon = text.indexOf(QLatin1Char(';'), at);
            const qsizetype stop = semicolon < 0 ? end : semicolon;
            value = text.mid(at, stop - at).trimmed();
            // Without a semicolon this is one past the end, which also ends the loop.
            at = stop + 1;
        }
        if (!keyword.isEmpty())
            mEntries.push_back({keyword, value});
    }
}

QString ConnectionString::value(const QString &keyword) const
{
    for (auto entry = mEntries.rbegin(); entry != mEntries.rend(); ++entry)
        if (entry->keyword.compare(keyword, Qt::CaseInsensitive) == 0)
            return entry->value;
    return {};
}

} // namespace forms
