#include "data/JetReader.h"

#include "data/DataErrors.h"
#include "text/CodePage936.h"

#include <QFile>
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iconv.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>
#include <list>
#include <map>
#include <mutex>
#include <sys/statfs.h>
#include <time.h>

namespace forms {

// Where the fields of the two formats lie: the layouts differ only in their offsets and widths.
struct JetDatabase::Format {
    int version;
    std::uint32_t pageSize;
    unsigned maskedHeader;     // header bytes from 0x18 scrambled with RC4
    unsigned dataRowCount;     // data page: the row count, then the row offsets
    unsigned rowCountWidth;    // a row starts with its column count: 1 or 2 bytes
    unsigned tdefVariableColumns, tdefColumns, tdefRealIndexes, tdefUsedPages, tdefRealIndexStart, tdefRealIndexSize;
    unsigned columnSize, columnNumber, columnVariable, columnMisc, columnFlags, columnMiscFlags, columnFixedOffset,
        columnLength;
    unsigned dataRowOffsets() const { return dataRowCount + 2; }
};

namespace {

constexpr JetDatabase::Format jet3Format{3, 2048, 126, 8, 1, 23, 25, 31, 35, 43, 8, 18, 1, 3, 9, 13, 0, 14, 16};
constexpr JetDatabase::Format jet4Format{4, 4096, 128, 12, 2, 43, 45, 51, 55, 63, 12, 25, 5, 7, 11, 15, 16, 21, 23};

enum ColumnType : std::uint8_t {
    Boolean = 0x01, Byte = 0x02, Integer = 0x03, Long = 0x04, Money = 0x05, Single = 0x06, Double = 0x07,
    DateTime = 0x08, Binary = 0x09, Text = 0x0a, Ole = 0x0b, Memo = 0x0c, ReplicationId = 0x0f, Numeric = 0x10,
};

constexpr std::uint16_t rowOffsetMask = 0x1fff;
constexpr std::uint16_t deletedRow = 0x8000;
constexpr std::uint16_t lookupRow = 0x4000;

std::uint16_t get16(const std::uint8_t *at) { return std::uint16_t(at[0] | at[1] << 8); }
std::uint32_t get32(const std::uint8_t *at) { return at[0] | at[1] << 8 | at[2] << 16 | std::uint32_t(at[3]) << 24; }

// The bytes of a fixed-size value; 0 for a type kept elsewhere or of no fixed size.
unsigned fixedSize(std::uint8_t type)
{
    switch (type) {
    case Byte: return 1;
    case Integer: return 2;
    case Long:
    case Single: return 4;
    case Money:
    case Double:
    case DateTime: return 8;
    case ReplicationId: return 16;
    case Numeric: return 17;
    default: return 0;
    }
}

// The header's scrambled bytes, unscrambled: RC4 under the format's fixed key.
void unmask(std::uint8_t *bytes, std::size_t size)
{
    static constexpr std::uint8_t key[4] = {0xc7, 0xda, 0x39, 0x6b};
    std::array<std::uint8_t, 256> s{};
    for (unsigned i = 0; i < 256; ++i)
        s[i] = std::uint8_t(i);
    for (unsigned i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + key[i % 4]) & 0xff;
        std::swap(s[i], s[j]);
    }
    for (std::size_t k = 0, i = 0, j = 0; k < size; ++k) {
        i = (i + 1) & 0xff;
        j = (j + s[i]) & 0xff;
        std::swap(s[i], s[j]);
        bytes[k] ^= s[(s[i] + s[j]) & 0xff];
    }
}

// Code page 1252's characters for the bytes 0x80 to 0x9f (the rest are Latin-1's own).
constexpr char16_t cp1252High[32] = {
    0x20ac, 0xfffd, 0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160, 0x2039, 0x0152, 0xfffd, 0x017d, 0xfffd,
    0xfffd, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0xfffd, 0x017e, 0x0178,
};

// A date of Jet's range (the years 100 to 9999) as "YYYY-MM-DD HH:MM:SS"; false outside it. The
// value counts days from 1899-12-30; before that day the whole days count back while the fraction
// still counts the time forward (-1.25 is 1899-12-29 06:00). A time that rounds to the next
// second past midnight is the next day's 00:00:00.
bool dateText(double value, char (&text)[32])
{
    if (!std::isfinite(value) || value <= -657435.0 || value >= 2958466.0)
        return false;
    double whole = std::trunc(value);
    long long seconds = std::llround(std::fabs(value - whole) * 86400.0);
    if (seconds >= 86400) {   // rounds up into the next day (for a negative value, the previous one)
        seconds -= 86400;
        whole += value < 0 ? -1 : 1;
    }
    // Days since 1970-01-01, then the civil date (the proleptic Gregorian calendar).
    const long long z = static_cast<long long>(whole) - 25569 + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long dayOfEra = z - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long mp = (5 * dayOfYear + 2) / 153;
    const long long day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const long long month = mp < 10 ? mp + 3 : mp - 9;
    const long long year = yearOfEra + era * 400 + (month <= 2);
    if (year < 100 || year > 9999)
        return false;
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", int(year), int(month), int(day), int(seconds / 3600),
                  int(seconds / 60 % 60), int(seconds % 60));
    return true;
}

// A Single as the double that its shortest text reads as: 0.1 stays 0.1, not 0.10000000149011612.
double singleValue(float value)
{
    if (!std::isfinite(value))
        return double(value);
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text - 1, value);
    double result = 0;
    std::from_chars(text, written.ptr, result);
    return result;
}

// The fixed-size numbers of a row, from their little-endian bytes.
std::uint64_t get64(const std::uint8_t *at) { return get32(at) | std::uint64_t(get32(at + 4)) << 32; }
double singleAt(const std::uint8_t *at)
{
    float single;
    const std::uint32_t raw = get32(at);
    std::memcpy(&single, &raw, 4);
    return singleValue(single);
}
double doubleAt(const std::uint8_t *at)
{
    double number;
    const std::uint64_t raw = get64(at);
    std::memcpy(&number, &raw, 8);
    return number;
}
// A currency in ten-thousandths; up to 15 significant digits a decimal is the shortest text of
// its nearest double, so such a currency is that double exactly.
std::int64_t moneyUnits(const std::uint8_t *at) { return std::int64_t(get64(at)); }
bool moneyIsItsDouble(std::int64_t units) { return units > -1000000000000000 && units < 1000000000000000; }

