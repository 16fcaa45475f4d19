#include "JetWriter.h"

#include "core/LittleEndian.h"

#include <QDate>
#include <array>
#include <cstring>
#include <iconv.h>
#include <map>
#include <stdexcept>

namespace jet {

namespace {

constexpr int catalogPage = 2;
constexpr int mapPage = 1;

// What differs between the two formats' pages.
struct Geometry {
    explicit Geometry(Format f)
        : format(f),
          pageSize(f == Format::Jet3 ? 2048 : 4096),
          dataHeader(f == Format::Jet3 ? 10 : 14),   // page type, 1, free space, table page, (Jet 4: 4 unknown), row count
          rowCountAt(f == Format::Jet3 ? 8 : 12),
          mapRowSize(f == Format::Jet3 ? 128 : 64),
          type0Pages((mapRowSize - 5) * 8),
          type1Pages((pageSize - 4) * 8)
    {
    }
    bool jet4() const { return format == Format::Jet4; }
    // The most a page's one row may take.
    int largestRow() const { return pageSize - dataHeader - 2; }

    Format format;
    int pageSize;
    int dataHeader;
    int rowCountAt;
    int mapRowSize;
    int type0Pages;
    int type1Pages;
};

// The low 16 or 32 bits of the value, in place in a page or appended to it.
void put16(QByteArray &bytes, int at, unsigned value) { forms::LittleEndianWriter(bytes).putAt(at, std::uint16_t(value)); }
void put32(QByteArray &bytes, int at, unsigned long value) { forms::LittleEndianWriter(bytes).putAt(at, std::uint32_t(value)); }
void append16(QByteArray &bytes, unsigned value) { forms::LittleEndianWriter(bytes).put(std::uint16_t(value)); }
void append32(QByteArray &bytes, unsigned long value) { forms::LittleEndianWriter(bytes).put(std::uint32_t(value)); }

// Text as the file stores it: the code page in Jet 3, UCS-2 in Jet 4, there optionally in the
// compressed form (0xff 0xfe, then one byte a character of the first 256, a 0 byte switching to
// two bytes a character and back).
class Encoder {
public:
    Encoder(Format format, int codePage) : mFormat(format)
    {
        if (format == Format::Jet4)
            return;
        const std::string name = "CP" + std::to_string(codePage);
        mConverter = iconv_open(name.c_str(), "UTF-8");
        if (mConverter == iconv_t(-1))
            throw std::runtime_error("no converter for code page " + std::to_string(codePage));
    }
    ~Encoder()
    {
        if (mConverter != iconv_t(-1))
            iconv_close(mConverter);
    }
    Encoder(const Encoder &) = delete;
    Encoder &operator=(const Encoder &) = delete;

    QByteArray bytes(const QString &text, bool compress = false) const
    {
        if (mFormat == Format::Jet4)
            return ucs2(text, compress);
        QByteArray in = text.toUtf8();
        QByteArray out(in.size() * 2 + 4, '\0');
        char *from = in.data();
        char *to = out.data();
        size_t fromLeft = size_t(in.size());
        size_t toLeft = size_t(out.size());
        iconv(mConverter, nullptr, nullptr, nullptr, nullptr);
        if (iconv(mConverter, &from, &fromLeft, &to, &toLeft) == size_t(-1))
            throw std::runtime_error("text the code page cannot hold: " + text.toStdString());
        out.truncate(int(to - out.data()));
        return out;
    }

private:
    static QByteArray ucs2(const QString &text, bool compress)
    {
        QByteArray plain;
        for (const QChar c : text)
            append16(plain, c.unicode());
        if (!compress)
            return plain;
        // A character whose low byte is 0 would read as a switch of mode.
        for (const QChar c : text)
            if ((c.unicode() & 0xff) == 0)
                return plain;
        QByteArray packed("\xff\xfe", 2);
        bool narrow = true;
        for (const QChar c : text) {
            const bool fits = c.unicode() < 0x100;
            if (fits != narrow) {
                packed.append('\0');
                narrow = fits;
            }
            if (fits)
                packed.append(char(c.unicode()));
            else
                append16(packed, c.unicode());
        }
        return packed.size() < plain.size() ? packed : plain;
    }

