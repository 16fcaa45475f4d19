#include "JetWriter.h"

#include "core/LittleEndian.h"

#include <QDate>
#include <array>
#include <cstring>
#include <iconv.h>
#include <map>
#include <set>
#include <stdexcept>

namespace jet {

namespace {

constexpr int pageSize = 2048;
constexpr int dataHeader = 10;          // page type, 1, free space, table page, row count
constexpr int mapRowSize = 128;
constexpr int type0Pages = (mapRowSize - 5) * 8;
constexpr int type1Pages = (pageSize - 4) * 8;
constexpr int catalogPage = 2;
constexpr int mapPage = 1;

// The low 16 or 32 bits of the value, in place in a page or appended to it.
void put16(QByteArray &bytes, int at, unsigned value) { forms::LittleEndianWriter(bytes).putAt(at, std::uint16_t(value)); }
void put32(QByteArray &bytes, int at, unsigned long value) { forms::LittleEndianWriter(bytes).putAt(at, std::uint32_t(value)); }
void append16(QByteArray &bytes, unsigned value) { forms::LittleEndianWriter(bytes).put(std::uint16_t(value)); }


class Encoder {
public:
    explicit Encoder(int codePage)
    {
        const std::string name = "CP" + std::to_string(codePage);
        mConverter = iconv_open(name.c_str(), "UTF-8");
        if (mConverter == iconv_t(-1))
            throw std::runtime_error("no converter for code page " + std::to_string(codePage));
    }
    ~Encoder() { iconv_close(mConverter); }