// An unsigned whole number of up to 128 bits as decimal digits, with `scale` of them after a point
// (trailing zeros of the fraction dropped); `negative` puts a minus before it.
std::size_t decimalText(unsigned __int128 magnitude, unsigned scale, bool negative, char (&text)[64])
{
    char digits[48];
    std::size_t count = 0;
    do {
        digits[count++] = char('0' + unsigned(magnitude % 10));
        magnitude /= 10;
    } while (magnitude);
    while (count <= scale)
        digits[count++] = '0';
    std::size_t fractionEnd = 0;   // digits below this index are trailing zeros of the fraction
    while (fractionEnd < scale && digits[fractionEnd] == '0')
        ++fractionEnd;
    std::size_t at = 0;
    if (negative)
        text[at++] = '-';
    for (std::size_t i = count; i-- > scale;)
        text[at++] = digits[i];
    if (fractionEnd < scale) {
        text[at++] = '.';
        for (std::size_t i = scale; i-- > fractionEnd;)
            text[at++] = digits[i];
    }
    text[at] = 0;
    return at;
}

// A checked view of a table definition's bytes: every read past its end is a damaged file.
class Definition {
public:
    Definition(const std::vector<std::uint8_t> &bytes, const JetDatabase &database) : mBytes(bytes), mDatabase(database) {}
    std::uint8_t u8(std::uint64_t at) const { return *need(at, 1); }
    std::uint16_t u16(std::uint64_t at) const { return get16(need(at, 2)); }
    std::uint32_t u32(std::uint64_t at) const { return get32(need(at, 4)); }
    const std::uint8_t *need(std::uint64_t at, std::uint64_t length) const
    {
        if (at > mBytes.size() || length > mBytes.size() - at)
            mDatabase.damaged();
        return mBytes.data() + at;
    }

private:
    const std::vector<std::uint8_t> &mBytes;
    const JetDatabase &mDatabase;
};

// What a catalogue row's wanted values are.
struct CatalogSink : JetValueSink {
    std::int64_t number = 0;
    bool isNumber = false;
    QString string;
    void null() override { isNumber = false; string.clear(); }
    void integer(std::int64_t value) override { number = value; isNumber = true; }
    void real(double) override { isNumber = false; }
    void text(const void *units, std::size_t count) override
    {
        string.resize(qsizetype(count));
        std::memcpy(string.data(), units, count * 2);
    }
    void utf8Text(const char *bytes, std::size_t count) override { string = QString::fromUtf8(bytes, qsizetype(count)); }
    void blob(const std::uint8_t *, std::size_t) override {}
};

// The state of a file that what was learned of it holds for: where it is, and what changes when
// it is written (a file replaced by another under its name is another inode).
struct FileState {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modified = 0;   // nanoseconds
    std::int64_t changed = 0;
    bool operator==(const FileState &) const = default;
};

std::int64_t nanoseconds(const timespec &time)
{
    return std::int64_t(time.tv_sec) * 1000000000 + time.tv_nsec;
}

FileState stateOf(const struct stat &info)
{
    return {info.st_dev, info.st_ino, info.st_size, nanoseconds(info.st_mtim), nanoseconds(info.st_ctim)};
}

JetFileIdentity identityOf(const FileState &state)
{
    return {std::uint64_t(state.device), std::uint64_t(state.inode), std::int64_t(state.size), state.modified, state.changed};
}

class FilePages : public JetPages {
public:
    FilePages(int fd, const FileState &state) : mFd(fd), mSize(std::uint64_t(state.size)), mState(state) {}
    ~FilePages() override { ::close(mFd); }
    std::uint64_t size() const override { return mSize; }
    const std::uint8_t *read(std::uint64_t offset, std::size_t length, std::uint8_t *buffer) override
    {
        std::size_t done = 0;
        while (done < length) {
            const ssize_t got = ::pread(mFd, buffer + done, length - done, off_t(offset + done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return nullptr;
            done += std::size_t(got);
        }
        return buffer;
    }
    bool unchanged() const override
    {
        struct stat info {};
        return fstat(mFd, &info) == 0 && stateOf(info) == mState;
    }

private:
    int mFd;
    std::uint64_t mSize;
    FileState mState;
};

void checkNotLocked(int fd, const QString &source)
{
    // Another program that holds the file exclusively is writing it: its pages are not to be trusted.
    if (flock(fd, LOCK_SH | LOCK_NB) != 0)
        throw DataError::fileLocked(source);
    struct flock probe {};
    probe.l_type = F_RDLCK;
    probe.l_whence = SEEK_SET;
    if (fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK)
        throw DataError::fileLocked(source);
}

} // namespace

// ---- what readings of an unchanged file learned ---------------------------------------------

std::mutex knowledgeMutex;

// One file state's: its header and catalogue, the definitions read so far, and the passes over
// its tables (by the page of the table's definition).
struct JetKnowledge {
    FileState state;
    int readings = 0;
    bool catalogued = false;
    const JetDatabase::Format *format = nullptr;
    int codePage = 0;
    int sortOrder = 0;
    std::uint32_t pageCount = 0;
    QStringList tableNames;
    std::vector<std::uint32_t> tablePages;
    std::vector<std::shared_ptr<JetTableDefinition>> definitions;
    std::map<std::uint32_t, std::shared_ptr<const JetRowMap>> rowMaps;
    std::map<std::pair<std::uint32_t, std::size_t>, std::shared_ptr<const JetColumnCopy>> copies;
    std::size_t bytes = 0;   // of its row maps and copies
};

namespace {

// The file states learned of, the last used first: a few files, and all their copies within
// JetDatabase::knowledgeBudget.
constexpr std::size_t knownFiles = 4;
std::list<std::shared_ptr<JetKnowledge>> knownStates;

std::size_t knownBytes()
{
    std::size_t bytes = 0;
    for (const auto &known : knownStates)
        bytes += known->bytes;
    return bytes;
}

// File systems on this machine's own disks and memory, whose attributes an open always finds as
// they are; a network or user-space file system may answer from a cache of its client.
bool localFileSystem(int fd)
{
    struct statfs info {};
    if (fstatfs(fd, &info) != 0)
        return false;
    switch (static_cast<unsigned long>(info.f_type)) {
    case 0xEF53UL:       // ext2, ext3, ext4
    case 0x58465342UL:   // xfs
    case 0x9123683EUL:   // btrfs
    case 0x01021994UL:   // tmpfs
    case 0xF2F52010UL:   // f2fs
    case 0x794C7630UL:   // overlay
        return true;
    default:
        return false;
    }
}

// Whether a change of the file could still leave its times as they are: the kernel stamps a change
// with a clock that moves a tick at a time (a few milliseconds), a file system of whole seconds
// (or FAT's two) with its own, so a file written again within that time keeps its times. A file
// changed less than that before it is opened is read afresh; any later change moves its change time.
bool recentlyChanged(const FileState &state)
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    const bool wholeSeconds = state.modified % 1000000000 == 0 && state.changed % 1000000000 == 0;
    const std::int64_t margin = wholeSeconds ? 3000000000LL : 100000000LL;
    const std::int64_t latest = std::max(state.modified, state.changed);
    return latest > nanoseconds(now) - margin;
}

// What earlier readings learned of this file state, counting this reading; null where nothing is
// to be learned of it. A state of the same file that has gone is forgotten.
std::shared_ptr<JetKnowledge> knowledgeOf(int fd, const FileState &state)
{
    const bool learnable = localFileSystem(fd) && !recentlyChanged(state);
    const std::lock_guard lock(knowledgeMutex);
    std::shared_ptr<JetKnowledge> found;
    for (auto at = knownStates.begin(); at != knownStates.end();) {
        if ((*at)->state == state && learnable) {
            found = *at;
            at = knownStates.erase(at);
        } else if ((*at)->state.device == state.device && (*at)->state.inode == state.inode) {
            at = knownStates.erase(at);   // the file has changed since
        } else {
            ++at;
        }
    }
    if (!learnable)
        return nullptr;
    if (!found) {
        found = std::make_shared<JetKnowledge>();
        found->state = state;
    }
    ++found->readings;
    knownStates.push_front(found);
    if (knownStates.size() > knownFiles)
        knownStates.pop_back();
    return found;
}

} // namespace