    Format mFormat;
    iconv_t mConverter = iconv_t(-1);
};

bool isFixed(Type type)
{
    switch (type) {
    case Type::Binary:
    case Type::Text:
    case Type::Ole:
    case Type::Memo:
        return false;
    default:
        return true;
    }
}

int fixedSize(Type type)
{
    switch (type) {
    case Type::Boolean: return 0;
    case Type::Byte: return 1;
    case Type::Integer: return 2;
    case Type::Long:
    case Type::Single: return 4;
    case Type::ReplicationId: return 16;
    case Type::Numeric: return 17;
    default: return 8;
    }
}

bool isNull(const Value &value)
{
    return std::holds_alternative<std::monostate>(value);
}

double number(const Value &value)
{
    if (const auto *whole = std::get_if<long long>(&value))
        return double(*whole);
    if (const auto *real = std::get_if<double>(&value))
        return *real;
    throw std::runtime_error("a number column given no number");
}

QByteArray fixedBytes(Type type, const Value &value)
{
    QByteArray bytes(fixedSize(type), '\0');
    if (isNull(value))
        return bytes;
    if (type == Type::ReplicationId) {
        const auto *raw = std::get_if<QByteArray>(&value);
        if (!raw || raw->size() != 16)
            throw std::runtime_error("a replication id given no 16 bytes");
        return *raw;
    }
    if (type == Type::Numeric) {
        // A sign byte, then the unscaled magnitude as 128 bits in four 32-bit words, each low
        // byte first, the words from the most significant.
        const auto *whole = std::get_if<long long>(&value);
        if (!whole)
            throw std::runtime_error("a numeric column given no whole number");
        const unsigned long long magnitude = *whole < 0 ? 0ULL - static_cast<unsigned long long>(*whole)
                                                        : static_cast<unsigned long long>(*whole);
        bytes[0] = char(*whole < 0 ? 0x80 : 0x00);
        put32(bytes, 13, static_cast<unsigned long>(magnitude & 0xffffffffULL));
        put32(bytes, 9, static_cast<unsigned long>(magnitude >> 32));
        return bytes;
    }
    const double n = number(value);
    switch (type) {
    case Type::Byte:
        bytes[0] = char(int(n) & 0xff);
        break;
    case Type::Integer:
        put16(bytes, 0, unsigned(int(n)) & 0xffff);
        break;
    case Type::Long:
        // Through 64 bits: a double beyond 32 bits has no int conversion, only its low 32 bits here.
        put32(bytes, 0, static_cast<unsigned long>(static_cast<std::uint32_t>(static_cast<std::int64_t>(n))));
        break;
    case Type::Currency: {
        const long long units = std::llround(n * 10000.0);
        std::memcpy(bytes.data(), &units, 8);
        break;
    }
    case Type::Single: {
        const float single = float(n);
        std::memcpy(bytes.data(), &single, 4);
        break;
    }
    case Type::Double:
    case Type::DateTime:
        std::memcpy(bytes.data(), &n, 8);
        break;
    default:
        break;
    }
    return bytes;
}

// The records of a table's long values, in the order its rows name them. A value alone on a page
// is one record; a chain is several, each starting with the pointer to the next.
struct LongRecords {
    std::vector<QByteArray> records;
    std::vector<int> next;       // the record a chain goes on with, -1 at its end
    std::vector<int> firsts;     // each long value's first record, in the order of the rows
    std::vector<unsigned long> pointers;   // page << 8 | row, once the pages are placed
};

// A Jet row: column count, fixed columns, variable columns, then from the end: the null mask,
// the count of variable columns, (Jet 3) the jump table, the offsets in reverse order with the end
// of data before them. Jet 3 offsets are one byte; a row past 256 bytes counts, in its jump
// table, the first offset of each further 256 bytes. Long values off the row take their pointers
// from `pointers`, in turn; `records` collects their records when given.
class RowEncoder {
public:
    RowEncoder(const Geometry &geometry, const Encoder &encoder) : mGeometry(geometry), mEncoder(encoder) {}

