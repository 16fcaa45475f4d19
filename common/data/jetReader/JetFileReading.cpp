#include "data/jetReader/JetFileReading.h"

#include "data/JetProtocol.h"

#include <mdbtools.h>

#include <charconv>
#include <cctype>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/time.h>
#include <unistd.h>
#include <vector>

namespace forms::jetReader {

using namespace jetProtocol;

namespace {

void addField(std::string &row, char kind, const void *data, std::size_t size)
{
    row += kind;
    const auto length = static_cast<std::uint32_t>(size);
    row.append(reinterpret_cast<const char *>(&length), 4);
    row.append(static_cast<const char *>(data), size);
}

void addText(std::string &row, char kind, const std::string &text)
{
    addField(row, kind, text.data(), text.size());
}

// The watchdog: libmdb can loop inside one call on a damaged file, so a timer looks at the pages
// it has read and ends the process once they pass the budget.
MdbStatistics *volatile watchedStats = nullptr;
volatile unsigned long pageBudget = 0;

void watchdog(int)
{
    MdbStatistics *stats = watchedStats;
    if (stats && stats->pg_reads > pageBudget)
        _exit(OverBudget);
}

void startWatchdog(MdbHandle *mdb, unsigned long budget)
{
    watchedStats = mdb->stats;
    pageBudget = budget;
    struct sigaction action {};
    action.sa_handler = watchdog;
    action.sa_flags = SA_RESTART;
    sigaction(SIGALRM, &action, nullptr);
    itimerval every{{0, 10000}, {0, 10000}};
    setitimer(ITIMER_REAL, &every, nullptr);
}

void stopWatchdog()
{
    itimerval never{};
    setitimer(ITIMER_REAL, &never, nullptr);
    watchedStats = nullptr;
}

const char *declaredType(int type)
{
    switch (type) {
    case MDB_BOOL: return "BOOLEAN";
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT: return "INTEGER";
    case MDB_MONEY: return "CURRENCY";
    case MDB_FLOAT:
    case MDB_DOUBLE: return "REAL";
    case MDB_DATETIME: return "DATETIME";
    case MDB_NUMERIC: return "DECIMAL";
    case MDB_BINARY:
    case MDB_OLE: return "BLOB";
    default: return "TEXT";   // text, memo, replication id
    }
}

// The whole of a long value (memo or OLE) whose 12-byte header the current row holds.
bool readLongValue(MdbHandle *mdb, MdbColumn *col, unsigned long pages, std::string &bytes)
{
    unsigned char header[MDB_MEMO_OVERHEAD];
    std::memcpy(header, mdb->pg_buf + col->cur_value_start, MDB_MEMO_OVERHEAD);
    const guint32 declared = mdb_get_int32(header, 0);
    const guint32 length = declared & 0x3fffffff;
    if (!(declared & 0x80000000) && (mdb_get_int32(header, 4) >> 8) >= long(pages))
        return false;
    // libmdb reads a long value through the column's bound buffer, which must hold a page.
    std::string buffer(MDB_BIND_SIZE, '\0');
    std::memcpy(buffer.data(), header, MDB_MEMO_OVERHEAD);
    col->bind_ptr = buffer.data();
    size_t size = 0;
    void *data = length ? mdb_ole_read_full(mdb, col, &size) : nullptr;
    col->bind_ptr = nullptr;
    if (length && !data)
        return false;
    bytes.assign(static_cast<const char *>(data), size);
    free(data);
    // A chain that ends early lost part of the value: the file is damaged.
    if (bytes.size() < length)
        return false;
    bytes.resize(length);
    return true;
}

// A date of Jet's range (the years 100 to 9999) as "YYYY-MM-DD HH:MM:SS"; empty outside it. The
// value counts days from 1899-12-30; before that day the whole days count back while the fraction
// still counts the time forward (-1.25 is 1899-12-29 06:00).
std::string dateText(double value)
{
    if (!std::isfinite(value) || value <= -657435.0 || value >= 2958466.0)
        return {};
    double whole = std::trunc(value);
    long long seconds = std::llround(std::fabs(value - whole) * 86400.0);
    if (seconds >= 86400) {   // rounds up into the next day (for a negative value, the previous one)
        seconds -= 86400;
        whole += value < 0 ? -1 : 1;
    }
    // Days since 1970-01-01, then the civil date (the proleptic Gregorian calendar).
    long long z = static_cast<long long>(whole) - 25569 + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long dayOfEra = z - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long mp = (5 * dayOfYear + 2) / 153;
    const long long day = dayOfYear - (153 * mp + 2) / 5 + 1;
    const long long month = mp < 10 ? mp + 3 : mp - 9;
    const long long year = yearOfEra + era * 400 + (month <= 2);
    if (year < 100 || year > 9999)
        return {};
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", int(year), int(month), int(day),
                  int(seconds / 3600), int(seconds / 60 % 60), int(seconds % 60));
    return text;
}

// A Single as the double that its shortest text reads as: 0.1 stays 0.1, not 0.10000000149011612.
double singleValue(float value)
{
    if (!std::isfinite(value))
        return double(value);
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text - 1, value);
    *written.ptr = '\0';
    return std::strtod(text, nullptr);
}

