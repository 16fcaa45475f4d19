#include "text/CodePage936.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <map>
#include <set>
#include <vector>

namespace {

// The codes of every character of code page 936, read the other way round from the C library's
// table: each single byte and each lead and trail pair decoded to its 16-bit character.
std::map<char16_t, std::set<short>> referenceCodes()
{
    std::map<char16_t, std::set<short>> codes;
    iconv_t decoder = iconv_open("UTF-16LE", "CP936");
    EXPECT_NE(decoder, iconv_t(-1));
    auto decode = [&](std::initializer_list<unsigned char> bytes, short code) {
        char in[2];
        std::size_t inLeft = 0;
        for (unsigned char b : bytes)
            in[inLeft++] = char(b);
        char out[8];
        char *inAt = in;
        char *outAt = out;
        std::size_t outLeft = sizeof out;
        iconv(decoder, nullptr, nullptr, nullptr, nullptr);
        if (iconv(decoder, &inAt, &inLeft, &outAt, &outLeft) == std::size_t(-1) || outAt - out != 2)
            return;
        codes[char16_t(static_cast<unsigned char>(out[0]) | static_cast<unsigned char>(out[1]) << 8)].insert(code);
    };
    for (unsigned b = 0; b < 0x100; ++b)
        decode({static_cast<unsigned char>(b)}, short(b));
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead)
        for (unsigned trail = 0x40; trail <= 0xFE; ++trail)
            decode({static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)}, short(std::uint16_t(lead << 8 | trail)));
    iconv_close(decoder);
    return codes;
}

TEST(CodePage936, EveryCodeUnitHasTheCodeOfTheConvertersTable)
{
    const auto reference = referenceCodes();
    ASSERT_GT(reference.size(), 20000u);
    for (unsigned unit = 0; unit < 0x10000; ++unit) {
        const short code = forms::ansiCode(QChar(char16_t(unit)));
        const auto found = reference.find(char16_t(unit));
        const bool representable = found != reference.end();
        if (representable) {
            EXPECT_TRUE(found->second.count(code)) << std::hex << "U+" << unit << " gave " << code;
        } else {
            EXPECT_EQ(code, '?') << std::hex << "U+" << unit;
        }
    }
}

TEST(CodePage936, CodesOfCharactersOfEachKind)
{
    struct Case {
        char16_t unit;
        short code;
    };
    const Case cases[] = {
        {u'A', 65},      {u'0', 48},     {u'\r', 13},           {u'\0', 0},
        {u'中', -10544}, // D6 D0
        {u'１', -23631}, // A3 B1: a full-width digit is a double-byte character
        {u'é', -22362},  // A8 A6
        {u'€', 128},     // the one single byte beyond ASCII
        {0xD83D, '?'},   // a lone surrogate half
        {u'©', '?'},     // not in the code page
    };
    for (const Case &c : cases)
        EXPECT_EQ(forms::ansiCode(QChar(c.unit)), c.code) << std::hex << unsigned(c.unit);
}