// The text of the file's code page (Jet 3), as UTF-16: the runtime's own tables for the code
// pages of this suite's files, the C library's converter for any other.
struct JetDatabase::Decoder {
    int codePage = 1252;
    iconv_t converter = iconv_t(-1);
    ~Decoder()
    {
        if (converter != iconv_t(-1))
            iconv_close(converter);
    }

    // Writes at most `size` units at `out`; returns how many.
    std::size_t decode(const std::uint8_t *bytes, std::size_t size, char16_t *out) const
    {
        if (codePage == 936)
            return std::size_t(decodeCodePage936(bytes, size, out) - out);
        if (converter == iconv_t(-1)) {   // 1252
            for (std::size_t i = 0; i < size; ++i)
                out[i] = bytes[i] >= 0x80 && bytes[i] < 0xa0 ? cp1252High[bytes[i] - 0x80] : char16_t(bytes[i]);
            return size;
        }
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        char *from = const_cast<char *>(reinterpret_cast<const char *>(bytes));
        char *to = reinterpret_cast<char *>(out);
        std::size_t fromLeft = size;
        std::size_t toLeft = size * 2;
        while (fromLeft > 0 && toLeft >= 2) {
            if (iconv(converter, &from, &fromLeft, &to, &toLeft) != std::size_t(-1))
                break;
            if (errno == E2BIG)
                break;
            // A byte the code page does not define: a replacement character, and on.
            const char16_t replacement = u'\uFFFD';
            std::memcpy(to, &replacement, 2);
            to += 2;
            toLeft -= 2;
            ++from;
            --fromLeft;
        }
        return std::size_t(to - reinterpret_cast<char *>(out)) / 2;
    }
};

const char *JetColumnDefinition::declaredType() const
{
    switch (type) {
    case Boolean: return "BOOLEAN";
    case Byte:
    case Integer:
    case Long: return "INTEGER";
    case Money: return "CURRENCY";
    case Single:
    case Double: return "REAL";
    case DateTime: return "DATETIME";
    case Numeric: return "DECIMAL";
    case Binary:
    case Ole: return "BLOB";
    default: return "TEXT";   // text, memo, replication id
    }
}

JetDatabase::JetDatabase(std::unique_ptr<JetPages> pages, const QString &source)
    : JetDatabase(std::move(pages), source, nullptr)
{
}

JetDatabase::JetDatabase(std::unique_ptr<JetPages> pages, const QString &source, std::shared_ptr<JetKnowledge> known)
    : mPages(std::move(pages)), mSource(source), mDecoder(std::make_unique<Decoder>()), mKnown(std::move(known))
{
    if (mKnown) {
        const std::lock_guard lock(knowledgeMutex);
        if (mKnown->catalogued) {
            mFormat = mKnown->format;
            mVersion = mFormat->version;
            mCodePage = mKnown->codePage;
            mSortOrder = mKnown->sortOrder;
            mPageCount = mKnown->pageCount;
            mTableNames = mKnown->tableNames;
            mTablePages = mKnown->tablePages;
            mDefinitions = mKnown->definitions;
        }
    }
    if (mFormat) {
        openDecoder();
        return;
    }
    const std::uint64_t size = mPages->size();
    std::uint8_t header[0x18 + 128];
    static const char signature[] = "\x00\x01\x00\x00Standard Jet DB";
    const std::uint8_t *read = size < sizeof header ? nullptr : mPages->read(0, sizeof header, header);
    if (!read || std::memcmp(read, signature, sizeof signature) != 0)
        throw DataError::notADatabase(source);
    if (read != header)
        std::memcpy(header, read, sizeof header);   // unmasked in place below
    const std::uint32_t version = get32(header + 0x14);
    if (version > 1)
        throw DataError::notADatabase(source);
    mFormat = version == 0 ? &jet3Format : &jet4Format;
    mVersion = mFormat->version;
    const std::uint32_t pageSize = mFormat->pageSize;
    if (size < 3 * pageSize || size % pageSize != 0 || size / pageSize > 0xffffff)
        damaged();
    mPageCount = std::uint32_t(size / pageSize);
    unmask(header + 0x18, mFormat->maskedHeader);
    mCodePage = get16(header + 0x3c);
    mSortOrder = mVersion == 3 ? get16(header + 0x3a) : int(get32(header + 0x6e));
    // A key here means every page but the first is enciphered, which this reader does not undo.
    if (get32(header + 0x3e) != 0)
        throw DataError::cannotRead(source, QStringLiteral("数据库已加密，本程序不读取加密的数据库"));
    openDecoder();
    readCatalogue();
    if (mKnown) {
        const std::lock_guard lock(knowledgeMutex);
        mKnown->format = mFormat;
        mKnown->codePage = mCodePage;
        mKnown->sortOrder = mSortOrder;
        mKnown->pageCount = mPageCount;
        mKnown->tableNames = mTableNames;
        mKnown->tablePages = mTablePages;
        mKnown->definitions.assign(mTablePages.size(), nullptr);
        mKnown->catalogued = true;
    }
}

void JetDatabase::openDecoder()
{
    const QString &source = mSource;
    if (mVersion == 3) {
        mDecoder->codePage = mCodePage == 936 ? 936 : 1252;
        if (mCodePage != 936 && mCodePage != 1252 && mCodePage != 0) {
            const std::string name = "CP" + std::to_string(mCodePage);
            mDecoder->converter = iconv_open("UTF-16LE", name.c_str());
            if (mDecoder->converter == iconv_t(-1))
                throw DataError::cannotRead(source, QStringLiteral("不支持文本的代码页 %1").arg(mCodePage));
        }
    }
}