// A Currency value (ten-thousandths in a 64-bit integer) as its exact decimal text.
std::string currencyText(std::int64_t units)
{
    const bool negative = units < 0;
    const std::uint64_t magnitude = negative ? ~std::uint64_t(units) + 1 : std::uint64_t(units);
    std::string text = std::to_string(magnitude / 10000);
    const unsigned fraction = unsigned(magnitude % 10000);
    if (fraction) {
        char digits[8];
        std::snprintf(digits, sizeof digits, ".%04u", fraction);
        std::string places = digits;
        while (places.back() == '0')
            places.pop_back();
        text += places;
    }
    return negative ? '-' + text : text;
}

// A Currency field: a double where the double's shortest text is the value's exact text, else the
// exact text itself.
void addCurrency(std::string &row, std::int64_t units)
{
    const double number = double(units) / 10000.0;
    const std::string exact = currencyText(units);
    char shortest[64];
    const auto written = std::to_chars(shortest, shortest + sizeof shortest, number, std::chars_format::fixed);
    if (std::string_view(shortest, std::size_t(written.ptr - shortest)) == exact)
        addField(row, RealKind, &number, 8);
    else
        addText(row, DecimalKind, exact);
}

int sendTable(MdbHandle *mdb, const unsigned char *file, MdbCatalogEntry *entry, unsigned long pages, MessageSink &out,
              const std::function<void()> &betweenRows)
{
    if (entry->table_pg >= pages)
        return Damaged;
    MdbTableDef *table = mdb_read_table(entry);
    if (!table)
        return Damaged;
    struct TableGuard {
        MdbTableDef *table;
        ~TableGuard() { mdb_free_tabledef(table); }
    } guard{table};
    if (!mdb_read_columns(table))
        return Damaged;
    // The table's page maps, and every page that they name, must lie in the file: a file cut
    // short loses rows without libmdb noticing.
    const unsigned char *definition = file + std::size_t(entry->table_pg) * std::size_t(mdb->fmt->pg_size);
    for (const int offset : {mdb->fmt->tab_usage_map_offset, mdb->fmt->tab_free_map_offset})
        if (guint32(mdb_get_int32(const_cast<unsigned char *>(definition), offset)) >> 8 >= pages)
            return Damaged;
    guint32 page = 0;
    for (;;) {
        const gint32 next = mdb_map_find_next(mdb, table->usage_map, table->map_sz, page);
        if (next <= 0 || guint32(next) <= page)
            break;
        if (guint32(next) >= pages)
            return Damaged;
        page = guint32(next);
    }

    out.message(TableTag, entry->object_name);
    const unsigned columns = table->num_cols;
    std::vector<std::string> texts(columns);
    std::vector<int> lengths(columns, 0);
    for (unsigned i = 0; i < columns; ++i) {
        auto *col = static_cast<MdbColumn *>(g_ptr_array_index(table->columns, i));
        out.message(ColumnTag, std::string(declaredType(col->col_type)) + '\0' + col->name);
        if (col->col_type == MDB_TEXT || col->col_type == MDB_REPID || col->col_type == MDB_NUMERIC || col->col_type == MDB_BOOL) {
            texts[i].assign(mdb->bind_size, '\0');
            mdb_bind_column(table, int(i) + 1, texts[i].data(), &lengths[i]);
        }
    }

    // A table scan reads each page once, and a page holds at most a thousand rows.
    const unsigned long rowBudget = pages * 1000;
    unsigned long rows = 0;
    std::string row;
    std::string bytes;
    mdb_rewind_table(table);
    while (mdb_fetch_row(table)) {
        if (++rows > rowBudget)
            return OverBudget;
        if (betweenRows && rows % 4096 == 0)
            betweenRows();
        row.clear();
        for (unsigned i = 0; i < columns; ++i) {
            auto *col = static_cast<MdbColumn *>(g_ptr_array_index(table->columns, i));
            const int start = col->cur_value_start;
            const int length = col->cur_value_len;
            if (col->col_type == MDB_BOOL) {
                // A yes/no value lives in the row's null mask; libmdb gives it as "1" or "0".
                const std::int64_t value = texts[i][0] == '1' ? 1 : 0;
                addField(row, IntegerKind, &value, 8);
                continue;
            }
            if (length == 0) {
                addField(row, NullKind, nullptr, 0);
                continue;
            }
            if (start < 0 || length < 0 || start + length > mdb->fmt->pg_size)
                return Damaged;
            const unsigned char *value = mdb->pg_buf + start;
            switch (col->col_type) {
            case MDB_BYTE: {
                const std::int64_t number = value[0];
                addField(row, IntegerKind, &number, 8);
                break;
            }
            case MDB_INT: {
                const std::int64_t number = static_cast<gint16>(mdb_get_int16(mdb->pg_buf, start));
                addField(row, IntegerKind, &number, 8);
                break;
            }
            case MDB_LONGINT: {
                const std::int64_t number = static_cast<gint32>(mdb_get_int32(mdb->pg_buf, start));
                addField(row, IntegerKind, &number, 8);
                break;
            }
            case MDB_MONEY: {
                if (length < 8)
                    return Damaged;
                std::int64_t units;
                std::memcpy(&units, value, 8);
                addCurrency(row, units);
                break;
            }
            case MDB_FLOAT: {
                const double number = singleValue(mdb_get_single(mdb->pg_buf, start));
                addField(row, RealKind, &number, 8);
                break;
            }
            case MDB_DOUBLE: {
                const double number = mdb_get_double(mdb->pg_buf, start);
                addField(row, RealKind, &number, 8);
                break;
            }
            case MDB_DATETIME: {
                const double days = mdb_get_double(mdb->pg_buf, start);
                const std::string text = dateText(days);
                // A value outside Jet's own range keeps its number: nothing of it is lost.
                if (text.empty())
                    addField(row, RealKind, &days, 8);
                else
                    addText(row, TextKind, text);
                break;
            }
            case MDB_BINARY:
                addField(row, BlobKind, value, std::size_t(length));
                break;
            case MDB_MEMO:
            case MDB_OLE: {
                if (length < MDB_MEMO_OVERHEAD || !readLongValue(mdb, col, pages, bytes))
                    return Damaged;
                // As libmdb has it for text: a value of no length reads as NULL.
                if (bytes.empty()) {
                    addField(row, NullKind, nullptr, 0);
                } else if (col->col_type == MDB_OLE) {
                    addField(row, BlobKind, bytes.data(), bytes.size());
                } else {
                    // Jet 3 text is in the file's code page, Jet 4 text in UCS-2, perhaps compressed.
                    std::string text(bytes.size() * 3 + 16, '\0');
                    const int size = mdb_unicode2ascii(mdb, bytes.data(), bytes.size(), text.data(), text.size());
                    text.resize(std::size_t(std::max(size, 0)));
                    addText(row, TextKind, text);
                }
                break;
            }
            case MDB_TEXT:
            case MDB_REPID:
            case MDB_NUMERIC:
                addField(row, TextKind, texts[i].data(), std::strlen(texts[i].data()));
                break;
            default:
                addField(row, NullKind, nullptr, 0);
                break;
            }
        }
        out.message(RowTag, row);
    }
    return 0;
}

} // namespace

