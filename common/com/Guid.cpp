#include "com/Guid.h"

#include "core/LittleEndian.h"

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
        // Only ASCII hex digits: a digit of another script has no Latin-1 form and would shorten the
        // bytes.
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F')))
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
    QByteArray bytes;
    forms::LittleEndianWriter(bytes).put(guid.data1).put(guid.data2).put(guid.data3).append(
        QByteArrayView(guid.data4, 8));
    return bytes;
}

std::optional<GUID> guidFromBytes(const QByteArray &bytes)
{
    if (bytes.size() != 16)
        return std::nullopt;
    const forms::LittleEndianReader in(bytes);
    GUID guid;
    guid.data1 = *in.at<std::uint32_t>(0);
    guid.data2 = *in.at<std::uint16_t>(4);
    guid.data3 = *in.at<std::uint16_t>(6);
    std::copy(bytes.cbegin() + 8, bytes.cend(), guid.data4);
    return guid;
}

} // namespace com