void JetDatabase::readCatalogue()
{
    // The catalogue, MSysObjects, whose definition is always on page 2.
    auto catalog = readDefinition(QStringLiteral("MSysObjects"), 2);
    std::size_t idColumn = SIZE_MAX, nameColumn = SIZE_MAX, typeColumn = SIZE_MAX, flagsColumn = SIZE_MAX;
    for (std::size_t c = 0; c < catalog->columns.size(); ++c) {
        const QString &name = catalog->columns[c].name;
        if (name.compare(QLatin1String("Id"), Qt::CaseInsensitive) == 0)
            idColumn = c;
        else if (name.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0)
            nameColumn = c;
        else if (name.compare(QLatin1String("Type"), Qt::CaseInsensitive) == 0)
            typeColumn = c;
        else if (name.compare(QLatin1String("Flags"), Qt::CaseInsensitive) == 0)
            flagsColumn = c;
    }
    if (idColumn == SIZE_MAX || nameColumn == SIZE_MAX || typeColumn == SIZE_MAX || flagsColumn == SIZE_MAX)
        damaged();
    JetScan scan(*this, catalog);
    CatalogSink value;
    while (scan.next()) {
        scan.value(typeColumn, value);
        if (!value.isNumber || value.number != 1)   // 1: a table (linked tables and queries have others)
            continue;
        scan.value(flagsColumn, value);
        // System tables carry one of two flags.
        if (value.isNumber && (std::uint32_t(value.number) & 0x80000002u) != 0)
            continue;
        scan.value(idColumn, value);
        if (!value.isNumber)
            damaged();
        const std::uint32_t page = std::uint32_t(value.number) & 0xffffff;
        if (page >= mPageCount || page < 2)
            damaged();
        scan.value(nameColumn, value);
        if (value.string.isEmpty())
            damaged();
        mTableNames << value.string;
        mTablePages.push_back(page);
    }
    mDefinitions.resize(mTablePages.size());
}

JetDatabase::~JetDatabase() = default;

std::shared_ptr<JetDatabase> JetDatabase::open(const QString &path, const QString &source)
{
    // Not blocking: a named pipe in the file's place would otherwise wait for a writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            throw DataError::fileNotFound(source);
        throw DataError::cannotRead(source, QString::fromLocal8Bit(std::strerror(errno)));
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw DataError::notADatabase(source);
    }
    try {
        checkNotLocked(fd, source);
    } catch (...) {
        ::close(fd);
        throw;
    }
    const FileState state = stateOf(info);
    std::shared_ptr<JetKnowledge> known = knowledgeOf(fd, state);
    auto database = std::make_shared<JetDatabase>(std::make_unique<FilePages>(fd, state), source, std::move(known));
    database->mIdentity = forms::identityOf(state);
    return database;
}

JetFileIdentity JetDatabase::identityOf(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return forms::identityOf(stateOf(info));
}

bool JetDatabase::unchanged(const QString &path) const
{
    return mIdentity != JetFileIdentity{} && mPages->unchanged() && identityOf(path) == mIdentity;
}

bool JetDatabase::learns() const
{
    const std::lock_guard lock(knowledgeMutex);
    return mKnown && mKnown->readings > 1;
}

std::shared_ptr<const JetRowMap> JetDatabase::rowMap(const JetTableDefinition &table) const
{
    if (!mKnown)
        return nullptr;
    const std::lock_guard lock(knowledgeMutex);
    const auto found = mKnown->rowMaps.find(table.page);
    return found == mKnown->rowMaps.end() ? nullptr : found->second;
}

std::shared_ptr<const JetColumnCopy> JetDatabase::columnCopy(const JetTableDefinition &table, std::size_t column) const
{
    if (!mKnown)
        return nullptr;
    const std::lock_guard lock(knowledgeMutex);
    const auto found = mKnown->copies.find({table.page, column});
    return found == mKnown->copies.end() ? nullptr : found->second;
}

void JetDatabase::learn(const JetTableDefinition &table, JetRowMap map, const std::vector<std::size_t> &columns,
                        std::vector<JetColumnCopy> copies)
{
    // A file written while it was read leaves nothing: its next reading is of another state.
    if (!mKnown || !mPages->unchanged())
        return;
    std::size_t bytes = map.rowsBefore.size() * sizeof(std::uint32_t);
    for (const JetColumnCopy &copy : copies)
        bytes += copy.values.size() * (sizeof(double) + 1);
    const std::lock_guard lock(knowledgeMutex);
    // Room is made by forgetting the files used longest ago; what would not fit beside this
    // file's own is not kept.
    while (knownBytes() + bytes > knowledgeBudget && knownStates.size() > 1 && knownStates.back() != mKnown)
        knownStates.pop_back();
    if (knownBytes() + bytes > knowledgeBudget || std::find(knownStates.begin(), knownStates.end(), mKnown) == knownStates.end())
        return;
    auto &kept = mKnown->rowMaps[table.page];
    if (!kept) {
        mKnown->bytes += map.rowsBefore.size() * sizeof(std::uint32_t);
        kept = std::make_shared<const JetRowMap>(std::move(map));
    }
    for (std::size_t i = 0; i < columns.size() && i < copies.size(); ++i) {
        auto &copy = mKnown->copies[{table.page, columns[i]}];
        if (!copy) {
            copies[i].values.shrink_to_fit();   // kept as long as the file is unchanged: no spare room
            copies[i].kinds.shrink_to_fit();
            mKnown->bytes += copies[i].values.size() * (sizeof(double) + 1);
            copy = std::make_shared<const JetColumnCopy>(std::move(copies[i]));
        }
    }
}

const std::uint8_t *JetDatabase::pages(std::uint32_t first, std::uint32_t count, std::uint8_t *buffer) const
{
    if (first >= mPageCount || count > mPageCount - first)
        return nullptr;
    return mPages->read(std::uint64_t(first) * mFormat->pageSize, std::size_t(count) * mFormat->pageSize, buffer);
}

void JetDatabase::damaged() const
{
    throw DataError::damaged(mSource);
}

const std::uint8_t *JetDatabase::page(std::uint32_t number, std::uint8_t *buffer) const
{
    if (number >= mPageCount)
        damaged();
    const std::uint8_t *bytes = mPages->read(std::uint64_t(number) * mFormat->pageSize, mFormat->pageSize, buffer);
    if (!bytes)
        damaged();
    return bytes;
}