    QByteArray encode(const Table &table, const std::vector<Value> &values, LongRecords *records,
                      const std::vector<unsigned long> *pointers, std::size_t *nextPointer) const
    {
        const std::size_t n = table.columns.size();
        if (values.size() != n)
            throw std::runtime_error("a row of the wrong width in " + table.name.toStdString());
        const bool jet4 = mGeometry.jet4();
        QByteArray row;
        if (jet4)
            append16(row, unsigned(n));
        else
            row.append(char(n));
        QByteArray mask((int(n) + 7) / 8, '\0');
        std::vector<int> varStarts;
        for (std::size_t i = 0; i < n; ++i) {
            const Column &column = table.columns[i];
            const Value &value = values[i];
            bool present = !isNull(value);
            if (column.type == Type::Boolean)
                present = present && number(value) != 0;
            if (present)
                mask[int(i / 8)] = char(mask[int(i / 8)] | (1 << (i % 8)));
            if (isFixed(column.type))
                row += fixedBytes(column.type, value);
        }
        for (std::size_t i = 0; i < n; ++i) {
            const Column &column = table.columns[i];
            if (isFixed(column.type))
                continue;
            varStarts.push_back(int(row.size()));
            const Value &value = values[i];
            if (isNull(value))
                continue;
            row += variableBytes(column, value, records, pointers, nextPointer);
        }
        if (!varStarts.empty()) {
            const int end = int(row.size());
            if (jet4) {
                append16(row, unsigned(end));
                for (auto start = varStarts.rbegin(); start != varStarts.rend(); ++start)
                    append16(row, unsigned(*start));
                append16(row, unsigned(varStarts.size()));
            } else {
                // Offsets with the end of data as one more, and as many jumps as the row's
                // length asks for; a jump no offset reaches is 0xff.
                std::vector<int> offsets(varStarts);
                offsets.push_back(end);
                const int fixedPart = end + int(offsets.size()) + 1 + int(mask.size());
                int jumps = 0;
                while ((fixedPart + jumps - 1) / 256 > jumps)
                    ++jumps;
                row.append(char(end & 0xff));
                for (auto start = varStarts.rbegin(); start != varStarts.rend(); ++start)
                    row.append(char(*start & 0xff));
                for (int jump = jumps; jump >= 1; --jump) {
                    int first = 0xff;
                    for (std::size_t k = 0; k < offsets.size(); ++k)
                        if (offsets[k] >= 256 * jump) {
                            first = int(k);
                            break;
                        }
                    row.append(char(first));
                }
                row.append(char(varStarts.size()));
            }
        }
        row += mask;
        if (row.size() > mGeometry.largestRow())
            throw std::runtime_error("a row longer than a page in " + table.name.toStdString());
        return row;
    }

private:
    QByteArray variableBytes(const Column &column, const Value &value, LongRecords *records,
                             const std::vector<unsigned long> *pointers, std::size_t *nextPointer) const
    {
        const bool isLong = column.type == Type::Memo || column.type == Type::Ole;
        Placement placement = Placement::InRow;
        const Value *content = &value;
        Value unwrapped;
        if (const auto *off = std::get_if<LongValue>(&value)) {
            if (!isLong)
                throw std::runtime_error("a long value in a column that is no memo or OLE");
            placement = off->placement;
            std::visit([&](const auto &inner) { unwrapped = inner; }, off->value);
            content = &unwrapped;
        }
        QByteArray bytes;
        if (const auto *text = std::get_if<QString>(content)) {
            // Only a memo of at most 1024 characters may be compressed.
            const bool compress = column.compressed && (column.type != Type::Memo || text->size() <= 1024);
            bytes = mEncoder.bytes(*text, compress);
        } else if (const auto *raw = std::get_if<QByteArray>(content)) {
            bytes = *raw;
        } else {
            throw std::runtime_error("a text column given no text");
        }
        if (!isLong)
            return bytes;
        // A long value's 12 bytes: its length with where it is in the top byte, then the pointer
        // to its first record when it is not here.
        QByteArray header(12, '\0');
        const unsigned long length = unsigned(bytes.size());
        if (length > 0xffffff)
            throw std::runtime_error("a long value past 16 MB");
        if (placement == Placement::InRow) {
            put32(header, 0, 0x80000000UL | length);
            return header + bytes;
        }
        put32(header, 0, (placement == Placement::OnePage ? 0x40000000UL : 0) | length);
        const int maxRecord = mGeometry.largestRow();
        if (records) {
            records->firsts.push_back(int(records->records.size()));
            if (placement == Placement::OnePage) {
                if (bytes.size() > maxRecord)
                    throw std::runtime_error("a long value too large for one page");
                records->records.push_back(bytes);
                records->next.push_back(-1);
            } else {
                // Two links at least where the value has two bytes, none empty, none larger than
                // a page holds.
                const int room = maxRecord - 4;
                const int links = std::max(std::min(2, int(bytes.size())), int((bytes.size() + room - 1) / room));
                const int each = int((bytes.size() + links - 1) / links);
                for (int link = 0; link < links; ++link) {
                    records->records.push_back(QByteArray(4, '\0') + bytes.mid(qsizetype(link) * each, each));
                    records->next.push_back(link + 1 < links ? int(records->records.size()) : -1);
                }
            }
        }
        if (pointers && nextPointer)
            put32(header, 4, (*pointers)[(*nextPointer)++]);
        return header;
    }

