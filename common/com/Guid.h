#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace com {

// A 16-byte identifier in the component model's binary layout: a 32-bit, two 16-bit numbers in
// the machine's byte order, then eight bytes.
struct GUID {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::uint8_t data4[8] = {};

    friend bool operator==(const GUID &, const GUID &) = default;
};
static_assert(sizeof(GUID) == 16, "identifiers are 16 bytes");

using IID = GUID;
using CLSID = GUID;

// The registry's text form, "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case hex digits.
QString guidToText(const GUID &guid);
// Reads the text form (either case); anything else gives nothing.
std::optional<GUID> guidFromText(const QString &text);

// The 16 bytes as they lie in memory on a little-endian machine (the layout files carry).
QByteArray guidBytes(const GUID &guid);
std::optional<GUID> guidFromBytes(const QByteArray &bytes);

} // namespace com