std::shared_ptr<const JetTableDefinition> JetDatabase::table(const QString &name)
{
    const qsizetype index = mTableNames.indexOf(name);
    if (index < 0)
        damaged();
    auto &definition = mDefinitions[std::size_t(index)];
    if (!definition) {
        definition = readDefinition(name, mTablePages[std::size_t(index)]);
        if (mKnown) {
            const std::lock_guard lock(knowledgeMutex);
            if (std::size_t(index) < mKnown->definitions.size() && !mKnown->definitions[std::size_t(index)])
                mKnown->definitions[std::size_t(index)] = definition;
        }
    }
    return definition;
}

std::shared_ptr<JetTableDefinition> JetDatabase::readDefinition(const QString &name, std::uint32_t first)
{
    const Format &f = *mFormat;
    // The definition's pages joined: the first whole, each next one without its 8-byte header.
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> buffer(f.pageSize);
    std::unordered_set<std::uint32_t> visited;
    for (std::uint32_t at = first; at != 0;) {
        if (!visited.insert(at).second)
            damaged();
        const std::uint8_t *p = page(at, buffer.data());
        if (p[0] != 0x02)
            damaged();
        bytes.insert(bytes.end(), p + (bytes.empty() ? 0 : 8), p + f.pageSize);
        at = get32(p + 4);
    }
    const Definition d(bytes, *this);
    auto table = std::make_shared<JetTableDefinition>();
    table->name = name;
    table->page = first;
    const unsigned columnCount = d.u16(f.tdefColumns);
    table->hasVariableColumns = d.u16(f.tdefVariableColumns) > 0;
    const std::uint64_t columnsAt = f.tdefRealIndexStart + std::uint64_t(d.u32(f.tdefRealIndexes)) * f.tdefRealIndexSize;
    std::uint64_t nameAt = columnsAt + std::uint64_t(columnCount) * f.columnSize;
    d.need(columnsAt, nameAt - columnsAt);
    table->columns.resize(columnCount);
    for (unsigned c = 0; c < columnCount; ++c) {
        const std::uint64_t at = columnsAt + std::uint64_t(c) * f.columnSize;
        JetColumnDefinition &column = table->columns[c];
        column.type = d.u8(at);
        column.number = d.u16(at + f.columnNumber);
        column.variableIndex = d.u16(at + f.columnVariable);
        column.precision = d.u8(at + f.columnMisc);
        column.scale = d.u8(at + f.columnMisc + 1);
        column.fixed = (d.u8(at + f.columnFlags) & 0x01) != 0;
        column.compressed = f.version == 4 && (d.u8(at + f.columnMiscFlags) & 0x01) != 0;
        column.fixedOffset = d.u16(at + f.columnFixedOffset);
        column.length = d.u16(at + f.columnLength);
    }
    std::vector<char16_t> units;
    for (unsigned c = 0; c < columnCount; ++c) {
        JetColumnDefinition &column = table->columns[c];
        if (f.version == 3) {
            const unsigned length = d.u8(nameAt);
            const std::uint8_t *text = d.need(nameAt + 1, length);
            units.resize(length);
            units.resize(mDecoder->decode(text, length, units.data()));
            column.name = QString(reinterpret_cast<const QChar *>(units.data()), qsizetype(units.size()));
            nameAt += 1 + length;
        } else {
            const unsigned length = d.u16(nameAt);
            const std::uint8_t *text = d.need(nameAt + 2, length);
            column.name.resize(qsizetype(length / 2));
            std::memcpy(column.name.data(), text, length / 2 * 2);
            nameAt += 2 + length;
        }
        // Columns of kinds this reader does not know (attachments, multi-valued columns of later
        // versions) are named, not guessed at.
        const bool known = (column.type >= Boolean && column.type <= Memo) || column.type == ReplicationId
                           || (column.type == Numeric && f.version == 4);
        if (!known)
            throw DataError::cannotRead(mSource, QStringLiteral("表“%1”的列“%2”是本程序不读取的类型（0x%3）")
                                                     .arg(name, column.name)
                                                     .arg(column.type, 2, 16, QLatin1Char('0')));
    }
    // Deleted columns leave gaps in the numbers; the columns read in the order of their numbers.
    std::stable_sort(table->columns.begin(), table->columns.end(),
                     [](const JetColumnDefinition &a, const JetColumnDefinition &b) { return a.number < b.number; });

    // The usage map: a row (a page and a row on it) holding either a bitmap of pages from a start
    // page, or a list of map pages that each hold the bitmap of a span of the file.
    const std::uint32_t pointer = d.u32(f.tdefUsedPages);
    const std::uint8_t *mapPage = page(pointer >> 8, buffer.data());
    const unsigned mapRow = pointer & 0xff;
    const unsigned rows = get16(mapPage + f.dataRowCount);
    if (mapPage[0] != 0x01 || mapRow >= rows || f.dataRowOffsets() + 2 * rows > f.pageSize)
        damaged();
    const unsigned mapStart = get16(mapPage + f.dataRowOffsets() + 2 * mapRow) & rowOffsetMask;
    const unsigned mapEnd = mapRow == 0 ? f.pageSize : get16(mapPage + f.dataRowOffsets() + 2 * (mapRow - 1)) & rowOffsetMask;
    if (mapStart < f.dataRowOffsets() + 2 * rows || mapStart >= mapEnd || mapEnd > f.pageSize)
        damaged();
    const std::vector<std::uint8_t> map(mapPage + mapStart, mapPage + mapEnd);
    auto addPage = [&](std::uint64_t number) {
        if (number >= mPageCount)
            damaged();   // a file cut short loses rows without a word otherwise
        table->dataPages.push_back(std::uint32_t(number));
    };
    auto addBits = [&](const std::uint8_t *bits, std::size_t size, std::uint64_t base) {
        for (std::size_t i = 0; i < size; ++i)
            for (unsigned b = 0; b < 8; ++b)
                if (bits[i] >> b & 1)
                    addPage(base + i * 8 + b);
    };
    if (map[0] == 0x00) {
        if (map.size() < 5)
            damaged();
        addBits(map.data() + 5, map.size() - 5, get32(map.data() + 1));
    } else if (map[0] == 0x01) {
        const std::uint64_t span = std::uint64_t(f.pageSize - 4) * 8;
        for (std::size_t i = 0; 1 + 4 * i + 4 <= map.size(); ++i) {
            const std::uint32_t number = get32(map.data() + 1 + 4 * i);
            if (number == 0)
                continue;
            const std::uint8_t *bits = page(number, buffer.data());
            if (bits[0] != 0x05)
                damaged();
            addBits(bits + 4, f.pageSize - 4, i * span);
        }
    } else {
        damaged();
    }
    return table;
}

// ---- a scan ------------------------------------------------------------------------------------

JetScan::JetScan(std::shared_ptr<JetDatabase> database, std::shared_ptr<const JetTableDefinition> table)
    : JetScan(*database, std::move(table))
{
    mKept = std::move(database);
}

