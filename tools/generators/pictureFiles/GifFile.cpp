/*
 * Turns a palette picture held in memory into GIF bytes with giflib, without a file on disk. The
 * picture is checked first, so the encoder meets only sizes and indices that the format can hold.
 * Then the colour table is built, the encoder is opened on a callback that appends to a byte
 * array, and the rows go in from the top. A failure at any of these steps gives an empty array.
 */
#include "GifFile.h"

#include <gif_lib.h>
#include <algorithm>
#include <memory>

namespace pictures {

namespace {

int appendTo(GifFileType *gif, const GifByteType *bytes, int length)
{
    // giflib compares the returned count with the one it asked for and takes a difference as a
    // failed write.
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(bytes), length);
    return length;
}

struct CloseGif {
    void operator()(GifFileType *gif) const { EGifCloseFile(gif, nullptr); }
};

struct FreeColourMap {
    void operator()(ColorMapObject *map) const { GifFreeMapObject(map); }
};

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

    // The colour table holds a power of two entries, at least 2; the rest stay black.
    int tableBits = 1;
    // Five colours pass 2 and 4 and stop at 8 entries, so tableBits is 3.
    while ((std::size_t(1) << tableBits) < colours)
        ++tableBits;
    const std::unique_ptr<ColorMapObject, FreeColourMap> table(GifMakeMapObject(1 << tableBits, nullptr));
    if (!table)
        return {};
    for (int i = 0; i < table->ColorCount; ++i) {
        const QRgb colour = std::size_t(i) < colours ? image.palette[std::size_t(i)] : qRgb(0, 0, 0);
        table->Colors[i] = {GifByteType(qRed(colour)), GifByteType(qGreen(colour)), GifByteType(qBlue(colour))};
    }

    // Declared before gif so that it outlives it: closing the handle on an early return can still
    // append here.
    QByteArray out;
    int error = 0;
    std::unique_ptr<GifFileType, CloseGif> gif(EGifOpen(&out, appendTo, &error));
    if (!gif)
        return {};
    EGifSetGifVersion(gif.get(), true);
    // One image covering the whole screen, not interlaced, with the global colour table only.
    if (EGifPutScreenDesc(gif.get(), image.width, image.height, tableBits, 0, table.get()) == GIF_ERROR
        || EGifPutImageDesc(gif.get(), 0, 0, image.width, image.height, false, nullptr) == GIF_ERROR)
        return {};
    // EGifPutLine wants a buffer it may change, so each row is copied out of the const picture.
    std::vector<GifPixelType> row(std::size_t(image.width));
    for (int y = 0; y < image.height; ++y) {
        const auto from = image.pixels.begin() + std::ptrdiff_t(y) * image.width;
        std::copy(from, from + image.width, row.begin());
        if (EGifPutLine(gif.get(), row.data(), image.width) == GIF_ERROR)
            return {};
    }
    // Closing writes the trailer; the bytes are complete only once it succeeded.
    if (EGifCloseFile(gif.release(), &error) == GIF_ERROR)
        return {};
    return out;
}

} // namespace pictures
