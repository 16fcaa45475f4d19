#include "data/JetReader.h"

#include "data/DataErrors.h"

#include <mdbtools.h>

#include <QFile>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace forms {

namespace {

// The child's messages: a tag byte, a 32-bit length, the payload.
enum Tag : char { CatalogTag = 'L', TableTag = 'T', ColumnTag = 'C', RowTag = 'R', DoneTag = 'Z' };
// A field in a row: a kind byte, a 32-bit length, the bytes.
enum Kind : char { NullKind = 0, IntegerKind = 1, RealKind = 2, TextKind = 3, BlobKind = 4 };

// Why the child stopped early.
enum ChildExit { NotJet = 2, Damaged = 3, OverBudget = 4 };

constexpr int jetHeaderSize = 0x20;

// ---- the child -------------------------------------------------------------------------------

class ChildWriter {
public:
    explicit ChildWriter(int fd) : mFd(fd) {}
    ~ChildWriter() { flush(); }

    void message(char tag, const std::string &payload)
    {
        mBuffer += tag;
        appendLength(payload.size());
        mBuffer += payload;
        if (mBuffer.size() > 1 << 16)
            flush();
    }

    void flush()
    {
        const char *data = mBuffer.data();
        std::size_t left = mBuffer.size();
        while (left) {
            const ssize_t written = ::write(mFd, data, left);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                _exit(Damaged);
            data += written;
            left -= std::size_t(written);
        }
        mBuffer.clear();
    }

private:
    void appendLength(std::size_t length)
    {
        const auto value = static_cast<std::uint32_t>(length);
        mBuffer.append(reinterpret_cast<const char *>(&value), 4);
    }