JetScan::JetScan(JetDatabase &database, std::shared_ptr<const JetTableDefinition> table)
    : mDatabase(database), mTable(std::move(table)), mFormat(database.format())
{
    // A sound table's long values together hold less than the file; a value may be asked for more
    // than once.
    mLongBudget = 8 * std::uint64_t(mDatabase.pageCount()) * mFormat.pageSize + (1 << 20);
}

JetScan::~JetScan() = default;

namespace {
constexpr std::uint32_t runPages = 32;   // 64 KB of Jet 3 pages, 128 KB of Jet 4
}

// The data page of the table's map at `ordinal`; the pages after it in the map that follow it in
// the file are read with it.
const std::uint8_t *JetScan::dataPage(std::size_t ordinal)
{
    const std::vector<std::uint32_t> &pages = mTable->dataPages;
    const std::uint32_t number = pages[ordinal];
    if (mRun && number >= mRunFirst && number - mRunFirst < mRunCount)
        return mRun + std::size_t(number - mRunFirst) * mFormat.pageSize;
    std::uint32_t count = 1;
    while (count < runPages && ordinal + count < pages.size() && pages[ordinal + count] == number + count)
        ++count;
    if (mRunBuffer.empty())
        mRunBuffer.resize(std::size_t(runPages) * mFormat.pageSize);
    mRun = count > 1 ? mDatabase.pages(number, count, mRunBuffer.data()) : nullptr;
    if (!mRun) {   // one page at a time where the run cannot be read whole
        count = 1;
        mRun = mDatabase.page(number, mRunBuffer.data());
    }
    mRunFirst = number;
    mRunCount = count;
    return mRun;
}

// Makes the data page at `ordinal` the current one; false for a page of another kind or table.
bool JetScan::openPage(std::size_t ordinal)
{
    mPage = dataPage(ordinal);
    // The map may name pages of other kinds (the table's long values, pages freed since).
    if (mPage[0] != 0x01 || get32(mPage + 4) != mTable->page) {
        mPage = nullptr;
        return false;
    }
    mRows = get16(mPage + mFormat.dataRowCount);
    mRowAt = 0;
    mPageLive = 0;
    if (mFormat.dataRowOffsets() + 2 * std::uint64_t(mRows) > mFormat.pageSize)
        mDatabase.damaged();
    return true;
}

void JetScan::record(const std::vector<std::size_t> &columns)
{
    if (mLive || mPageAt || !mDatabase.learns())
        return;
    mRecording = true;
    mRecordColumns = columns;
    mRecordCopies.assign(columns.size(), {});
    mRecordMap.rowsBefore.reserve(mTable->dataPages.size() + 1);
}

void JetScan::recordRow()
{
    // What would not fit in the budget is not recorded.
    if (mLive * mRecordColumns.size() * (sizeof(double) + 1) > JetDatabase::knowledgeBudget) {
        mRecording = false;
        mRecordCopies.clear();
        mRecordMap.rowsBefore.clear();
        return;
    }
    for (std::size_t i = 0; i < mRecordColumns.size(); ++i) {
        double value = 0;
        const Number kind = number(mRecordColumns[i], value);
        mRecordCopies[i].values.push_back(value);
        mRecordCopies[i].kinds.push_back(std::uint8_t(kind));
    }
}

bool JetScan::next()
{
    const std::uint32_t pageSize = mFormat.pageSize;
    for (;;) {
        while (mPage && mRowAt < mRows) {
            const unsigned row = mRowAt++;
            const std::uint16_t offset = get16(mPage + mFormat.dataRowOffsets() + 2 * row);
            // A deleted row, or the place of a row moved to another page (its new place is read
            // where the scan meets it, on a page of the table's own).
            if (offset & (deletedRow | lookupRow))
                continue;
            const std::uint16_t end = row == 0 ? std::uint16_t(pageSize)
                                               : get16(mPage + mFormat.dataRowOffsets() + 2 * (row - 1)) & rowOffsetMask;
            if (!openRow(offset & rowOffsetMask, end))
                mDatabase.damaged();
            mRowOrdinal = mLive++;
            if (mRecording)
                recordRow();
            return true;
        }
        if (mPageAt >= mTable->dataPages.size()) {
            mPage = nullptr;
            if (mRecording) {
                mRecording = false;
                mRecordMap.rowsBefore.push_back(std::uint32_t(mLive));
                mDatabase.learn(*mTable, std::move(mRecordMap), mRecordColumns, std::move(mRecordCopies));
            }
            return false;
        }
        if (mRecording)
            mRecordMap.rowsBefore.push_back(std::uint32_t(mLive));
        openPage(mPageAt++);
    }
}

bool JetScan::seek(std::size_t row, const JetRowMap &map)
{
    const std::vector<std::uint32_t> &before = map.rowsBefore;
    if (before.size() != mTable->dataPages.size() + 1)
        mDatabase.damaged();   // not a map of this table
    if (row >= map.rows())
        return false;
    // mPageAt is one past the current page.
    std::size_t ordinal = mPageAt ? mPageAt - 1 : 0;
    while (before[ordinal + 1] <= row)
        ++ordinal;
    if (!mPage || ordinal + 1 != mPageAt) {
        mPageAt = ordinal + 1;
        if (!openPage(ordinal))
            mDatabase.damaged();   // the map had rows on it: the file is not what the map was made of
        unsigned live = 0;
        for (unsigned r = 0; r < mRows; ++r)
            live += (get16(mPage + mFormat.dataRowOffsets() + 2 * r) & (deletedRow | lookupRow)) == 0;
        if (live != before[ordinal + 1] - before[ordinal])
            mDatabase.damaged();
    }
    const std::size_t wanted = row - before[ordinal];
    while (mRowAt < mRows) {
        const unsigned slot = mRowAt++;
        const std::uint16_t offset = get16(mPage + mFormat.dataRowOffsets() + 2 * slot);
        if (offset & (deletedRow | lookupRow))
            continue;
        if (mPageLive++ < wanted)
            continue;
        const std::uint16_t end = slot == 0 ? std::uint16_t(mFormat.pageSize)
                                            : get16(mPage + mFormat.dataRowOffsets() + 2 * (slot - 1)) & rowOffsetMask;
        if (!openRow(offset & rowOffsetMask, end))
            mDatabase.damaged();
        mRowOrdinal = row;
        mLive = row + 1;
        return true;
    }
    mDatabase.damaged();   // a row asked for before the current one
}

