#include "com/ElfSections.h"

#include "core/LittleEndian.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdint>
#include <cstring>

namespace com {

namespace {

// A number of 2, 4 or 8 bytes at the offset; nothing where it runs past the end.
std::optional<std::uint64_t> number(const forms::LittleEndianReader &bytes, std::uint64_t offset, int width)
{
    switch (width) {
    case 2: return bytes.at<std::uint16_t>(offset);
    case 4: return bytes.at<std::uint32_t>(offset);
    default: return bytes.at<std::uint64_t>(offset);
    }
}

// The zero-terminated name at the offset; nothing when it runs past the end.
std::optional<QByteArray> nameAt(const QByteArray &names, std::uint64_t offset)
{
    if (offset > std::uint64_t(names.size()))
        return std::nullopt;
    const qsizetype end = names.indexOf('\0', qsizetype(offset));
    if (end < 0)
        return std::nullopt;
    return names.mid(qsizetype(offset), end - qsizetype(offset));
}

// Where the fields lie in the two classes of ELF file.
struct Layout {
    int word;  // width of offsets and sizes
    std::uint64_t sectionTable, entrySize, sectionCount, namesIndex;
    std::uint64_t nameField, typeField, offsetField, sizeField, linkField;
};

constexpr Layout k32{4, 0x20, 0x2E, 0x30, 0x32, 0, 4, 16, 20, 24};
constexpr Layout k64{8, 0x28, 0x3A, 0x3C, 0x3E, 0, 4, 24, 32, 40};

constexpr std::uint32_t kNoBits = 8;
constexpr std::uint64_t kExtendedIndex = 0xFFFF;

} // namespace

std::optional<QByteArray> elfSectionOf(const QByteArray &file, const QByteArray &name)
{
    const forms::LittleEndianReader bytes(file);
    if (!bytes.has(0, 16) || std::memcmp(file.constData(), "\x7F" "ELF", 4) != 0 || file[5] != 1)
        return std::nullopt;
    const Layout layout = file[4] == 1 ? k32 : file[4] == 2 ? k64 : Layout{};
    if (layout.word == 0)
        return std::nullopt;
    const auto table = number(bytes, layout.sectionTable, layout.word);
    const auto entrySize = number(bytes, layout.entrySize, 2);
    auto count = number(bytes, layout.sectionCount, 2);
    auto namesIndex = number(bytes, layout.namesIndex, 2);
    if (!table || !entrySize || !count || !namesIndex || *table == 0 || *entrySize < layout.linkField + 4)
        return std::nullopt;

    auto field = [&](std::uint64_t index, std::uint64_t offset, int width) -> std::optional<std::uint64_t> {
        if (index > (std::uint64_t(-1) - *table) / *entrySize)
            return std::nullopt;
        return number(bytes, *table + index * *entrySize + offset, width);
    };
    // Files with very many sections keep the count and the names' index in the first header.
    if (*count == 0)
        count = field(0, layout.sizeField, layout.word);
    if (namesIndex && *namesIndex == kExtendedIndex)
        namesIndex = field(0, layout.linkField, 4);
    if (!count || !namesIndex || *namesIndex >= *count)
        return std::nullopt;
    // A table that does not fit the file means the file is cut short or damaged.
    if (*count > (std::uint64_t(-1) - *table) / *entrySize || !bytes.has(*table, *count * *entrySize))
        return std::nullopt;

    const auto namesOffset = field(*namesIndex, layout.offsetField, layout.word);
    const auto namesSize = field(*namesIndex, layout.sizeField, layout.word);
    const std::optional<QByteArray> names =
        namesOffset && namesSize ? bytes.bytesAt(*namesOffset, *namesSize) : std::nullopt;
    if (!names)
        return std::nullopt;

    for (std::uint64_t index = 0; index < *count; ++index) {
        const auto nameOffset = field(index, layout.nameField, 4);
        const auto type = field(index, layout.typeField, 4);
        const auto offset = field(index, layout.offsetField, layout.word);
        const auto size = field(index, layout.sizeField, layout.word);
        if (!nameOffset || !type || !offset || !size)
            return std::nullopt;
        if (nameAt(*names, *nameOffset) != name || *type == kNoBits)
            continue;
        return bytes.bytesAt(*offset, *size);
    }
    return std::nullopt;
}

std::optional<QByteArray> readLibraryFile(const QString &path)
{
    // Opened without waiting, so a pipe with no writer cannot hold the reader; then only a regular
    // file of a library's size is read.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
        return std::nullopt;
    struct stat status {};
    QFile file;
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > kLargestLibraryFile
        || !file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return std::nullopt;
    }
    QByteArray bytes(qsizetype(status.st_size), Qt::Uninitialized);
    // A file that grows while it is read is cut at the size it had.
    const qint64 read = file.read(bytes.data(), bytes.size());
    if (read < 0)
        return std::nullopt;
    bytes.truncate(qsizetype(read));
    return bytes;
}

} // namespace com