    int mFd;
    std::string mBuffer;
};

void addField(std::string &row, char kind, const void *data, std::size_t size)
{
    row += kind;
    const auto length = static_cast<std::uint32_t>(size);
    row.append(reinterpret_cast<const char *>(&length), 4);
    row.append(static_cast<const char *>(data), size);
}

// The watchdog of the child: libmdb can loop inside one call on a damaged file, so a timer looks
// at the pages it has read and ends the child once they pass the budget.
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
    mdb_stats_on(mdb);
    watchedStats = mdb->stats;
    pageBudget = budget;
    struct sigaction action {};
    action.sa_handler = watchdog;
    action.sa_flags = SA_RESTART;
    sigaction(SIGALRM, &action, nullptr);
    itimerval every{{0, 10000}, {0, 10000}};
    setitimer(ITIMER_REAL, &every, nullptr);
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

std::string dateText(double days)
{
    struct tm t {};
    mdb_date_to_tm(days, &t);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    return text;
}

bool sendTable(MdbHandle *mdb, const void *file, MdbCatalogEntry *entry, unsigned long pages, ChildWriter &out)
{
    if (entry->table_pg >= pages)
        return false;
    MdbTableDef *table = mdb_read_table(entry);
    if (!table || !mdb_read_columns(table))
        return false;
    // The table's page maps, and every page that they name, must lie in the file: a file cut
    // short loses rows without libmdb noticing.
    const auto *definition = static_cast<const unsigned char *>(file) + std::size_t(entry->table_pg) * std::size_t(mdb->fmt->pg_size);
    for (const int offset : {mdb->fmt->tab_usage_map_offset, mdb->fmt->tab_free_map_offset})
        if (guint32(mdb_get_int32(const_cast<unsigned char *>(definition), offset)) >> 8 >= pages)
            return false;
    guint32 page = 0;
    for (;;) {
        const gint32 next = mdb_map_find_next(mdb, table->usage_map, table->map_sz, page);
        if (next <= 0 || guint32(next) <= page)
            break;
        if (guint32(next) >= pages)
            return false;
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
            _exit(OverBudget);
        row.clear();
        for (unsigned i = 0; i < columns; ++i) {
            auto *col = static_cast<MdbColumn *>(g_ptr_array_index(table->columns, i));
            const int start = col->cur_value_start;
            const int length = col->cur_value_len;
            if (col->col_type == MDB_BOOL) {
                // A yes/no value lives in the row's null mask; libmdb gives it as "1" or "0".
                const qint64 value = texts[i][0] == '1' ? 1 : 0;
                addField(row, IntegerKind, &value, 8);
                continue;
            }
            if (length == 0) {
                addField(row, NullKind, nullptr, 0);
                continue;
            }
            if (start < 0 || length < 0 || start + length > mdb->fmt->pg_size)
                return false;
            const unsigned char *value = mdb->pg_buf + start;
            switch (col->col_type) {
            case MDB_BYTE: {
                const qint64 number = value[0];
                addField(row, IntegerKind, &number, 8);
                break;
            }
            case MDB_INT: {
                const qint64 number = static_cast<gint16>(mdb_get_int16(mdb->pg_buf, start));
                addField(row, IntegerKind, &number, 8);
                break;
            }
            case MDB_LONGINT: {
                const qint64 number = static_cast<gint32>(mdb_get_int32(mdb->pg_buf, start));
                addField(row, IntegerKind, &number, 8);
                break;
            }
            case MDB_MONEY: {
                gint64 units;
                std::memcpy(&units, value, 8);
                const double number = double(units) / 10000.0;
                addField(row, RealKind, &number, 8);
                break;
            }
            case MDB_FLOAT: {
                const double number = mdb_get_single(mdb->pg_buf, start);
                addField(row, RealKind, &number, 8);
                break;
            }
            case MDB_DOUBLE: {
                const double number = mdb_get_double(mdb->pg_buf, start);
                addField(row, RealKind, &number, 8);
                break;
            }
            case MDB_DATETIME: {
                const std::string text = dateText(mdb_get_double(mdb->pg_buf, start));
                addField(row, TextKind, text.data(), text.size());
                break;
            }
            case MDB_BINARY:
                addField(row, BlobKind, value, std::size_t(length));
                break;
            case MDB_MEMO:
            case MDB_OLE: {
                if (length < MDB_MEMO_OVERHEAD || !readLongValue(mdb, col, pages, bytes))
                    return false;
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
                    addField(row, TextKind, text.data(), text.size());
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
    mdb_free_tabledef(table);
    return true;
}

[[noreturn]] void childMain(int fileFd, off_t fileSize, int out, const std::function<bool(const QString &)> &wanted)
{
    const int devNull = ::open("/dev/null", O_RDWR);
    if (devNull >= 0) {
        // libmdb reports trouble on standard error; the program has its own message for it.
        dup2(devNull, STDERR_FILENO);
        dup2(devNull, STDOUT_FILENO);
    }
    void *mapped = mmap(nullptr, std::size_t(fileSize), PROT_READ, MAP_PRIVATE, fileFd, 0);
    if (mapped == MAP_FAILED)
        _exit(Damaged);
    MdbHandle *mdb = mdb_open_buffer(mapped, std::size_t(fileSize), MDB_NOFLAGS);
    if (!mdb)
        _exit(NotJet);
    const unsigned long pages = std::size_t(fileSize) / std::size_t(mdb->fmt->pg_size);
    // Reading a table visits its data pages once and each long value's pages once more; a loop
    // in a damaged file visits far more.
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
        _exit(Damaged);
    ChildWriter writer(out);
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type == MDB_TABLE && mdb_is_user_table(entry))
            writer.message(CatalogTag, entry->object_name);
    }
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type != MDB_TABLE || !mdb_is_user_table(entry))
            continue;
        if (!wanted(QString::fromUtf8(entry->object_name)))
            continue;
        if (!sendTable(mdb, mapped, entry, pages, writer))
            _exit(Damaged);
    }
    writer.message(DoneTag, {});
    writer.flush();
    _exit(0);
}

// ---- the parent ------------------------------------------------------------------------------

class ChildProcess {
public:
    explicit ChildProcess(pid_t pid) : mPid(pid) {}
    ~ChildProcess()
    {
        if (mPid > 0) {
            kill(mPid, SIGKILL);
            waitpid(mPid, nullptr, 0);
        }
    }
    // The child's exit: its exit code, or -1 when a signal ended it.
    int wait()
    {
        int status = 0;
        while (waitpid(mPid, &status, 0) < 0 && errno == EINTR) {
        }
        mPid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t mPid;
};

class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : mFd(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    int get() const { return mFd; }
    void release() { mFd = -1; }
    void reset(int fd = -1)
    {
        if (mFd >= 0)
            ::close(mFd);
        mFd = fd;
    }

private:
    int mFd;
};

// Parses the child's messages as they arrive; anything malformed counts as a damaged file.
class MessageReader {
public:
    MessageReader(JetSink &sink, const QString &source, std::size_t budget)
        : mSink(sink), mSource(source), mBudget(budget)
    {
    }

