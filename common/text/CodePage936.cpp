#include "text/CodePage936.h"

#include <iconv.h>

#include <array>
#include <atomic>
#include <bitset>
#include <cstdlib>
#include <memory>
#include <mutex>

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

// The character of every code as the converter decodes it, read a row of 256 codes (a lead byte's,
// or the single bytes') at a time the first time a text holds one of them: a program that shows a
// few texts asks for a few rows, not for the whole code page. Once more than a few texts have been
// read that way, every row is read, and from then on a text is read with one lookup a character.
// The table of every code's character, once every row has been read; null before.
std::atomic<const char16_t *> wholeTable{nullptr};

class Characters {
public:
    Characters()
    {
        mDecoder = iconv_open("UTF-16LE", "CP936");
        if (mDecoder == iconv_t(-1))
            std::abort();  // glibc always has CP936; without it no text could be read
    }
    ~Characters() { iconv_close(mDecoder); }
    Characters(const Characters &) = delete;
    Characters &operator=(const Characters &) = delete;

    // The characters of the codes whose high byte is `high` (0 for the single bytes).
    const char16_t *row(unsigned char high)
    {
        if (!mReady[high].load(std::memory_order_acquire)) {
            const std::lock_guard<std::mutex> lock(mFilling);
            fill(high);
        }
        return mTable.data() + (unsigned(high) << 8);
    }

    // Counts the bytes of a text read row by row; past a bound, reads every row.
    void readRowByRow(std::size_t size)
    {
        constexpr std::size_t kBound = 64 * 1024;
        if (mRowByRow.fetch_add(size, std::memory_order_relaxed) + size < kBound)
            return;
        const std::lock_guard<std::mutex> lock(mFilling);
        for (unsigned high = 0; high < 0x100; ++high)
            if (high == 0 || high >= 0x81)
                fill(static_cast<unsigned char>(high));
        wholeTable.store(mTable.data(), std::memory_order_release);
    }

private:
    // Reads a row, with mFilling held.
    void fill(unsigned char high)
    {
        if (mReady[high].load(std::memory_order_relaxed))
            return;
        char16_t *const row = mTable.data() + (unsigned(high) << 8);
        for (unsigned low = 0; low < 0x100; ++low) {
            char in[2] = {char(high), char(low)};
            char *inAt = high ? in : in + 1;
            std::size_t inLeft = high ? 2 : 1;
            unsigned char out[8];
            char *outAt = reinterpret_cast<char *>(out);
            std::size_t outLeft = sizeof out;
            iconv(mDecoder, nullptr, nullptr, nullptr, nullptr);
            // Only a code read whole as one 16-bit character has one; any other is U+FFFD.
            const bool read = iconv(mDecoder, &inAt, &inLeft, &outAt, &outLeft) != std::size_t(-1) && inLeft == 0
                              && reinterpret_cast<unsigned char *>(outAt) - out == 2;
            row[low] = read ? char16_t(out[0] | out[1] << 8) : u'\uFFFD';
        }
        mReady[high].store(true, std::memory_order_release);
    }

    iconv_t mDecoder;
    std::mutex mFilling;
    std::array<std::atomic<bool>, 0x100> mReady{};
    std::atomic<std::size_t> mRowByRow{0};
    // Left as it comes until a row is filled: the pages of rows never asked for are never touched.
    std::array<char16_t, 0x10000> mTable;
};

Characters &characterRows()
{
    static Characters *const built = new Characters;  // never freed: texts may be read until the end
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

namespace {

// Writes UTF-16.
struct Utf16 {
    using Out = char16_t *;
    static Out ascii(Out out, unsigned char c)
    {
        *out++ = char16_t(c);
        return out;
    }
    static Out character(Out out, char16_t c)
    {
        *out++ = c;
        return out;
    }
};

// Writes UTF-8.
struct Utf8 {
    using Out = char *;
    static Out ascii(Out out, unsigned char c)
    {
        *out++ = char(c);
        return out;
    }
    // Every character of the code page lies in the Basic Multilingual Plane: two or three bytes.
    static Out character(Out out, char16_t c)
    {
        if (c < 0x800) {
            *out++ = char(0xC0 | c >> 6);
            *out++ = char(0x80 | (c & 0x3F));
        } else {
            *out++ = char(0xE0 | c >> 12);
            *out++ = char(0x80 | (c >> 6 & 0x3F));
            *out++ = char(0x80 | (c & 0x3F));
        }
        return out;
    }
};

// Decodes with `character(high, low)` giving the character of a code beyond ASCII.
template <typename Writer, typename Character>
typename Writer::Out decodeWith(const unsigned char *bytes, std::size_t size, typename Writer::Out out, Character character)
{
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            out = Writer::ascii(out, lead);
        } else if (lead == 0x80 || lead == 0xFF || i + 1 == size) {
            out = Writer::character(out, character(0, lead));
        } else {
            out = Writer::character(out, character(lead, bytes[i + 1]));
            ++i;
        }
    }
    return out;
}

// Apart, so that reading with the whole table costs no more than its loop.
template <typename Writer>
[[gnu::noinline]] typename Writer::Out decodeRowByRow(const unsigned char *bytes, std::size_t size, typename Writer::Out out)
{
    Characters &characters = characterRows();
    out = decodeWith<Writer>(bytes, size, out,
                             [&characters](unsigned char high, unsigned char low) { return characters.row(high)[low]; });
    characters.readRowByRow(size);
    return out;
}

template <typename Writer>
typename Writer::Out decode(const unsigned char *bytes, std::size_t size, typename Writer::Out out)
{
    if (const char16_t *table = wholeTable.load(std::memory_order_acquire))
        return decodeWith<Writer>(bytes, size, out, [table](unsigned char high, unsigned char low) { return table[high << 8 | low]; });
    return decodeRowByRow<Writer>(bytes, size, out);
}

} // namespace

char16_t *decodeCodePage936(const unsigned char *bytes, std::size_t size, char16_t *out)
{
    return decode<Utf16>(bytes, size, out);
}

char *decodeCodePage936ToUtf8(const unsigned char *bytes, std::size_t size, char *out)
{
    return decode<Utf8>(bytes, size, out);
}

QByteArray toCodePage936(const QString &text)
{
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    bytes.truncate(writeCodePage936(text, bytes.data()) - bytes.data());
    return bytes;
}

} // namespace forms