    const Geometry &mGeometry;
    const Encoder &mEncoder;
};

// A row's place on its page: its bytes, and the flags of its offset: 0x4000 alone for a pointer
// to where the row went, 0x8000 with it for a deleted row (mdbtools skips a row by 0x4000 and
// reads on past 0x8000 alone).
struct Slot {
    QByteArray bytes;
    unsigned flags = 0;
};

// Rows packed onto pages, each page's rows stored from the end of the page towards its head.
// `owner` is the table's page, or 'LVAL' for long-value pages.
std::vector<QByteArray> packPages(const Geometry &g, const std::vector<Slot> &entries, unsigned long owner,
                                  std::vector<std::pair<int, int>> *places = nullptr)
{
    std::vector<std::vector<const Slot *>> groups(1);
    int used = g.dataHeader;
    for (const Slot &slot : entries) {
        if (used + slot.bytes.size() + 2 > g.pageSize) {
            groups.emplace_back();
            used = g.dataHeader;
        }
        if (places)
            places->emplace_back(int(groups.size()) - 1, int(groups.back().size()));
        groups.back().push_back(&slot);
        used += int(slot.bytes.size()) + 2;
    }
    std::vector<QByteArray> pages;
    for (const auto &group : groups) {
        QByteArray page(g.pageSize, '\0');
        page[0] = 0x01;
        page[1] = 0x01;
        put32(page, 4, owner);
        put16(page, g.rowCountAt, unsigned(group.size()));
        int end = g.pageSize;
        int index = 0;
        for (const Slot *slot : group) {
            const int start = end - int(slot->bytes.size());
            std::memcpy(page.data() + start, slot->bytes.constData(), size_t(slot->bytes.size()));
            put16(page, g.dataHeader + 2 * index++, unsigned(start) | slot->flags);
            end = start;
        }
        put16(page, 2, unsigned(end - g.dataHeader - 2 * int(group.size())));
        pages.push_back(page);
    }
    return pages;
}

// A table's definition, on as many pages from `first` as it takes: each page starts with the
// same 8 bytes, the last of them the page it goes on with (0 on the last), and the definition
// runs on from one page into the next.
QByteArray tableDefinition(const Geometry &g, const Table &table, bool system, int rowCount, unsigned long usedMap,
                           unsigned long freeMap, const Encoder &encoder, int codePage, int sortOrder, int first)
{
    const bool jet4 = g.jet4();
    const int block = jet4 ? 63 : 43;
    QByteArray page(block, '\0');
    page[0] = 0x02;
    page[1] = 0x01;
    if (!jet4) {
        page[2] = 'V';
        page[3] = 'C';
    }
    int varCount = 0;
    int liveCount = 0;
    for (const Column &column : table.columns) {
        varCount += isFixed(column.type) || column.deleted ? 0 : 1;
        liveCount += column.deleted ? 0 : 1;
    }
    const unsigned all = unsigned(table.columns.size());
    const unsigned live = unsigned(liveCount);
    const int at = jet4 ? 4 : 0;   // Jet 4 has four more bytes before the row count
    put32(page, 12 + at, unsigned(rowCount));
    if (jet4)
        page[24] = 0x01;   // autonumbers work
    const int typeAt = jet4 ? 40 : 20;
    page[typeAt] = char(system ? 0x53 : 0x4e);
    put16(page, typeAt + 1, all);
    put16(page, typeAt + 3, unsigned(varCount));
    put16(page, typeAt + 5, live);
    put32(page, typeAt + 15, usedMap);
    put32(page, typeAt + 19, freeMap);
    int fixedOffset = 0;
    int varIndex = 0;
    for (unsigned i = 0; i < all; ++i) {
        const Column &column = table.columns[i];
        const bool fixed = isFixed(column.type);
        const unsigned place = fixed ? 0 : unsigned(varIndex);
        const unsigned offset = fixed ? unsigned(fixedOffset) : 0;
        if (fixed)
            fixedOffset += fixedSize(column.type);
        else
            ++varIndex;
        if (column.deleted)
            continue;
        if (column.type == Type::Numeric && !jet4)
            throw std::runtime_error("a numeric column in a Jet 3 file");
        const bool text = column.type == Type::Text || column.type == Type::Memo;
        unsigned length = fixed ? unsigned(fixedSize(column.type)) : column.type == Type::Text ? unsigned(column.size) : 0;
        if (jet4 && column.type == Type::Text)
            length *= 2;
        page.append(char(column.type));
        if (jet4)
            append32(page, 0);
        append16(page, i);       // number, deleted columns included: its place in the row
        append16(page, place);   // place among the variable columns
        append16(page, i);
        if (jet4) {
            if (column.type == Type::Numeric)
                append16(page, unsigned(column.precision) | unsigned(column.scale) << 8);
            else
                append16(page, text ? unsigned(sortOrder) : 0);
            append16(page, 0);
            page.append(char((fixed ? 0x01 : 0x00) | 0x02));   // fixed length; may be null
            page.append(char(text && column.compressed ? 0x01 : 0x00));
            append32(page, 0);
        } else {
            append16(page, text ? unsigned(sortOrder) : 0);
            append16(page, text ? unsigned(codePage) : 0);
            append16(page, 0);
            page.append(char((fixed ? 0x01 : 0x00) | 0x02));
        }
        append16(page, offset);
        append16(page, length);
    }
    for (const Column &column : table.columns) {
        if (column.deleted)
            continue;
        const QByteArray name = encoder.bytes(column.name);
        if (jet4)
            append16(page, unsigned(name.size()));
        else
            page.append(char(name.size()));
        page.append(name);
    }
    append16(page, 0xffff);
    put32(page, 8, unsigned(page.size() - 8));
    if (page.size() <= g.pageSize) {
        if (jet4)
            put16(page, 2, unsigned(g.pageSize - page.size() - 8));
        page.resize(g.pageSize, '\0');
        return page;
    }
    const QByteArray definition = page.mid(8);
    const int room = g.pageSize - 8;
    const int count = int((definition.size() + room - 1) / room);
    QByteArray pages;
    for (int p = 0; p < count; ++p) {
        QByteArray part = page.left(8) + definition.mid(qsizetype(p) * room, room);
        put32(part, 4, p + 1 < count ? unsigned(first + p + 1) : 0);
        if (jet4)
            put16(part, 2, unsigned(std::max(0, int(g.pageSize - part.size() - 8))));
        part.resize(g.pageSize, '\0');
        pages += part;
    }
    return pages;
}

// The header page; the bytes after 0x18 are scrambled with RC4 under a fixed key, as the format has it.
QByteArray headerPage(const Geometry &g, int codePage, int sortOrder)
{
    QByteArray page(g.pageSize, '\0');
    static const char start[] = "\x00\x01\x00\x00Standard Jet DB";
    std::memcpy(page.data(), start, sizeof start);
    put32(page, 0x14, g.jet4() ? 1 : 0);
    QByteArray plain(g.jet4() ? 128 : 126, '\0');
    if (g.jet4())
        put32(plain, 0x6e - 0x18, unsigned(sortOrder));
    else
        put16(plain, 0x3a - 0x18, unsigned(sortOrder));
    put16(plain, 0x3c - 0x18, unsigned(codePage));
    put32(plain, 0x3e - 0x18, 0);   // no page encryption
    const unsigned char key[4] = {0xc7, 0xda, 0x39, 0x6b};
    std::array<unsigned char, 256> s{};
    for (int i = 0; i < 256; ++i)
        s[std::size_t(i)] = static_cast<unsigned char>(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[std::size_t(i)] + key[i % 4]) & 0xff;
        std::swap(s[std::size_t(i)], s[std::size_t(j)]);
    }
    for (int k = 0, i = 0, j = 0; k < plain.size(); ++k) {
        i = (i + 1) & 0xff;
        j = (j + s[std::size_t(i)]) & 0xff;
        std::swap(s[std::size_t(i)], s[std::size_t(j)]);
        page[0x18 + k] = char(plain[k] ^ s[(s[std::size_t(i)] + s[std::size_t(j)]) & 0xff]);
    }
    return page;
}

// Page usage maps: a bitmap in the map row itself when the pages fit its span, else a list of
// map pages (type 0x05) that each cover a fixed span of the file. Map pages go after the tables,
// in the order the maps ask for them.
class Maps {
public:
    Maps(const Geometry &g, int firstPage) : mGeometry(g), mNextPage(firstPage) {}