    void feed(const char *data, std::size_t size)
    {
        mReceived += size;
        if (mReceived > mBudget)
            throw DataError::damaged(mSource);
        mPending.append(data, size);
        std::size_t at = 0;
        while (mPending.size() - at >= 5) {
            std::uint32_t length;
            std::memcpy(&length, mPending.data() + at + 1, 4);
            if (mPending.size() - at - 5 < length)
                break;
            handle(mPending[at], std::string_view(mPending.data() + at + 5, length));
            at += 5 + length;
        }
        mPending.erase(0, at);
    }

    bool done() const { return mDone; }

private:
    void handle(char tag, std::string_view payload)
    {
        if (mDone)
            throw DataError::damaged(mSource);
        switch (tag) {
        case CatalogTag:
            if (mInTable)
                throw DataError::damaged(mSource);
            mSink.catalogTable(QString::fromUtf8(payload.data(), qsizetype(payload.size())));
            break;
        case TableTag:
            flushTable();
            mTable = QString::fromUtf8(payload.data(), qsizetype(payload.size()));
            mColumns.clear();
            mInTable = true;
            break;
        case ColumnTag: {
            const std::size_t split = payload.find('\0');
            if (!mInTable || mStarted || split == std::string_view::npos)
                throw DataError::damaged(mSource);
            mColumns.push_back({QString::fromUtf8(payload.substr(split + 1).data(), qsizetype(payload.size() - split - 1)),
                                QString::fromLatin1(payload.substr(0, split).data(), qsizetype(split))});
            break;
        }
        case RowTag:
            if (!mInTable)
                throw DataError::damaged(mSource);
            startTable();
            parseRow(payload);
            mSink.row(mValues);
            break;
        case DoneTag:
            flushTable();
            mDone = true;
            break;
        default:
            throw DataError::damaged(mSource);
        }
    }

    void startTable()
    {
        if (!mStarted) {
            mSink.beginTable(mTable, mColumns);
            mStarted = true;
        }
    }

    void flushTable()
    {
        if (mInTable)
            startTable();
        mInTable = false;
        mStarted = false;
    }

    void parseRow(std::string_view payload)
    {
        mValues.resize(mColumns.size());
        std::size_t at = 0;
        for (JetValue &value : mValues) {
            if (payload.size() - at < 5)
                throw DataError::damaged(mSource);
            const char kind = payload[at];
            std::uint32_t length;
            std::memcpy(&length, payload.data() + at + 1, 4);
            at += 5;
            if (payload.size() - at < length)
                throw DataError::damaged(mSource);
            const std::string_view bytes(payload.data() + at, length);
            at += length;
            switch (kind) {
            case NullKind:
                value.kind = JetValue::Null;
                break;
            case IntegerKind:
            case RealKind:
                if (length != 8)
                    throw DataError::damaged(mSource);
                if (kind == IntegerKind) {
                    value.kind = JetValue::Integer;
                    std::memcpy(&value.integer, bytes.data(), 8);
                } else {
                    value.kind = JetValue::Real;
                    std::memcpy(&value.real, bytes.data(), 8);
                }
                break;
            case TextKind:
            case BlobKind:
                value.kind = kind == TextKind ? JetValue::Text : JetValue::Blob;
                value.bytes = bytes;
                break;
            default:
                throw DataError::damaged(mSource);
            }
        }
        if (at != payload.size())
            throw DataError::damaged(mSource);
    }