bool JetScan::openRow(std::uint16_t start, std::uint16_t end)
{
    if (start < mFormat.dataRowOffsets() + 2 * mRows || start >= end || end > mFormat.pageSize)
        return false;
    mRow = mPage + start;
    mRowSize = end - start;
    const unsigned width = mFormat.rowCountWidth;
    if (mRowSize < width)
        return false;
    mRowColumns = width == 1 ? mRow[0] : get16(mRow);
    const std::size_t maskSize = (mRowColumns + 7) / 8;
    if (mRowSize < width + maskSize)
        return false;
    mNullMask = mRow + mRowSize - maskSize;
    mVariableCount = 0;
    mJumps = 0;
    mVariableEnd = mRowSize - maskSize;
    if (!mTable->hasVariableColumns)
        return true;
    if (mRowSize < width + maskSize + width)
        return false;
    if (width == 1) {
        mVariableCount = mRow[mRowSize - maskSize - 1];
        // Offsets are single bytes: a jump table counts which of them lie 256 bytes further on.
        mJumps = unsigned((mRowSize - 1) / 256);
        const std::size_t used = maskSize + 1 + mJumps + mVariableCount + 1;
        if (mRowSize < width + used)
            return false;
        mVariableTable = mRowSize - maskSize - 1 - mJumps;
        mVariableEnd = mRowSize - used;
    } else {
        mVariableCount = get16(mRow + mRowSize - maskSize - 2);
        const std::size_t used = maskSize + 2 + 2 * (std::size_t(mVariableCount) + 1);
        if (mRowSize < width + used)
            return false;
        mVariableTable = mRowSize - maskSize - 2;
        mVariableEnd = mRowSize - used;
    }
    return true;
}

std::size_t JetScan::variableOffset(unsigned index) const
{
    if (mFormat.rowCountWidth == 2)
        return get16(mRow + mVariableTable - 2 * (std::size_t(index) + 1));
    std::size_t offset = mRow[mVariableTable - 1 - index];
    for (unsigned j = 0; j < mJumps; ++j) {
        const std::uint8_t first = mRow[mVariableTable + j];
        if (first != 0xff && first <= index)
            offset += 256;
    }
    return offset;
}

JetScan::Field JetScan::field(const JetColumnDefinition &column) const
{
    Field result;
    if (column.number >= mRowColumns)
        return result;   // a column added after the row was written
    const bool bit = (mNullMask[column.number / 8] >> (column.number % 8)) & 1;
    if (column.type == Boolean) {
        result.present = true;
        result.size = bit;   // a yes/no value is its bit
        return result;
    }
    if (!bit)
        return result;
    const std::size_t width = mFormat.rowCountWidth;
    if (column.fixed) {
        const std::size_t size = fixedSize(column.type) ? fixedSize(column.type) : column.length;
        const std::size_t start = width + column.fixedOffset;
        if (start + size > mVariableEnd)
            mDatabase.damaged();
        result.bytes = mRow + start;
        result.size = size;
    } else {
        if (column.variableIndex >= mVariableCount)
            return result;   // the row has fewer variable columns than the table now
        const std::size_t start = variableOffset(column.variableIndex);
        const std::size_t end = variableOffset(column.variableIndex + 1u);
        if (start < width || start > end || end > mVariableEnd)
            mDatabase.damaged();
        result.bytes = mRow + start;
        result.size = end - start;
    }
    result.present = true;
    return result;
}

const std::uint8_t *JetScan::lvalRow(std::uint32_t pointer, std::size_t &size)
{
    const std::uint32_t number = pointer >> 8;
    const unsigned row = pointer & 0xff;
    if (number >= mDatabase.pageCount())
        mDatabase.damaged();
    if (mVisited.empty())
        mVisited.assign(mDatabase.pageCount(), 0);
    if (mVisited[number] == mChain)
        mDatabase.damaged();   // a chain that comes back to a page never ends
    mVisited[number] = mChain;
    if (mLvalBuffer.empty())
        mLvalBuffer.resize(mFormat.pageSize);
    const std::uint8_t *p = mDatabase.page(number, mLvalBuffer.data());
    const unsigned rows = get16(p + mFormat.dataRowCount);
    if (p[0] != 0x01 || std::memcmp(p + 4, "LVAL", 4) != 0 || row >= rows || mFormat.dataRowOffsets() + 2 * rows > mFormat.pageSize)
        mDatabase.damaged();
    const unsigned start = get16(p + mFormat.dataRowOffsets() + 2 * row) & rowOffsetMask;
    const unsigned end = row == 0 ? mFormat.pageSize : get16(p + mFormat.dataRowOffsets() + 2 * (row - 1)) & rowOffsetMask;
    if (start < mFormat.dataRowOffsets() + 2 * rows || start > end || end > mFormat.pageSize)
        mDatabase.damaged();
    size = end - start;
    if (size > mLongBudget)
        mDatabase.damaged();
    mLongBudget -= size;
    return p + start;
}

// A memo or OLE value: its 12-byte header in the row, the value after it, on one page of long
// values, or over a chain of them.
const std::uint8_t *JetScan::longValue(const std::uint8_t *header, std::size_t size, std::size_t &length)
{
    if (size < 12)
        mDatabase.damaged();
    const std::uint32_t declared = get32(header);
    length = declared & 0x3fffffff;
    if (length == 0)
        return header;
    const std::uint32_t where = declared & 0xc0000000;
    if (where == 0x80000000) {
        if (size - 12 < length)
            mDatabase.damaged();
        return header + 12;
    }
    ++mChain;
    std::uint32_t pointer = get32(header + 4);
    if (where == 0x40000000) {
        std::size_t rowSize = 0;
        const std::uint8_t *row = lvalRow(pointer, rowSize);
        if (rowSize < length)
            mDatabase.damaged();
        return row;
    }
    if (where != 0)
        mDatabase.damaged();
    mLong.clear();
    while (mLong.size() < length) {
        if (pointer == 0)
            mDatabase.damaged();   // the chain ends before the value does
        std::size_t rowSize = 0;
        const std::uint8_t *row = lvalRow(pointer, rowSize);
        if (rowSize < 4)
            mDatabase.damaged();
        pointer = get32(row);
        const std::size_t take = std::min(rowSize - 4, length - mLong.size());
        mLong.insert(mLong.end(), row + 4, row + 4 + take);
    }
    return mLong.data();
}

