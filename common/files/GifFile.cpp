#include "files/GifFile.h"

#include <unordered_map>

namespace forms {

namespace {

void put16(QByteArray &out, int value)
{
    out.append(char(value & 0xFF));
    out.append(char(value >> 8 & 0xFF));
}

// Codes of variable width packed least significant bit first, cut into sub-blocks of at most 255
// bytes, as the format stores them.
class CodeWriter {
public:
    void write(int code, int width)
    {
        mBits |= std::uint32_t(code) << mCount;
        mCount += width;
        while (mCount >= 8) {
            mBytes.append(char(mBits & 0xFF));
            mBits >>= 8;
            mCount -= 8;
        }
    }

    QByteArray finish()
    {
        if (mCount > 0)
            mBytes.append(char(mBits & 0xFF));
        QByteArray blocks;
        for (qsizetype at = 0; at < mBytes.size(); at += 255) {
            const QByteArray block = mBytes.mid(at, 255);
            blocks.append(char(block.size()));
            blocks.append(block);
        }
        blocks.append(char(0));
        return blocks;
    }

private:
    QByteArray mBytes;
    std::uint32_t mBits = 0;
    int mCount = 0;
};

// LZW as GIF uses it: a clear code first, codes growing one bit whenever the table fills the
// current width, and a fresh table (after a clear code) once it holds 4096 entries.
QByteArray lzw(const std::vector<std::uint8_t> &pixels, int minCodeSize)
{
    const int clear = 1 << minCodeSize;
    const int endOfData = clear + 1;
    CodeWriter writer;
    std::unordered_map<std::uint32_t, int> table; // (prefix code << 8 | next index) -> code
    int next = clear + 2;
    int width = minCodeSize + 1;
    writer.write(clear, width);

    int prefix = pixels.front();
    for (std::size_t i = 1; i < pixels.size(); ++i) {
        const std::uint8_t pixel = pixels[i];
        const std::uint32_t key = std::uint32_t(prefix) << 8 | pixel;
        const auto found = table.find(key);
        if (found != table.end()) {
            prefix = found->second;
            continue;
        }
        writer.write(prefix, width);
        if (next < 4096) {
            table.emplace(key, next);
            // The decoder widens its codes once the table reaches the width's capacity.
            if (next == 1 << width && width < 12)
                ++width;
            ++next;
        } else {
            writer.write(clear, width);
            table.clear();
            next = clear + 2;
            width = minCodeSize + 1;
        }
        prefix = pixel;
    }
    writer.write(prefix, width);
    writer.write(endOfData, width);
    return writer.finish();
}

} // namespace

QByteArray gifFileBytes(const IndexedImage &image)
{
    const std::size_t colours = image.palette.size();
    if (image.width <= 0 || image.height <= 0 || image.width > 0xFFFF || image.height > 0xFFFF || colours == 0
        || colours > 256 || image.pixels.size() != std::size_t(image.width) * std::size_t(image.height))
        return {};
    for (std::uint8_t index : image.pixels)
        if (index >= colours)
            return {};

    // The colour table holds a power of two entries, at least 2; the codes start one bit wider.
    int tableBits = 1;
    while ((std::size_t(1) << tableBits) < colours)
        ++tableBits;
    const int minCodeSize = qMax(2, tableBits);

    QByteArray out("GIF89a");
    put16(out, image.width);
    put16(out, image.height);
    out.append(char(0x80 | (tableBits - 1) << 4 | (tableBits - 1))); // global table, its size
    out.append(char(0));                                             // background colour index
    out.append(char(0));                                             // square pixels
    for (std::size_t i = 0; i < std::size_t(1) << tableBits; ++i) {
        const QRgb colour = i < colours ? image.palette[i] : qRgb(0, 0, 0);
        out.append(char(qRed(colour)));
        out.append(char(qGreen(colour)));
        out.append(char(qBlue(colour)));
    }
    out.append(char(0x2C)); // image descriptor: the whole screen, not interlaced, no local table
    put16(out, 0);
    put16(out, 0);
    put16(out, image.width);
    put16(out, image.height);
    out.append(char(0));
    out.append(char(minCodeSize));
    out.append(lzw(image.pixels, minCodeSize));
    out.append(char(0x3B)); // trailer
    return out;
}

} // namespace forms