    JetSink &mSink;
    QString mSource;
    std::size_t mBudget;
    std::size_t mReceived = 0;
    std::string mPending;
    QString mTable;
    std::vector<JetColumn> mColumns;
    std::vector<JetValue> mValues;
    bool mInTable = false;
    bool mStarted = false;
    bool mDone = false;
};

// Checks what can be checked before libmdb sees the file: the header of a Jet 3 or Jet 4 file,
// and a whole number of pages.
void checkHeader(int fd, off_t size, const QString &source)
{
    unsigned char header[jetHeaderSize];
    if (size < off_t(sizeof header) || pread(fd, header, sizeof header, 0) != ssize_t(sizeof header))
        throw DataError::notADatabase(source);
    static const char signature[] = "\x00\x01\x00\x00Standard Jet DB";
    if (std::memcmp(header, signature, sizeof signature) != 0)
        throw DataError::notADatabase(source);
    const std::uint32_t version = header[0x14] | header[0x15] << 8 | header[0x16] << 16 | std::uint32_t(header[0x17]) << 24;
    if (version > MDB_VER_JET4)
        throw DataError::notADatabase(source);
    const off_t pageSize = version == MDB_VER_JET3 ? 2048 : 4096;
    if (size < 3 * pageSize || size % pageSize != 0)
        throw DataError::damaged(source);
}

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

// Opens a Jet file for reading and checks it; the file's size comes back in `size`.
int openJetFile(const QString &path, const QString &source, off_t &size)
{
    FileDescriptor file(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            throw DataError::fileNotFound(source);
        throw DataError::cannotRead(source, QString::fromLocal8Bit(std::strerror(errno)));
    }
    struct stat info {};
    if (fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
        throw DataError::notADatabase(source);
    checkNotLocked(file.get(), source);
    checkHeader(file.get(), info.st_size, source);
    size = info.st_size;
    const int fd = file.get();
    file.release();
    return fd;
}

} // namespace

void checkJetFile(const QString &path, const QString &source)
{
    off_t size = 0;
    FileDescriptor file(openJetFile(path, source, size));
}

void readJetFile(const QString &path, const QString &source, const std::function<bool(const QString &)> &wanted,
                 JetSink &sink, std::chrono::milliseconds timeLimit)
{
    struct stat info {};
    FileDescriptor file(openJetFile(path, source, info.st_size));

    int channel[2];
    if (pipe2(channel, O_CLOEXEC) != 0)
        throw DataError::cannotRead(source, QString::fromLocal8Bit(std::strerror(errno)));
    FileDescriptor readEnd(channel[0]);
    FileDescriptor writeEnd(channel[1]);
    const pid_t pid = fork();
    if (pid < 0)
        throw DataError::cannotRead(source, QString::fromLocal8Bit(std::strerror(errno)));
    if (pid == 0) {
        ::close(channel[0]);
        childMain(file.get(), info.st_size, channel[1], wanted);
    }
    ChildProcess child(pid);
    writeEnd.reset();

    // A legitimate reading hands on little more than the file holds; a damaged one may not end.
    const std::size_t budget = (std::size_t(64) << 20) + 32 * std::size_t(info.st_size);
    MessageReader reader(sink, source, budget);
    // A sound file reads far faster than a megabyte a second; a damaged one that keeps libmdb
    // busy without reading pages is stopped long before the command's time-out would.
    const auto sizeBound = std::chrono::milliseconds(1000 + info.st_size / 1000);
    const auto deadline = std::chrono::steady_clock::now() + std::min(timeLimit, sizeBound);
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            throw DataError::timedOut(source);
        pollfd waiting{readEnd.get(), POLLIN, 0};
        const int ready = poll(&waiting, 1, int(std::min<long long>(left.count(), 1000)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0)
            continue;
        const ssize_t got = ::read(readEnd.get(), buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        reader.feed(buffer.data(), std::size_t(got));
    }
    const int exit = child.wait();
    if (exit == NotJet)
        throw DataError::notADatabase(source);
    if (exit != 0 || !reader.done())
        throw DataError::damaged(source);
}

} // namespace forms
