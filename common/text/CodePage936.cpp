#include "text/CodePage936.h"

#include <iconv.h>

#include <array>
#include <bitset>
#include <cstdlib>
#include <memory>

namespace forms {

namespace {

constexpr short kUnrepresentable = '?';

// The code of every 16-bit character, asked of the converter once: counting a long text then
// costs one lookup per character.
using CodeTable = std::array<short, 0x10000>;

struct Codes {
    CodeTable table;
    // The codes below 128 that some character other than its own ASCII one has ("?" for every
    // character the code page lacks): a range of codes free of them counts ASCII characters only.
    std::bitset<128> sharedAsciiCodes;
    bool asciiIsItself = true;  // every ASCII character has its own value as its code
};

std::unique_ptr<Codes> buildCodes()
{
    auto codes = std::make_unique<Codes>();
    CodeTable *const table = &codes->table;
    table->fill(kUnrepresentable);
    iconv_t converter = iconv_open("CP936", "UTF-16LE");
    if (converter == iconv_t(-1))
        std::abort();  // glibc always has CP936; without it no text could be counted or saved
    for (unsigned unit = 0; unit < 0x10000; ++unit) {
        if (unit >= 0xD800 && unit <= 0xDFFF)
            continue;  // half of a pair: no character of its own
        char in[2] = {char(unit & 0xFF), char(unit >> 8)};
        char out[4];
        char *inAt = in;
        char *outAt = out;
        std::size_t inLeft = sizeof in;
        std::size_t outLeft = sizeof out;
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        if (iconv(converter, &inAt, &inLeft, &outAt, &outLeft) == std::size_t(-1))
            continue;
        const auto length = outAt - out;
        if (length == 1)
            (*table)[unit] = short(static_cast<unsigned char>(out[0]));
        else if (length == 2)
            (*table)[unit] = short(std::uint16_t(static_cast<unsigned char>(out[0]) << 8 | static_cast<unsigned char>(out[1])));
    }
    iconv_close(converter);
    for (unsigned unit = 0; unit < 0x10000; ++unit) {
        const short code = (*table)[unit];
        if (code >= 0 && code < 128 && unsigned(code) != unit)
            codes->sharedAsciiCodes.set(std::size_t(code));
        if (unit < 128 && unsigned(code) != unit)
            codes->asciiIsItself = false;
    }
    return codes;
}

const Codes &codes()
{
    static const std::unique_ptr<Codes> built = buildCodes();
    return *built;
}

const CodeTable &codeTable() { return codes().table; }

// The character of every code, the code table turned round: one lookup a character when reading.
std::unique_ptr<std::array<char16_t, 0x10000>> buildCharacters()
{
    auto characters = std::make_unique<std::array<char16_t, 0x10000>>();
    characters->fill(u'\uFFFD');
    const CodeTable &table = codeTable();
    for (unsigned unit = 0; unit < 0x10000; ++unit) {
        const auto code = std::uint16_t(table[unit]);
        // "?" stands for every character the code page lacks; only "?" itself owns that code.
        if (code == '?' && unit != '?')
            continue;
        if ((*characters)[code] == u'\uFFFD')
            (*characters)[code] = char16_t(unit);
    }
    return characters;
}

const std::array<char16_t, 0x10000> &characterTable()
{
    static const auto built = buildCharacters();
    return *built;
}

// Whether only the ASCII characters low to high have codes from low to high: then a character
// is counted by its own value, as plainly as a comparison can, with no table.
bool onlyAsciiInRange(short low, short high)
{
    if (low < 0 || high >= 128 || !codes().asciiIsItself)
        return false;
    const std::bitset<128> &shared = codes().sharedAsciiCodes;
    for (int code = low; code <= high; ++code)
        if (shared.test(std::size_t(code)))
            return false;
    return true;
}

} // namespace

short ansiCode(QChar c) { return codeTable()[c.unicode()]; }

qsizetype countAnsiCodes(QStringView text, short low, short high)
{
    if (low > high)
        return 0;
    const auto width = unsigned(int(high) - int(low));
    qsizetype count = 0;
    if (onlyAsciiInRange(low, high)) {
        // A character of 128 or more falls above the range by its value alone.
        for (const char16_t *at = text.utf16(), *end = at + text.size(); at != end; ++at)
            count += unsigned(int(*at) - int(low)) <= width;
        return count;
    }
    const short *codes = codeTable().data();
    for (const QChar c : text)
        count += unsigned(int(codes[c.unicode()]) - int(low)) <= width;  // no branch in the loop
    return count;
}

char *writeCodePage936(QStringView text, char *out)
{
    const CodeTable &table = codeTable();
    const bool asciiIsItself = codes().asciiIsItself;
    for (const QChar c : text) {
        if (c.unicode() < 0x80 && asciiIsItself) {
            *out++ = char(c.unicode());  // no table to reach for the common case
            continue;
        }
        const auto code = std::uint16_t(table[c.unicode()]);
        if (code > 0xFF)
            *out++ = char(code >> 8);
        *out++ = char(code & 0xFF);
    }
    return out;
}

char16_t *decodeCodePage936(const unsigned char *bytes, std::size_t size, char16_t *out)
{
    const auto &characters = characterTable();
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            *out++ = char16_t(lead);
        } else if (lead == 0x80 || lead == 0xFF || i + 1 == size) {
            *out++ = characters[lead];
        } else {
            *out++ = characters[std::uint16_t(lead << 8 | bytes[i + 1])];
            ++i;
        }
    }
    return out;
}

char *decodeCodePage936ToUtf8(const unsigned char *bytes, std::size_t size, char *out)
{
    const auto &characters = characterTable();
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            *out++ = char(lead);
            continue;
        }
        char16_t c;
        if (lead == 0x80 || lead == 0xFF || i + 1 == size) {
            c = characters[lead];
        } else {
            c = characters[std::uint16_t(lead << 8 | bytes[i + 1])];
            ++i;
        }
        // Every character of the code page lies in the Basic Multilingual Plane: two or three bytes.
        if (c < 0x800) {
            *out++ = char(0xC0 | c >> 6);
            *out++ = char(0x80 | (c & 0x3F));
        } else {
            *out++ = char(0xE0 | c >> 12);
            *out++ = char(0x80 | (c >> 6 & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

QByteArray toCodePage936(const QString &text)
{
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    bytes.truncate(writeCodePage936(text, bytes.data()) - bytes.data());
    return bytes;
}

} // namespace forms
