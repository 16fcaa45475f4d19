#pragma once

// Numbers in the byte order of the file formats the runtime and its tools read and write (resource
// files, version records, type libraries, ELF files, bitmaps, icons, Jet pages): low byte first.

#include <QByteArray>
#include <QByteArrayView>
#include <QtEndian>
#include <concepts>
#include <cstdint>
#include <optional>

namespace forms {

// Appends numbers to a byte string, or overwrites them at a place already written.
class LittleEndianWriter {
public:
    explicit LittleEndianWriter(QByteArray &bytes) : mBytes(bytes) {}

    template <std::integral T>
    LittleEndianWriter &put(T value)
    {
        char raw[sizeof(T)];
        qToLittleEndian(value, raw);
        mBytes.append(raw, qsizetype(sizeof(T)));
        return *this;
    }

    LittleEndianWriter &append(QByteArrayView bytes)
    {
        mBytes.append(bytes);
        return *this;
    }

    // Zero bytes up to the next multiple of `alignment`.
    LittleEndianWriter &padTo(qsizetype alignment)
    {
        while (mBytes.size() % alignment != 0)
            mBytes.append('\0');
        return *this;
    }

    // The number in place of the bytes at `at`, which must be written already.
    template <std::integral T>
    void putAt(qsizetype at, T value)
    {
        Q_ASSERT(at >= 0 && at + qsizetype(sizeof(T)) <= mBytes.size());
        qToLittleEndian(value, mBytes.data() + at);
    }

    qsizetype size() const { return mBytes.size(); }

private:
    QByteArray &mBytes;
};

// Reads numbers from a byte string, every read checked against its end: at a given place, or in
// turn from a position that each read moves on. Once a read in turn runs past the end it fails,
// and so does every later one, so a caller may check once after a run of reads.
class LittleEndianReader {
public:
    explicit LittleEndianReader(QByteArrayView bytes) : mBytes(bytes) {}

    bool has(std::uint64_t at, std::uint64_t length) const
    {
        const auto size = std::uint64_t(mBytes.size());
        return at <= size && length <= size - at;
    }

    template <std::integral T>
    std::optional<T> at(std::uint64_t at) const
    {
        if (!has(at, sizeof(T)))
            return std::nullopt;
        return qFromLittleEndian<T>(mBytes.data() + at);
    }

    // The bytes at `at`; nothing where they would run past the end.
    std::optional<QByteArray> bytesAt(std::uint64_t at, std::uint64_t length) const
    {
        if (!has(at, length))
            return std::nullopt;
        return mBytes.sliced(qsizetype(at), qsizetype(length)).toByteArray();
    }

    template <std::integral T>
    std::optional<T> next()
    {
        const std::optional<T> value = mGood ? at<T>(std::uint64_t(mPosition)) : std::nullopt;
        if (!value)
            mGood = false;
        else
            mPosition += qsizetype(sizeof(T));
        return value;
    }

    std::optional<QByteArray> nextBytes(qsizetype length)
    {
        std::optional<QByteArray> bytes =
            mGood && length >= 0 ? bytesAt(std::uint64_t(mPosition), std::uint64_t(length)) : std::nullopt;
        if (!bytes)
            mGood = false;
        else
            mPosition += length;
        return bytes;
    }

    bool good() const { return mGood; }
    qsizetype position() const { return mPosition; }
    void seek(qsizetype position) { mPosition = position; }
    qsizetype left() const { return mPosition < mBytes.size() ? mBytes.size() - mPosition : 0; }
    bool atEnd() const { return mPosition >= mBytes.size(); }
    qsizetype size() const { return mBytes.size(); }

private:
    QByteArrayView mBytes;
    qsizetype mPosition = 0;
    bool mGood = true;
};

} // namespace forms