TEST(CodePage936, BytesOfATextCharacterByCharacter)
{
    struct Case {
        const char *text;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"A01", "A01"},
        {"张三", "\xD5\xC5\xC8\xFD"},
        {"\"a,b\"", "\"a,b\""},
        {"😀x", "??x"},  // beyond U+FFFF: two 16-bit characters, neither in the code page
        {"©", "?"},
        {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(forms::toCodePage936(QString::fromUtf8(c.text)), c.bytes) << c.text;
}

// The character that the C library's decoder gives for one code's bytes; U+FFFD where it gives
// none, or more than one 16-bit character.
char16_t referenceCharacter(iconv_t decoder, const unsigned char *bytes, std::size_t size)
{
    char in[2];
    std::memcpy(in, bytes, size);
    char out[8];
    char *inAt = in;
    char *outAt = out;
    std::size_t inLeft = size;
    std::size_t outLeft = sizeof out;
    iconv(decoder, nullptr, nullptr, nullptr, nullptr);
    if (iconv(decoder, &inAt, &inLeft, &outAt, &outLeft) == std::size_t(-1) || inLeft != 0 || outAt - out != 2)
        return u'\uFFFD';
    return char16_t(static_cast<unsigned char>(out[0]) | static_cast<unsigned char>(out[1]) << 8);
}

TEST(CodePage936, EveryCodeReadsAsTheCharacterOfTheConvertersTable)
{
    // Each byte beyond ASCII alone, and each byte after each lead byte: the text read back is the
    // decoder's character, in UTF-16 and in UTF-8 alike. The first texts are read a row of codes at
    // a time, the later ones (past the first 64 KiB) with the whole table.
    iconv_t decoder = iconv_open("UTF-16LE", "CP936");
    ASSERT_NE(decoder, iconv_t(-1));
    int defined = 0;
    const auto check = [&](std::initializer_list<unsigned char> code) {
        const std::vector<unsigned char> bytes(code);
        const char16_t expected = referenceCharacter(decoder, bytes.data(), bytes.size());
        defined += expected != u'\uFFFD';
        char16_t utf16[2] = {};
        EXPECT_EQ(forms::decodeCodePage936(bytes.data(), bytes.size(), utf16) - utf16, 1);
        EXPECT_EQ(utf16[0], expected) << std::hex << "code " << unsigned(bytes[0]) << ' ' << unsigned(bytes.back());
        char utf8[6];
        const char *end = forms::decodeCodePage936ToUtf8(bytes.data(), bytes.size(), utf8);
        EXPECT_EQ(QString::fromUtf8(utf8, end - utf8), QString(QChar(expected)));
    };
    for (unsigned b = 0x80; b <= 0xFF; ++b)
        check({static_cast<unsigned char>(b)});
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead)
        for (unsigned trail = 0; trail <= 0xFF; ++trail)
            check({static_cast<unsigned char>(lead), static_cast<unsigned char>(trail)});
    iconv_close(decoder);
    EXPECT_GT(defined, 20000);
}

TEST(CodePage936, TextsReadBack)
{
    struct Case {
        QByteArray bytes;
        const char *text;
    };
    const Case cases[] = {
        {"\xD5\xC5\xC8\xFD", "张三"},
        {"A01", "A01"},
        {"\x80", "€"},
        {"\xA3\xB1x", "１x"},
        {"x\xD5", "x\uFFFD"},  // a lead byte at the end
        {"", ""},
    };
    for (const Case &c : cases) {
        std::vector<char16_t> utf16(std::size_t(c.bytes.size()) + 1);
        const auto *bytes = reinterpret_cast<const unsigned char *>(c.bytes.constData());
        const char16_t *end = forms::decodeCodePage936(bytes, std::size_t(c.bytes.size()), utf16.data());
        EXPECT_EQ(QString(reinterpret_cast<const QChar *>(utf16.data()), end - utf16.data()), QString::fromUtf8(c.text)) << c.text;
    }
}

} // namespace

TEST(CodePage936, ACountOfARangeIsTheCountOfCharactersWhoseCodesLieInIt)
{
    // Every 16-bit character once, and the ASCII ones again: each range counted against the codes
    // one by one, whether the count compares the characters themselves or looks their codes up.
    QString text;
    for (unsigned unit = 0; unit < 0x10000; ++unit)
        text += QChar(char16_t(unit));
    for (unsigned unit = 0; unit < 0x80; ++unit)
        text += QChar(char16_t(unit));
    const std::pair<short, short> ranges[] = {
        {48, 57}, {97, 122}, {65, 90}, {0, 127}, {0, 0}, {63, 63}, {60, 70}, {127, 128},
        {128, 128}, {128, 255}, {-32768, -1}, {-32768, 32767}, {-10544, -10544}, {57, 48},
    };
    for (const auto &[low, high] : ranges) {
        qsizetype expected = 0;
        for (const QChar c : text)
            expected += forms::ansiCode(c) >= low && forms::ansiCode(c) <= high;
        EXPECT_EQ(forms::countAnsiCodes(text, low, high), expected) << low << " to " << high;
    }
}