    QByteArray row(const std::set<int> &pages)
    {
        const Geometry &g = mGeometry;
        QByteArray map(g.mapRowSize, '\0');
        if (pages.empty())
            return map;
        const int first = *pages.begin();
        if (*pages.rbegin() - first < g.type0Pages) {
            put32(map, 1, unsigned(first));
            for (int page : pages)
                map[5 + (page - first) / 8] = char(map[5 + (page - first) / 8] | (1 << ((page - first) % 8)));
            return map;
        }
        map[0] = 0x01;
        std::map<int, std::vector<int>> spans;
        for (int page : pages)
            spans[page / g.type1Pages].push_back(page % g.type1Pages);
        for (const auto &[span, bits] : spans) {
            if (span >= (g.mapRowSize - 1) / 4)
                throw std::runtime_error("a table too large for its page map");
            QByteArray page(g.pageSize, '\0');
            page[0] = 0x05;
            page[1] = 0x01;
            for (int bit : bits)
                page[4 + bit / 8] = char(page[4 + bit / 8] | (1 << (bit % 8)));
            mPages.push_back(page);
            put32(map, 1 + 4 * span, unsigned(mNextPage++));
        }
        return map;
    }

    int nextPage() const { return mNextPage; }
    std::vector<QByteArray> mPages;

private:
    const Geometry &mGeometry;
    int mNextPage;
};

const std::vector<Column> &catalogColumns()
{
    static const std::vector<Column> columns = {
        {QStringLiteral("Id"), Type::Long},          {QStringLiteral("ParentId"), Type::Long},
        {QStringLiteral("Name"), Type::Text, 255},   {QStringLiteral("Type"), Type::Integer},
        {QStringLiteral("DateCreate"), Type::DateTime}, {QStringLiteral("DateUpdate"), Type::DateTime},
        {QStringLiteral("Owner"), Type::Binary, 255}, {QStringLiteral("Flags"), Type::Long},
        {QStringLiteral("Database"), Type::Memo},    {QStringLiteral("Connect"), Type::Memo},
        {QStringLiteral("ForeignName"), Type::Text, 255}, {QStringLiteral("RmtInfoShort"), Type::Binary, 255},
        {QStringLiteral("RmtInfoLong"), Type::Ole},  {QStringLiteral("Lv"), Type::Ole},
        {QStringLiteral("LvProp"), Type::Ole},       {QStringLiteral("LvModule"), Type::Ole},
        {QStringLiteral("LvExtra"), Type::Ole},
    };
    return columns;
}

// One table's pages: its definition, its data pages, the pages its moved rows went to and its
// long-value pages, in that order from `first`.
struct TablePages {
    int first = 0;
    int definitionPages = 1;
    std::vector<QByteArray> data;
    std::vector<QByteArray> overflow;
    std::vector<QByteArray> longValues;
    int count() const { return definitionPages + int(data.size() + overflow.size() + longValues.size()); }
};

TablePages layOut(const Geometry &g, const Table &table, int first, int definitionPages, const RowEncoder &encoder)
{
    TablePages pages;
    pages.first = first;
    pages.definitionPages = definitionPages;
    // The long values first: their records fix the pages they need, and their pointers.
    LongRecords records;
    for (const auto &values : table.rows)
        encoder.encode(table, values, &records, nullptr, nullptr);
    std::vector<Slot> recordSlots;
    for (const QByteArray &record : records.records)
        recordSlots.push_back({record, 0});

    // The rows' sizes do not depend on where their long values go.
    auto encodeAll = [&](const std::vector<unsigned long> *pointers) {
        std::vector<QByteArray> rows;
        std::size_t next = 0;
        for (const auto &values : table.rows)
            rows.push_back(encoder.encode(table, values, nullptr, pointers, &next));
        return rows;
    };
    std::vector<unsigned long> pointers(records.firsts.size(), 0);
    std::vector<QByteArray> rows = encodeAll(&pointers);
    auto slotsOf = [&](const std::vector<QByteArray> &encoded, const std::vector<unsigned long> &moved) {
        std::vector<Slot> entries;
        std::size_t m = 0;
        for (std::size_t r = 0; r < encoded.size(); ++r) {
            const unsigned deleted = table.deletedRows.count(r) ? 0xc000 : 0;
            if (table.movedRows.count(r)) {
                QByteArray pointer(4, '\0');
                put32(pointer, 0, moved.empty() ? 0 : moved[m]);
                ++m;
                entries.push_back({pointer, 0x4000 | deleted});
            } else {
                entries.push_back({encoded[r], deleted});
            }
        }
        return entries;
    };
    std::vector<Slot> movedSlots;
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (table.movedRows.count(r))
            movedSlots.push_back({rows[r], 0});
    pages.data = packPages(g, slotsOf(rows, {}), unsigned(first));
    std::vector<std::pair<int, int>> movedPlaces;
    if (!movedSlots.empty())
        pages.overflow = packPages(g, movedSlots, unsigned(first), &movedPlaces);
    std::vector<std::pair<int, int>> recordPlaces;
    const unsigned long lval = 'L' | 'V' << 8 | 'A' << 16 | static_cast<unsigned long>('L') << 24;
    if (!recordSlots.empty())
        pages.longValues = packPages(g, recordSlots, lval, &recordPlaces);

    // Now that the pages are known, the pointers name them.
    const int overflowFirst = first + definitionPages + int(pages.data.size());
    const int longFirst = overflowFirst + int(pages.overflow.size());
    auto pointerTo = [](int page, int row) { return static_cast<unsigned long>(page) << 8 | unsigned(row); };
    for (std::size_t v = 0; v < records.firsts.size(); ++v) {
        const auto &[page, row] = recordPlaces[std::size_t(records.firsts[v])];
        pointers[v] = pointerTo(longFirst + page, row);
    }
    for (std::size_t r = 0; r < recordSlots.size(); ++r)
        if (records.next[r] >= 0) {
            const auto &[page, row] = recordPlaces[std::size_t(records.next[r])];
            put32(recordSlots[r].bytes, 0, pointerTo(longFirst + page, row));
        }
    if (!recordSlots.empty())
        pages.longValues = packPages(g, recordSlots, lval);
    rows = encodeAll(&pointers);
    std::vector<unsigned long> moved;
    for (const auto &[page, row] : movedPlaces)
        moved.push_back(pointerTo(overflowFirst + page, row));
    movedSlots.clear();
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (table.movedRows.count(r))
            movedSlots.push_back({rows[r], 0});
    pages.data = packPages(g, slotsOf(rows, moved), unsigned(first));
    if (!movedSlots.empty())
        pages.overflow = packPages(g, movedSlots, unsigned(first));
    return pages;
}

} // namespace