// Whether `text` holds `name`, ASCII letters compared without regard to case.
bool holdsName(const char *text, const char *name)
{
    const std::size_t length = std::strlen(name);
    if (length == 0)
        return false;
    for (const char *at = text; *at; ++at) {
        std::size_t i = 0;
        while (i < length && at[i]) {
            const unsigned char a = static_cast<unsigned char>(at[i]);
            const unsigned char b = static_cast<unsigned char>(name[i]);
            if (a != b && !(a < 128 && b < 128 && std::tolower(a) == std::tolower(b)))
                break;
            ++i;
        }
        if (i == length)
            return true;
    }
    return false;
}

int readJetFile(const void *data, std::size_t size, const char *wanted, MessageSink &out, bool watchdog,
                const std::function<void()> &betweenRows, const char *namedIn)
{
    // libmdb reads the buffer only; it is never written.
    MdbHandle *mdb = mdb_open_buffer(const_cast<void *>(data), size, MDB_NOFLAGS);
    if (!mdb)
        return NotJet;
    struct HandleGuard {
        MdbHandle *mdb;
        ~HandleGuard()
        {
            // The watchdog stops before the statistics it reads go.
            stopWatchdog();
            mdb_close(mdb);
        }
    } guard{mdb};
    const unsigned long pages = size / std::size_t(mdb->fmt->pg_size);
    mdb_stats_on(mdb);
    // Reading a table visits its data pages once and each long value's pages once more; a loop
    // in a damaged file visits far more.
    if (watchdog)
        startWatchdog(mdb, 64 * pages + 4096);
    if (IS_JET3(mdb) && mdb->f->code_page) {
        const std::string charset = "CP" + std::to_string(mdb->f->code_page);
        iconv_t probe = iconv_open("UTF-8", charset.c_str());
        if (probe != iconv_t(-1)) {
            iconv_close(probe);
            mdb_iconv_close(mdb);
            setenv("MDB_JET3_CHARSET", charset.c_str(), 1);
            mdb_iconv_init(mdb);
        }
    }
    // Bound values are short texts (at most 255 characters, three bytes each in UTF-8); libmdb
    // allocates a buffer of the bound size for every value it converts.
    mdb_set_bind_size(mdb, 4096);
    if (!mdb_read_catalog(mdb, MDB_TABLE))
        return Damaged;
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type == MDB_TABLE && mdb_is_user_table(entry))
            out.message(CatalogTag, entry->object_name);
    }
    if (wanted || namedIn) {
        for (unsigned i = 0; i < mdb->num_catalog; ++i) {
            auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
            if (entry->object_type != MDB_TABLE || !mdb_is_user_table(entry))
                continue;
            if (wanted ? std::strcmp(entry->object_name, wanted) != 0 : !holdsName(namedIn, entry->object_name))
                continue;
            if (const int failed = sendTable(mdb, static_cast<const unsigned char *>(data), entry, pages, out, betweenRows))
                return failed;
            break;
        }
    }
    out.message(DoneTag, {});
    return 0;
}

} // namespace forms::jetReader