    QByteArray bytes(const QString &text) const
    {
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
    iconv_t mConverter;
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
    const double n = number(value);
    switch (type) {
    case Type::Byte:
        bytes[0] = char(int(n) & 0xff);
        break;
    case Type::Integer:
        put16(bytes, 0, unsigned(int(n)) & 0xffff);
        break;
    case Type::Long:
        put32(bytes, 0, static_cast<unsigned long>(static_cast<std::uint32_t>(static_cast<std::int32_t>(n))));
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

// A Jet 3 row: column count, fixed columns, variable columns, then from the end: the null mask,
// the count of variable columns, their offsets in reverse order with the end of data before them.
QByteArray encodeRow(const Table &table, const std::vector<Value> &values, const Encoder &encoder)
{
    const std::size_t n = table.columns.size();
    if (values.size() != n)
        throw std::runtime_error("a row of the wrong width in " + table.name.toStdString());
    QByteArray row;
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
        QByteArray bytes;
        if (const auto *text = std::get_if<QString>(&value))
            bytes = encoder.bytes(*text);
        else if (const auto *raw = std::get_if<QByteArray>(&value))
            bytes = *raw;
        else
            throw std::runtime_error("a text column given no text");
        if (column.type == Type::Memo || column.type == Type::Ole) {
            // A long value kept in the row itself: its length with the "here" flag, then the bytes.
            QByteArray header(12, '\0');
            put32(header, 0, 0x80000000UL | unsigned(bytes.size()));
            bytes = header + bytes;
        }
        row += bytes;
    }
    if (!varStarts.empty()) {
        row.append(char(row.size()));   // end of data
        for (auto start = varStarts.rbegin(); start != varStarts.rend(); ++start)
            row.append(char(*start));
        row.append(char(varStarts.size()));
    }
    row += mask;
    if (row.size() > 255)
        throw std::runtime_error("a row longer than 255 bytes in " + table.name.toStdString());
    return row;
}

// Rows packed onto data pages, each page's rows stored from the end of the page towards its head.
std::vector<QByteArray> dataPages(const std::vector<QByteArray> &rows, int tablePage)
{
    std::vector<std::vector<const QByteArray *>> groups(1);
    int used = dataHeader;
    for (const QByteArray &row : rows) {
        if (used + row.size() + 2 > pageSize) {
            groups.emplace_back();
            used = dataHeader;
        }
        groups.back().push_back(&row);
        used += int(row.size()) + 2;
    }
    std::vector<QByteArray> pages;
    for (const auto &group : groups) {
        QByteArray page(pageSize, '\0');
        page[0] = 0x01;
        page[1] = 0x01;
        put32(page, 4, unsigned(tablePage));
        put16(page, 8, unsigned(group.size()));
        int end = pageSize;
        int slot = 0;
        for (const QByteArray *row : group) {
            const int start = end - int(row->size());
            std::memcpy(page.data() + start, row->constData(), size_t(row->size()));
            put16(page, dataHeader + 2 * slot++, unsigned(start));
            end = start;
        }
        put16(page, 2, unsigned(end - dataHeader - 2 * int(group.size())));
        pages.push_back(page);
    }
    return pages;
}

QByteArray tableDefinition(const Table &table, bool system, int rowCount, unsigned long usedMap, unsigned long freeMap,
                           const Encoder &encoder, int codePage, int sortOrder)
{
    QByteArray page(43, '\0');
    page[0] = 0x02;
    page[1] = 0x01;
    page[2] = 'V';
    page[3] = 'C';
    int varCount = 0;
    for (const Column &column : table.columns)
        varCount += isFixed(column.type) ? 0 : 1;
    const unsigned n = unsigned(table.columns.size());
    put32(page, 12, unsigned(rowCount));
    page[20] = char(system ? 0x53 : 0x4e);
    put16(page, 21, n);
    put16(page, 23, unsigned(varCount));
    put16(page, 25, n);
    put32(page, 35, usedMap);
    put32(page, 39, freeMap);
    int fixedOffset = 0;
    int varIndex = 0;
    for (unsigned i = 0; i < n; ++i) {
        const Column &column = table.columns[i];
        const bool fixed = isFixed(column.type);
        const bool text = column.type == Type::Text || column.type == Type::Memo;
        page.append(char(column.type));
        append16(page, i);                                   // number, deleted columns included
        append16(page, fixed ? 0 : unsigned(varIndex));      // place among the variable columns
        append16(page, i);                                   // number in the row
        append16(page, text ? unsigned(sortOrder) : 0);
        append16(page, text ? unsigned(codePage) : 0);
        append16(page, 0);
        page.append(char((fixed ? 0x01 : 0x00) | 0x02));     // fixed length; may be null
        append16(page, fixed ? unsigned(fixedOffset) : 0);
        append16(page, fixed ? unsigned(fixedSize(column.type)) : column.type == Type::Text ? unsigned(column.size) : 0);
        if (fixed)
            fixedOffset += fixedSize(column.type);
        else
            ++varIndex;
    }
    for (const Column &column : table.columns) {
        const QByteArray name = encoder.bytes(column.name);
        page.append(char(name.size())).append(name);
    }
    append16(page, 0xffff);
    if (page.size() > pageSize)
        throw std::runtime_error("the definition of " + table.name.toStdString() + " does not fit one page");
    put32(page, 8, unsigned(page.size() - 8));
    page.resize(pageSize, '\0');
    return page;
}

// The header page; the bytes after 0x18 are scrambled with RC4 under a fixed key, as the format has it.
QByteArray headerPage(int codePage, int sortOrder)
{
    QByteArray page(pageSize, '\0');
    static const char start[] = "\x00\x01\x00\x00Standard Jet DB";
    std::memcpy(page.data(), start, sizeof start);
    put32(page, 0x14, 0);   // Jet 3
    QByteArray plain(126, '\0');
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
    explicit Maps(int firstPage) : mNextPage(firstPage) {}

    QByteArray row(const std::set<int> &pages)
    {
        QByteArray map(mapRowSize, '\0');
        if (pages.empty())
            return map;
        const int first = *pages.begin();
        if (*pages.rbegin() - first < type0Pages) {
            put32(map, 1, unsigned(first));
            for (int page : pages)
                map[5 + (page - first) / 8] = char(map[5 + (page - first) / 8] | (1 << ((page - first) % 8)));
            return map;
        }
        map[0] = 0x01;
        std::map<int, std::vector<int>> spans;
        for (int page : pages)
            spans[page / type1Pages].push_back(page % type1Pages);
        for (const auto &[span, bits] : spans) {
            if (span >= (mapRowSize - 1) / 4)
                throw std::runtime_error("a table too large for its page map");
            QByteArray page(pageSize, '\0');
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

} // namespace

double days(int year, int month, int day, int hour, int minute, int second)
{
    const qint64 whole = QDate(1899, 12, 30).daysTo(QDate(year, month, day));
    return double(whole) + (hour * 3600 + minute * 60 + second) / 86400.0;
}

QByteArray writeDatabase(const std::vector<Table> &tables, int codePage, int sortOrder)
{
    const Encoder encoder(codePage);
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
    std::vector<std::vector<QByteArray>> rows(all.size());
    std::vector<int> definitionPage(all.size());
    std::vector<std::vector<QByteArray>> data(all.size());
    int next = catalogPage;
    for (std::size_t t = 0; t < all.size(); ++t) {
        for (const auto &values : all[t]->rows)
            rows[t].push_back(encodeRow(*all[t], values, encoder));
        definitionPage[t] = next;
        data[t] = dataPages(rows[t], next);
        next += 1 + int(data[t].size());
    }
    // Now that the pages are known, the catalogue names them.
    for (std::size_t t = 1; t < all.size(); ++t)
        catalog.rows[5 + t - 1][0] = static_cast<long long>(definitionPage[t]);
    rows[0].clear();
    for (const auto &values : catalog.rows)
        rows[0].push_back(encodeRow(catalog, values, encoder));
    data[0] = dataPages(rows[0], catalogPage);
    const int firstMapPage = next;

    // Page 1 holds the usage maps as rows: the whole file's, then each table's pages and the
    // pages that still have room.
    Maps maps(firstMapPage);
    std::vector<QByteArray> mapRows(1);
    for (std::size_t t = 0; t < all.size(); ++t) {
        std::set<int> owned;
        for (std::size_t p = 0; p < data[t].size(); ++p)
            owned.insert(definitionPage[t] + 1 + int(p));
        mapRows.push_back(maps.row(owned));
        mapRows.push_back(maps.row({*owned.rbegin()}));
    }
    // The whole file's map covers every page, its own map pages too.
    const int total = maps.nextPage();
    {
        std::set<int> everything;
        int pages = total;
        if (total > type0Pages)
            pages += (total + 1 + type1Pages - 1) / type1Pages;   // the global map's own map pages
        for (int page = 0; page < pages; ++page)
            everything.insert(page);
        mapRows[0] = maps.row(everything);
    }
    std::vector<QByteArray> mapPageRows;
    for (const QByteArray &row : mapRows)
        mapPageRows.push_back(row);
    std::vector<QByteArray> usage = dataPages(mapPageRows, mapPage);
    if (usage.size() != 1)
        throw std::runtime_error("too many usage maps for one page");

    QByteArray file = headerPage(codePage, sortOrder) + usage.front();
    for (std::size_t t = 0; t < all.size(); ++t) {
        // A map row is named by its page and its row on that page: rows 1 + 2t and 2 + 2t.
        const unsigned long used = (unsigned long)(mapPage) << 8 | unsigned(1 + 2 * t);
        const unsigned long free = (unsigned long)(mapPage) << 8 | unsigned(2 + 2 * t);
        file += tableDefinition(*all[t], t == 0, int(all[t]->rows.size()), used, free, encoder, codePage, sortOrder);
        for (const QByteArray &page : data[t])
            file += page;
    }
    for (const QByteArray &page : maps.mPages)
        file += page;
    return file;
}

} // namespace jet