double days(int year, int month, int day, int hour, int minute, int second)
{
    const qint64 whole = QDate(1899, 12, 30).daysTo(QDate(year, month, day));
    return double(whole) + (hour * 3600 + minute * 60 + second) / 86400.0;
}

QByteArray writeDatabase(const std::vector<Table> &tables, int codePage, int sortOrder)
{
    return writeDatabase(tables, Format::Jet3, codePage, sortOrder);
}

QByteArray writeDatabase(const std::vector<Table> &tables, Format format, int codePage, int sortOrder)
{
    const Geometry g(format);
    const Encoder encoder(format, codePage);
    const RowEncoder rowEncoder(g, encoder);
    const double created = days(1999, 9, 1, 8, 0, 0);
    constexpr long long tablesContainer = 0x0f000001;

    // The catalogue: the containers, itself, and one row per user table, whose Id is the page of
    // the table's definition.
    auto catalogRow = [&](long long id, long long parent, const QString &name, long long type, long long flags) {
        std::vector<Value> row(catalogColumns().size());
        row[0] = id;
        row[1] = parent;
        row[2] = name;
        row[3] = type;
        row[4] = created;
        row[5] = created;
        row[7] = flags;
        return row;
    };
    Table catalog{QStringLiteral("MSysObjects"), catalogColumns(), {}};
    catalog.rows.push_back(catalogRow(0x0f000000, 0, QStringLiteral("Tables"), 3, 0x80000000LL));
    catalog.rows.push_back(catalogRow(tablesContainer, 0x0f000000, QStringLiteral("Tables"), 3, 0));
    catalog.rows.push_back(catalogRow(0x0f000002, 0x0f000000, QStringLiteral("Databases"), 3, 0));
    catalog.rows.push_back(catalogRow(0x0f000003, 0x0f000000, QStringLiteral("Relationships"), 3, 0));
    catalog.rows.push_back(catalogRow(catalogPage, tablesContainer, QStringLiteral("MSysObjects"), 1, 0x80000002LL));
    for (const Table &table : tables)
        catalog.rows.push_back(catalogRow(0, tablesContainer, table.name, 1, 0));

    // Rows first: their sizes fix where every page goes.
    std::vector<const Table *> all{&catalog};
    for (const Table &table : tables)
        all.push_back(&table);
    // A map row is named by its page and its row on that page: rows 1 + 2t and 2 + 2t.
    auto definition = [&](std::size_t t, int first) {
        const unsigned long used = static_cast<unsigned long>(mapPage) << 8 | unsigned(1 + 2 * t);
        const unsigned long free = static_cast<unsigned long>(mapPage) << 8 | unsigned(2 + 2 * t);
        int live = 0;
        for (std::size_t r = 0; r < all[t]->rows.size(); ++r)
            live += all[t]->deletedRows.count(r) ? 0 : 1;
        return tableDefinition(g, *all[t], t == 0, live, used, free, encoder, codePage, sortOrder, first);
    };
    std::vector<TablePages> laid(all.size());
    int next = catalogPage;
    for (std::size_t t = 0; t < all.size(); ++t) {
        laid[t] = layOut(g, *all[t], next, int(definition(t, next).size() / g.pageSize), rowEncoder);
        next += laid[t].count();
    }
    // Now that the pages are known, the catalogue names them.
    for (std::size_t t = 1; t < all.size(); ++t)
        catalog.rows[5 + t - 1][0] = static_cast<long long>(laid[t].first);
    laid[0] = layOut(g, catalog, catalogPage, laid[0].definitionPages, rowEncoder);
    const int firstMapPage = next;

    // Page 1 holds the usage maps as rows: the whole file's, then each table's pages and the
    // pages that still have room.
    Maps maps(g, firstMapPage);
    std::vector<QByteArray> mapRows(1);
    for (std::size_t t = 0; t < all.size(); ++t) {
        std::set<int> owned;
        for (std::size_t p = 0; p < laid[t].data.size(); ++p)
            owned.insert(laid[t].first + laid[t].definitionPages + int(p));
        mapRows.push_back(maps.row(owned));
        mapRows.push_back(maps.row({*owned.rbegin()}));
    }
    // The whole file's map covers every page, its own map pages too.
    const int total = maps.nextPage();
    {
        std::set<int> everything;
        int pages = total;
        if (total > g.type0Pages)
            pages += (total + 1 + g.type1Pages - 1) / g.type1Pages;   // the global map's own map pages
        for (int page = 0; page < pages; ++page)
            everything.insert(page);
        mapRows[0] = maps.row(everything);
    }
    std::vector<Slot> mapEntries;
    for (const QByteArray &row : mapRows)
        mapEntries.push_back({row, 0});
    std::vector<QByteArray> usage = packPages(g, mapEntries, mapPage);
    if (usage.size() != 1)
        throw std::runtime_error("too many usage maps for one page");

    QByteArray file = headerPage(g, codePage, sortOrder) + usage.front();
    for (std::size_t t = 0; t < all.size(); ++t) {
        file += definition(t, laid[t].first);
        for (const auto *group : {&laid[t].data, &laid[t].overflow, &laid[t].longValues})
            for (const QByteArray &page : *group)
                file += page;
    }
    for (const QByteArray &page : maps.mPages)
        file += page;
    return file;
}

} // namespace jet