void JetScan::value(std::size_t index, JetValueSink &sink)
{
    if (index >= mTable->columns.size()) {
        sink.null();
        return;
    }
    const JetColumnDefinition &column = mTable->columns[index];
    const Field f = field(column);
    if (!f.present) {
        sink.null();
        return;
    }
    const std::uint8_t *b = f.bytes;
    switch (column.type) {
    case Boolean:
        sink.integer(std::int64_t(f.size));
        return;
    case Byte:
        sink.integer(b[0]);
        return;
    case Integer:
        sink.integer(std::int16_t(get16(b)));
        return;
    case Long:
        sink.integer(std::int32_t(get32(b)));
        return;
    case Money: {
        const std::int64_t units = moneyUnits(b);
        // A double where the double's shortest text is the value's exact text, else the exact text.
        const double number = double(units) / 10000.0;
        if (moneyIsItsDouble(units)) {
            sink.real(number);
            return;
        }
        char exact[64];
        const bool negative = units < 0;
        const std::uint64_t magnitude = negative ? ~std::uint64_t(units) + 1 : std::uint64_t(units);
        const std::size_t exactSize = decimalText(magnitude, 4, negative, exact);
        char shortest[64];
        const auto written = std::to_chars(shortest, shortest + sizeof shortest, number, std::chars_format::fixed);
        if (std::string_view(shortest, std::size_t(written.ptr - shortest)) == std::string_view(exact, exactSize))
            sink.real(number);
        else
            sink.utf8Text(exact, exactSize);
        return;
    }
    case Single:
        sink.real(singleAt(b));
        return;
    case Double:
    case DateTime: {
        const double number = doubleAt(b);
        char text[32];
        // A date outside Jet's own range keeps its number: nothing of it is lost.
        if (column.type == DateTime && dateText(number, text))
            sink.utf8Text(text, std::strlen(text));
        else
            sink.real(number);
        return;
    }
    case ReplicationId: {
        char text[40];
        // As mdbtools prints it: the last eight bytes in one group.
        std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X%02X%02X%02X%02X%02X%02X}", unsigned(get32(b)),
                      unsigned(get16(b + 4)), unsigned(get16(b + 6)), b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
        sink.utf8Text(text, 37);
        return;
    }
    case Numeric: {
        // Four 32-bit words, each low byte first, the most significant word first.
        unsigned __int128 magnitude = 0;
        for (int word = 0; word < 4; ++word)
            magnitude = magnitude << 32 | get32(b + 1 + 4 * word);
        char text[64];
        const unsigned scale = std::min<unsigned>(column.scale, 38);
        sink.utf8Text(text, decimalText(magnitude, scale, (b[0] & 0x80) != 0, text));
        return;
    }
    case Binary:
        sink.blob(b, f.size);
        return;
    case Ole:
    case Memo:
    case Text: {
        std::size_t size = f.size;
        if (column.type != Text) {
            b = longValue(b, f.size, size);
            // As mdbtools has it: a long value of no length reads as NULL.
            if (size == 0) {
                sink.null();
                return;
            }
            if (column.type == Ole) {
                sink.blob(b, size);
                return;
            }
        }
        if (mFormat.version == 3) {
            // The suite's own code pages straight to UTF-8, SQLite's own encoding.
            const int codePage = mDatabase.mDecoder->codePage;
            if (mDatabase.mDecoder->converter == iconv_t(-1)) {
                mUtf8.resize(3 * size + 1);
                char *out = mUtf8.data();
                if (codePage == 936) {
                    out = decodeCodePage936ToUtf8(b, size, out);
                } else {
                    for (std::size_t i = 0; i < size; ++i) {
                        const char16_t c = b[i] >= 0x80 && b[i] < 0xa0 ? cp1252High[b[i] - 0x80] : char16_t(b[i]);
                        if (c < 0x80) {
                            *out++ = char(c);
                        } else if (c < 0x800) {
                            *out++ = char(0xC0 | c >> 6);
                            *out++ = char(0x80 | (c & 0x3F));
                        } else {
                            *out++ = char(0xE0 | c >> 12);
                            *out++ = char(0x80 | (c >> 6 & 0x3F));
                            *out++ = char(0x80 | (c & 0x3F));
                        }
                    }
                }
                *out = 0;
                sink.utf8Text(mUtf8.data(), std::size_t(out - mUtf8.data()));
                return;
            }
            mUnits.resize(std::max<std::size_t>(size, 1));
            sink.text(mUnits.data(), mDatabase.mDecoder->decode(b, size, mUnits.data()));
            return;
        }
        if (size >= 2 && b[0] == 0xff && b[1] == 0xfe) {
            // Compressed: one byte a character whose high byte is 0, until a 0 byte switches to two
            // bytes a character, and back.
            mUnits.resize(size);
            std::size_t count = 0;
            bool compressed = true;
            for (std::size_t i = 2; i < size;) {
                if (b[i] == 0) {
                    compressed = !compressed;
                    ++i;
                } else if (compressed) {
                    mUnits[count++] = b[i++];
                } else if (i + 1 < size) {
                    mUnits[count++] = char16_t(get16(b + i));
                    i += 2;
                } else {
                    break;
                }
            }
            sink.text(mUnits.data(), count);
            return;
        }
        if constexpr (std::endian::native == std::endian::little) {
            sink.text(b, size / 2);
        } else {
            mUnits.resize(size / 2 + 1);
            for (std::size_t i = 0; i < size / 2; ++i)
                mUnits[i] = char16_t(get16(b + 2 * i));
            sink.text(mUnits.data(), size / 2);
        }
        return;
    }
    default:
        sink.null();
        return;
    }
}

JetScan::Number JetScan::number(std::size_t index, double &value)
{
    if (index >= mTable->columns.size())
        return Number::Unknown;
    const JetColumnDefinition &column = mTable->columns[index];
    switch (column.type) {
    case Boolean:
    case Byte:
    case Integer:
    case Long:
    case Money:
    case Single:
    case Double:
        break;
    default:
        return Number::Unknown;
    }
    // Straight from the bytes, as value() hands them on.
    const Field f = field(column);
    if (!f.present)
        return Number::Null;
    const std::uint8_t *b = f.bytes;
    switch (column.type) {
    case Boolean:
        value = double(f.size);
        return Number::Known;
    case Byte:
        value = b[0];
        return Number::Known;
    case Integer:
        value = std::int16_t(get16(b));
        return Number::Known;
    case Long:
        value = std::int32_t(get32(b));
        return Number::Known;
    case Money: {
        const std::int64_t units = moneyUnits(b);
        if (moneyIsItsDouble(units)) {
            value = double(units) / 10000.0;
            return Number::Known;
        }
        break;   // a double only where it prints the exact value: value() decides
    }
    case Single:
        value = singleAt(b);
        return Number::Known;
    default:
        value = doubleAt(b);
        return Number::Known;
    }
    struct NumberSink : JetValueSink {
        double number = 0;
        Number known = Number::Unknown;
        void null() override { known = Number::Null; }
        void integer(std::int64_t v) override { number = double(v); known = Number::Known; }
        void real(double v) override { number = v; known = Number::Known; }
        void text(const void *, std::size_t) override {}
        void utf8Text(const char *, std::size_t) override {}
        void blob(const std::uint8_t *, std::size_t) override {}
    } sink;
    JetScan::value(index, sink);
    value = sink.number;
    return sink.known;
}

} // namespace forms
