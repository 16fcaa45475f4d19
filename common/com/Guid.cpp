#include "com/Guid.h"

#include <QtEndian>
#include <algorithm>

namespace com {

QString guidToText(const GUID &guid)
{
    QString text = QStringLiteral("{%1-%2-%3-").arg(guid.data1, 8, 16, QLatin1Char('0'))
                       .arg(guid.data2, 4, 16, QLatin1Char('0'))
                       .arg(guid.data3, 4, 16, QLatin1Char('0'));
    for (int i = 0; i < 8; ++i) {
        if (i == 2)
            text += QLatin1Char('-');
        text += QStringLiteral("%1").arg(guid.data4[i], 2, 16, QLatin1Char('0'));
    }
    text += QLatin1Char('}');
    return text.toUpper();
}

std::optional<GUID> guidFromText(const QString &text)
{
    // Positions of the dashes inside the braces; every other character is a hex digit.
    if (text.size() != 38 || text.front() != QLatin1Char('{') || text.back() != QLatin1Char('}'))
        return std::nullopt;
    QByteArray hex;
    for (int i = 1; i < 37; ++i) {
        const QChar c = text[i];
        if (i == 9 || i == 14 || i == 19 || i == 24) {
            if (c != QLatin1Char('-'))
                return std::nullopt;
            continue;
        }
        if (!c.isDigit() && !(c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f')))
            return std::nullopt;
        hex += char(c.toLatin1());
    }
    // The text writes the three numbers most significant digit first; memory holds them the other
    // way round.
    QByteArray raw = QByteArray::fromHex(hex);
    std::reverse(raw.begin(), raw.begin() + 4);
    std::reverse(raw.begin() + 4, raw.begin() + 6);
    std::reverse(raw.begin() + 6, raw.begin() + 8);
    return guidFromBytes(raw);
}

QByteArray guidBytes(const GUID &guid)
{
    QByteArray bytes(16, '\0');
    qToLittleEndian(guid.data1, bytes.data());
    qToLittleEndian(guid.data2, bytes.data() + 4);
    qToLittleEndian(guid.data3, bytes.data() + 6);
    for (int i = 0; i < 8; ++i)
        bytes[8 + i] = char(guid.data4[i]);
    return bytes;
}

std::optional<GUID> guidFromBytes(const QByteArray &bytes)
{
    if (bytes.size() != 16)
        return std::nullopt;
    std::uint8_t raw[16];
    std::copy(bytes.cbegin(), bytes.cend(), raw);
    GUID guid;
    guid.data1 = qFromLittleEndian<std::uint32_t>(raw);
    guid.data2 = qFromLittleEndian<std::uint16_t>(raw + 4);
    guid.data3 = qFromLittleEndian<std::uint16_t>(raw + 6);
    std::copy(raw + 8, raw + 16, guid.data4);
    return guid;
}

} // namespace com
