#include "text/CodePage936.h"

#include <iconv.h>

#include <array>
#include <cstdlib>
#include <memory>

namespace forms {

namespace {

constexpr short kUnrepresentable = '?';

// The code of every 16-bit character, asked of the converter once: counting a long text then
// costs one lookup per character.
using CodeTable = std::array<short, 0x10000>;

std::unique_ptr<CodeTable> buildCodeTable()
{
    auto table = std::make_unique<CodeTable>();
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
    return table;
}

const CodeTable &codeTable()
{
    static const std::unique_ptr<CodeTable> table = buildCodeTable();
    return *table;
}

} // namespace

short ansiCode(QChar c) { return codeTable()[c.unicode()]; }

qsizetype countAnsiCodes(QStringView text, short low, short high)
{
    if (low > high)
        return 0;
    const short *codes = codeTable().data();
    const auto width = unsigned(int(high) - int(low));
    qsizetype count = 0;
    for (const QChar c : text)
        count += unsigned(int(codes[c.unicode()]) - int(low)) <= width;  // no branch in the loop
    return count;
}

char *writeCodePage936(QStringView text, char *out)
{
    const CodeTable &table = codeTable();
    for (const QChar c : text) {
        const auto code = std::uint16_t(table[c.unicode()]);
        if (code > 0xFF)
            *out++ = char(code >> 8);
        *out++ = char(code & 0xFF);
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
