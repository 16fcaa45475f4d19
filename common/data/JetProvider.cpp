#include "data/DataErrors.h"
#include "data/JetCopies.h"
#include "data/JetReader.h"
#include "data/Provider.h"
#include "data/SqliteRecordSet.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <cerrno>
#include <csignal>
#include <sqlite3.h>

namespace forms::provider {

// A Jet file is queried with SQLite, so that a command runs as written. Each table that a command
// names is a virtual table over the file's own rows, read by the Jet reader as SQLite asks for
// them: the first rows show before a large table has been read, memory stays flat in the table's
// size, and a row's columns are decoded from its page only when SQLite asks for them. Every
// refresh opens the file and reads its pages again; what the reader learned of the unchanged file
// (a copy of a column that a condition tests) only picks the rows to read, and is forgotten once
// the file changes, so a changed file is never shown stale.
//
// Once a command has read a table whole and its rows have all been delivered (the answer is
// shown), a program whose event loop runs copies that table into a private SQLite file, a few
// milliseconds at a time between the loop's other events (input and painting go on), never on
// the first reading's path. A later command on the unchanged file whose every table has a
// finished copy runs natively on the copies; anything else (a table not copied, a copy
// unfinished, the file changed) takes the virtual tables.

namespace {

QString quotedName(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// One reading of a file: its reader and its SQLite connection, alive as long as the record set.
struct JetFile {
    QString path;
    std::shared_ptr<JetDatabase> database;
    std::map<QString, std::shared_ptr<const JetTableDefinition>> tables;   // by name in lower case
    std::set<QString> readWhole;   // the tables a pass read to their end, by name in lower case
    std::optional<RuntimeError> failure;   // what made the last step fail
};

// ---- the virtual table ------------------------------------------------------------------------

struct RowsTable {
    sqlite3_vtab base{};
    JetFile *file = nullptr;
    std::shared_ptr<const JetTableDefinition> table;
};

// A condition of the command on a number column, checked on the row before SQLite sees it: a row
// it rules out is skipped after decoding that one column. SQLite checks every condition again.
struct Condition {
    int column;
    unsigned char op;
    double value;
};

struct RowsCursor {
    sqlite3_vtab_cursor base{};
    std::unique_ptr<JetScan> scan;
    std::vector<Condition> conditions;
    // Where an earlier pass over the unchanged file left a copy of a condition's column, the
    // condition is checked on the copy, and the scan moves straight to the rows it leaves.
    std::shared_ptr<const JetRowMap> map;
    std::vector<std::shared_ptr<const JetColumnCopy>> copies;   // by condition; null: checked on the row
    std::size_t nextRow = 0;
    sqlite3_int64 rowid = 0;
    bool atEnd = true;
};

RowsTable *tableOf(sqlite3_vtab_cursor *cursor)
{
    return reinterpret_cast<RowsTable *>(cursor->pVtab);
}

int failed(RowsTable *table, const RuntimeError &error)
{
    table->file->failure = error;
    sqlite3_free(table->base.zErrMsg);
    table->base.zErrMsg = sqlite3_mprintf("%s", error.message().toUtf8().constData());
    return SQLITE_ERROR;
}

QString columnDefinitions(const std::vector<JetColumnDefinition> &columns)
{
    QStringList definitions;
    for (const JetColumnDefinition &column : columns) {
        QString definition = quotedName(column.name) + QLatin1Char(' ') + QLatin1String(column.declaredType());
        // Jet compares text without regard to case.
        if (std::strcmp(column.declaredType(), "TEXT") == 0)
            definition += QLatin1String(" COLLATE NOCASE");
        definitions << definition;
    }
    return definitions.join(QLatin1String(", "));
}

// Made for a table whose definition the reading holds: the module's third argument is its name.
int connectRows(sqlite3 *db, void *aux, int argc, const char *const *argv, sqlite3_vtab **made, char **error)
{
    auto *file = static_cast<JetFile *>(aux);
    const auto found = argc > 2 ? file->tables.find(QString::fromUtf8(argv[2]).toLower()) : file->tables.end();
    if (found == file->tables.end()) {
        *error = sqlite3_mprintf("no such Jet table");
        return SQLITE_ERROR;
    }
    const QByteArray schema = QStringLiteral("CREATE TABLE x (%1)").arg(columnDefinitions(found->second->columns)).toUtf8();
    if (const int result = sqlite3_declare_vtab(db, schema.constData()); result != SQLITE_OK)
        return result;
    auto *table = new RowsTable;
    table->file = file;
    table->table = found->second;
    *made = &table->base;
    return SQLITE_OK;
}

int disconnectRows(sqlite3_vtab *table)
{
    sqlite3_free(table->zErrMsg);
    delete reinterpret_cast<RowsTable *>(table);
    return SQLITE_OK;
}

bool isNumberColumn(const JetColumnDefinition &column)
{
    const char *type = column.declaredType();
    return std::strcmp(type, "INTEGER") == 0 || std::strcmp(type, "REAL") == 0 || std::strcmp(type, "CURRENCY") == 0
           || std::strcmp(type, "BOOLEAN") == 0;
}

int bestIndex(sqlite3_vtab *base, sqlite3_index_info *info)
{
    const auto *table = reinterpret_cast<RowsTable *>(base);
    // The conditions on number columns go to the scan, as "column op" pairs in the order of their
    // values; the scan still reads every row of the file, so a plan with them is barely cheaper.
    QByteArray plan;
    int used = 0;
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto &constraint = info->aConstraint[i];
        if (!constraint.usable || constraint.iColumn < 0 || std::size_t(constraint.iColumn) >= table->table->columns.size()
            || !isNumberColumn(table->table->columns[std::size_t(constraint.iColumn)]))
            continue;
        switch (constraint.op) {
        case SQLITE_INDEX_CONSTRAINT_EQ:
        case SQLITE_INDEX_CONSTRAINT_GT:
        case SQLITE_INDEX_CONSTRAINT_LE:
        case SQLITE_INDEX_CONSTRAINT_LT:
        case SQLITE_INDEX_CONSTRAINT_GE:
            break;
        default:
            continue;
        }
        info->aConstraintUsage[i].argvIndex = ++used;
        info->aConstraintUsage[i].omit = 0;
        plan += QByteArray::number(constraint.iColumn) + ' ' + QByteArray::number(constraint.op) + ' ';
    }
    info->estimatedCost = 1e9 - used;
    info->estimatedRows = 1000000;
    if (used) {
        info->idxStr = sqlite3_mprintf("%s", plan.constData());
        info->needToFreeIdxStr = 1;
    }
    return SQLITE_OK;
}

int openCursor(sqlite3_vtab *, sqlite3_vtab_cursor **made)
{
    *made = &(new RowsCursor)->base;
    return SQLITE_OK;
}

int closeCursor(sqlite3_vtab_cursor *base)
{
    delete reinterpret_cast<RowsCursor *>(base);
    return SQLITE_OK;
}

bool holds(const Condition &condition, double value)
{
    switch (condition.op) {
    case SQLITE_INDEX_CONSTRAINT_EQ: return value == condition.value;
    case SQLITE_INDEX_CONSTRAINT_GT: return value > condition.value;
    case SQLITE_INDEX_CONSTRAINT_LE: return value <= condition.value;
    case SQLITE_INDEX_CONSTRAINT_LT: return value < condition.value;
    default: return value >= condition.value;
    }
}

// The next row that the copied conditions leave, from `row`; the map's count of rows past the last.
std::size_t nextCopied(const RowsCursor &cursor, std::size_t row)
{
    const std::size_t rows = cursor.map->rows();
    for (; row < rows; ++row) {
        bool wanted = true;
        for (std::size_t i = 0; i < cursor.conditions.size() && wanted; ++i) {
            const JetColumnCopy *copy = cursor.copies[i].get();
            if (!copy)
                continue;
            const auto kind = JetScan::Number(copy->kinds[row]);
            wanted = kind == JetScan::Number::Unknown
                     || (kind == JetScan::Number::Known && holds(cursor.conditions[i], copy->values[row]));
        }
        if (wanted)
            return row;
    }
    return rows;
}

// A pass has reached the table's end (by the rows of the file or of the row map).
void markReadWhole(sqlite3_vtab_cursor *base)
{
    RowsTable *table = tableOf(base);
    table->file->readWhole.insert(table->table->name.toLower());
}

int advance(sqlite3_vtab_cursor *base)
{
    auto *cursor = reinterpret_cast<RowsCursor *>(base);
    try {
        for (;;) {
            if (cursor->map) {
                const std::size_t row = nextCopied(*cursor, cursor->nextRow);
                cursor->nextRow = row + 1;
                if (!cursor->scan->seek(row, *cursor->map)) {
                    cursor->atEnd = true;
                    cursor->scan.reset();
                    markReadWhole(base);
                    return SQLITE_OK;
                }
            } else if (!cursor->scan->next()) {
                cursor->atEnd = true;
                cursor->scan.reset();
                markReadWhole(base);
                return SQLITE_OK;
            }
            cursor->rowid = sqlite3_int64(cursor->scan->row()) + 1;
            bool wanted = true;
            for (std::size_t i = 0; i < cursor->conditions.size(); ++i) {
                const Condition &condition = cursor->conditions[i];
                if (cursor->map && cursor->copies[i])
                    continue;
                double value = 0;
                const JetScan::Number known = cursor->scan->number(std::size_t(condition.column), value);
                // NULL meets no condition; an exact decimal is left for SQLite to compare.
                if (known == JetScan::Number::Null || (known == JetScan::Number::Known && !holds(condition, value))) {
                    wanted = false;
                    break;
                }
            }
            if (wanted)
                return SQLITE_OK;
        }
    } catch (const RuntimeError &error) {
        cursor->atEnd = true;
        cursor->scan.reset();
        return failed(tableOf(base), error);
    }
}

int filter(sqlite3_vtab_cursor *base, int, const char *plan, int argc, sqlite3_value **argv)
{
    auto *cursor = reinterpret_cast<RowsCursor *>(base);
    RowsTable *table = tableOf(base);
    cursor->rowid = 0;
    cursor->atEnd = false;
    cursor->conditions.clear();
    if (plan) {
        const QList<QByteArray> parts = QByteArray(plan).split(' ');
        for (int i = 0; i + 1 < parts.size() && i / 2 < argc; i += 2) {
            sqlite3_value *value = argv[i / 2];
            const int type = sqlite3_value_numeric_type(value);
            // Only numbers a double holds exactly are compared here.
            if (type == SQLITE_INTEGER && std::llabs(sqlite3_value_int64(value)) > (1LL << 53))
                continue;
            if (type != SQLITE_INTEGER && type != SQLITE_FLOAT)
                continue;
            cursor->conditions.push_back({parts[i].toInt(), static_cast<unsigned char>(parts[i + 1].toInt()), sqlite3_value_double(value)});
        }
    }
    cursor->map.reset();
    cursor->copies.clear();
    cursor->nextRow = 0;
    try {
        cursor->scan = std::make_unique<JetScan>(table->file->database, table->table);
        if (!cursor->conditions.empty()) {
            const JetDatabase &database = *table->file->database;
            std::vector<std::size_t> columns;   // of the conditions, each once
            bool copied = false;
            for (const Condition &condition : cursor->conditions) {
                auto copy = database.columnCopy(*table->table, std::size_t(condition.column));
                copied = copied || copy;
                cursor->copies.push_back(std::move(copy));
                if (std::find(columns.begin(), columns.end(), std::size_t(condition.column)) == columns.end())
                    columns.push_back(std::size_t(condition.column));
            }
            auto map = copied ? database.rowMap(*table->table) : nullptr;
            bool fits = map != nullptr;
            for (const auto &copy : cursor->copies)
                fits = fits && (!copy || (copy->values.size() == map->rows() && copy->kinds.size() == map->rows()));
            if (fits)
                cursor->map = std::move(map);
            else
                cursor->scan->record(columns);
        }
    } catch (const RuntimeError &error) {
        cursor->atEnd = true;
        return failed(table, error);
    }
    return advance(base);
}

int atEnd(sqlite3_vtab_cursor *base)
{
    return reinterpret_cast<RowsCursor *>(base)->atEnd;
}

// Hands a value straight from the page to SQLite.
class ResultSink : public JetValueSink {
public:
    explicit ResultSink(sqlite3_context *context) : mContext(context) {}
    void null() override { sqlite3_result_null(mContext); }
    void integer(std::int64_t value) override { sqlite3_result_int64(mContext, value); }
    void real(double value) override { sqlite3_result_double(mContext, value); }
    void text(const void *units, std::size_t count) override
    {
        sqlite3_result_text16le(mContext, units, int(count * 2), SQLITE_TRANSIENT);
    }
    // Text, dates, and exact decimals that compare as numbers and are handed on as their text.
    // Handed as ending in its 0 byte where it holds no other, so SQLite keeps it in the value's
    // own buffer with its end mark and the record set reads it there; with a length, SQLite would
    // grow the buffer again for the end mark when the text is read.
    void utf8Text(const char *bytes, std::size_t count) override
    {
        const char *at = bytes;
        while (*at)   // a text is short: quicker than a call
            ++at;
        sqlite3_result_text(mContext, bytes, at == bytes + count ? -1 : int(count), SQLITE_TRANSIENT);
    }
    void blob(const std::uint8_t *bytes, std::size_t count) override
    {
        sqlite3_result_blob(mContext, bytes, int(count), SQLITE_TRANSIENT);
    }

private:
    sqlite3_context *mContext;
};

int column(sqlite3_vtab_cursor *base, sqlite3_context *context, int index)
{
    auto *cursor = reinterpret_cast<RowsCursor *>(base);
    RowsTable *table = tableOf(base);
    if (!cursor->scan || index < 0 || std::size_t(index) >= table->table->columns.size()) {
        sqlite3_result_null(context);
        return SQLITE_OK;
    }
    try {
        ResultSink sink(context);
        cursor->scan->value(std::size_t(index), sink);
        return SQLITE_OK;
    } catch (const RuntimeError &error) {
        table->file->failure = error;
        sqlite3_result_error(context, error.message().toUtf8().constData(), -1);
        return SQLITE_ERROR;
    }
}

int rowid(sqlite3_vtab_cursor *base, sqlite3_int64 *id)
{
    *id = reinterpret_cast<RowsCursor *>(base)->rowid;
    return SQLITE_OK;
}

const sqlite3_module rowsModule = {
    0, connectRows, connectRows, bestIndex, disconnectRows, disconnectRows, openCursor, closeCursor,
    filter, advance, atEnd, column, rowid,
};

// ---- copies of whole tables into SQLite -------------------------------------------------------

// A table's rows copied into a SQLite file of its own in the process's private folder, with the
// rowids, names, declared types and collations of the virtual table. The rows go in through
// columns without a declared type, so each value is kept as the reader hands it to SQLite (an
// exact decimal stays its text, a real stays a real); the table's definition is then written as
// the virtual table declares it (PRAGMA writable_schema), which changes how SQLite compares the
// columns and nothing in the file's records. One change: a currency that is a whole number is kept
// as an integer, as SQLite keeps it in a native table, so that a band over it is compared as
// integers. The record set reads it as the same currency; a command on the copies is therefore
// one that can only compare and move values (see movesValuesOnly), where 2500 and 2500.0 are alike.
struct TableCopy {
    JetFileIdentity identity;
    QString path;            // the Jet file
    QString table;           // by name in lower case
    QString file;            // the SQLite file
    std::int64_t bytes = 0;  // its size
    TableCopy() = default;
    TableCopy(const TableCopy &) = delete;
    TableCopy &operator=(const TableCopy &) = delete;
    ~TableCopy() { QFile::remove(file); }
};

// A copy in progress: the pass over the table and the transaction that it fills.
struct CopyJob {
    QString path;   // the Jet file
    std::shared_ptr<JetDatabase> database;
    std::shared_ptr<const JetTableDefinition> table;
    std::shared_ptr<TableCopy> copy;
    std::unique_ptr<JetScan> scan;
    sqlite3 *db = nullptr;
    sqlite3_stmt *insert = nullptr;
    sqlite3_stmt *pages = nullptr;
    std::int64_t limit = 0;   // the most its file may hold, in bytes
    std::vector<bool> currency;   // by column: a currency, whose whole numbers are kept as integers
    CopyJob() = default;
    CopyJob(const CopyJob &) = delete;
    CopyJob &operator=(const CopyJob &) = delete;
    ~CopyJob()
    {
        sqlite3_finalize(insert);
        sqlite3_finalize(pages);
        sqlite3_close(db);
    }
};

// The bounds: a few tables, their files within copyBudget bytes on disk together (the least
// recently used dropped first), and a copy within twice its Jet file's size (and a few MiB): text
// of code page 936 grows by half in UTF-8, and SQLite's records are about as tight as Jet's.
constexpr std::size_t copiedTables = 4;
constexpr std::int64_t copyBudget = std::int64_t(256) << 20;
std::int64_t copyLimit(std::int64_t fileSize)
{
    return std::min(copyBudget, 2 * fileSize + (std::int64_t(4) << 20));
}
// How long a slice of the event loop copies for before it lets the loop go on.
constexpr auto copySlice = std::chrono::milliseconds(4);

struct Copies {
    std::unique_ptr<QTemporaryDir> folder;   // made at the first copy, removed at exit
    std::mutex mutex;                        // the finished copies are looked up in any thread
    std::list<std::shared_ptr<TableCopy>> finished;   // the last used first
    std::list<std::unique_ptr<CopyJob>> jobs;         // in the thread of the event loop only; the first runs
    bool sliceScheduled = false;
    int serial = 0;
    JetCopyCounts counts;
};

Copies &copies()
{
    static Copies made;
    return made;
}

// Drops the least recently used finished copies until `bytes` more fit the bounds with them.
void boundCopies(Copies &all, std::int64_t bytes)
{
    for (;;) {
        std::int64_t kept = bytes;
        for (const auto &copy : all.finished)
            kept += copy->bytes;
        if (all.finished.empty() || (all.finished.size() < copiedTables && kept <= copyBudget))
            return;
        all.finished.pop_back();
    }
}

// Binds a value as the reader gives it, as the virtual table hands it to SQLite.
class BindSink : public JetValueSink {
public:
    // `currency`: a whole number is kept as an integer.
    BindSink(sqlite3_stmt *statement, int index, bool currency) : mStatement(statement), mIndex(index), mCurrency(currency) {}
    void null() override { mResult = sqlite3_bind_null(mStatement, mIndex); }
    void integer(std::int64_t value) override { mResult = sqlite3_bind_int64(mStatement, mIndex, value); }
    void real(double value) override
    {
        if (mCurrency && value == std::trunc(value) && std::fabs(value) < 9.0e15 && !(value == 0 && std::signbit(value)))
            mResult = sqlite3_bind_int64(mStatement, mIndex, std::int64_t(value));
        else
            mResult = sqlite3_bind_double(mStatement, mIndex, value);
    }
    void text(const void *units, std::size_t count) override
    {
        mResult = sqlite3_bind_text64(mStatement, mIndex, static_cast<const char *>(units), count * 2, SQLITE_TRANSIENT, SQLITE_UTF16LE);
    }
    void utf8Text(const char *bytes, std::size_t count) override
    {
        mResult = sqlite3_bind_text64(mStatement, mIndex, bytes, count, SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    void blob(const std::uint8_t *bytes, std::size_t count) override
    {
        mResult = sqlite3_bind_blob64(mStatement, mIndex, bytes, count, SQLITE_TRANSIENT);
    }
    int result() const { return mResult; }

private:
    sqlite3_stmt *mStatement;
    int mIndex;
    bool mCurrency;
    int mResult = SQLITE_OK;
};

bool exec(sqlite3 *db, const QString &statement)
{
    return sqlite3_exec(db, statement.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The private folders of copies are named by their process: those of a process that has ended
// without removing its own (killed) are removed by the next process that copies.
const QLatin1String copiesFolder("forms-jet-copies-");

void removeFoldersOfEndedProcesses()
{
    const QDir temporary(QDir::tempPath());
    for (const QString &name : temporary.entryList({copiesFolder + QStringLiteral("*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 process = name.mid(copiesFolder.size()).section(QLatin1Char('-'), 0, 0).toLongLong(&number);
        if (number && process > 0 && ::kill(pid_t(process), 0) != 0 && errno == ESRCH)
            QDir(temporary.filePath(name)).removeRecursively();
    }
}

// Opens the copy's file and its transaction; false on failure.
bool startCopy(Copies &all, CopyJob &job)
{
    removeFoldersOfEndedProcesses();
    if (!all.folder) {
        all.folder = std::make_unique<QTemporaryDir>(
            QDir::tempPath() + QLatin1Char('/') + copiesFolder + QString::number(QCoreApplication::applicationPid()) + QStringLiteral("-XXXXXX"));
        if (!all.folder->isValid()) {
            all.folder.reset();
            return false;
        }
    }
    job.copy = std::make_shared<TableCopy>();
    job.copy->identity = job.database->identity();
    job.copy->path = job.path;
    job.copy->table = job.table->name.toLower();
    job.copy->file = all.folder->filePath(QStringLiteral("table%1.db").arg(++all.serial));
    job.limit = copyLimit(job.database->identity().size);
    if (sqlite3_open_v2(QFile::encodeName(job.copy->file).constData(), &job.db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK)
        return false;
    sqlite3_limit(job.db, SQLITE_LIMIT_LENGTH, sqliteLengthLimit);
    // A private file that is dropped whole on any failure needs no journal; the cache is small, so
    // a large table spills to the file and memory stays flat in its size.
    if (!exec(job.db, QStringLiteral("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA cache_size=-2048")))
        return false;
    QStringList names;
    QStringList places;
    for (const JetColumnDefinition &column : job.table->columns) {
        names << quotedName(column.name);
        places << QStringLiteral("?");
        job.currency.push_back(std::strcmp(column.declaredType(), "CURRENCY") == 0);
    }
    const QString name = quotedName(job.table->name);
    if (!exec(job.db, QStringLiteral("CREATE TABLE %1 (%2); BEGIN").arg(name, names.join(QLatin1String(", ")))))
        return false;
    const QByteArray insert = QStringLiteral("INSERT INTO %1 (rowid, %2) VALUES (?, %3)")
                                  .arg(name, names.join(QLatin1String(", ")), places.join(QLatin1String(", ")))
                                  .toUtf8();
    if (sqlite3_prepare_v2(job.db, insert.constData(), -1, &job.insert, nullptr) != SQLITE_OK
        || sqlite3_prepare_v2(job.db, "PRAGMA page_count", -1, &job.pages, nullptr) != SQLITE_OK)
        return false;
    job.scan = std::make_unique<JetScan>(job.database, job.table);
    return true;
}

std::int64_t copyBytes(const CopyJob &job)
{
    if (sqlite3_step(job.pages) != SQLITE_ROW) {
        sqlite3_reset(job.pages);
        return std::numeric_limits<std::int64_t>::max();
    }
    const std::int64_t pages = sqlite3_column_int64(job.pages, 0);
    sqlite3_reset(job.pages);
    return pages * 4096;   // SQLite's default page size, that the file keeps
}

// Writes the virtual table's definition into the filled file and commits it; false on failure.
bool finishCopy(CopyJob &job)
{
    const QString definition = QStringLiteral("CREATE TABLE %1 (%2)").arg(quotedName(job.table->name), columnDefinitions(job.table->columns));
    sqlite3_stmt *update = nullptr;
    bool done = exec(job.db, QStringLiteral("PRAGMA writable_schema=ON"))
                && sqlite3_prepare_v2(job.db, "UPDATE sqlite_schema SET sql = ?1 WHERE type = 'table' AND name = ?2", -1, &update, nullptr) == SQLITE_OK;
    if (done) {
        const QByteArray sql = definition.toUtf8();
        const QByteArray name = job.table->name.toUtf8();
        sqlite3_bind_text(update, 1, sql.constData(), int(sql.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(update, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        done = sqlite3_step(update) == SQLITE_DONE && sqlite3_changes(job.db) == 1;
    }
    sqlite3_finalize(update);
    // The file must still be the one the copy began on when its rows are final.
    done = done && job.database->unchanged(job.path) && exec(job.db, QStringLiteral("COMMIT"));
    job.copy->bytes = copyBytes(job);
    sqlite3_finalize(job.insert);
    sqlite3_finalize(job.pages);
    job.insert = job.pages = nullptr;
    done = sqlite3_close(job.db) == SQLITE_OK && done;
    job.db = nullptr;
    return done;
}

void scheduleSlice(Copies &all);

// One slice of the event loop: copies rows of the first job for a few milliseconds.
void copySliceNow()
{
    Copies &all = copies();
    all.sliceScheduled = false;
    if (all.jobs.empty())
        return;
    {
        const std::lock_guard lock(all.mutex);
        ++all.counts.slices;
    }
    CopyJob &job = *all.jobs.front();
    enum { Going, Finished, Abandoned } outcome = Going;
    try {
        if (!job.database->unchanged(job.path) || (!job.db && !startCopy(all, job))) {
            outcome = Abandoned;
        } else {
            const auto until = std::chrono::steady_clock::now() + copySlice;
            const int columns = int(job.table->columns.size());
            for (unsigned rows = 1; outcome == Going; ++rows) {
                if (!job.scan->next()) {
                    outcome = finishCopy(job) ? Finished : Abandoned;
                    break;
                }
                sqlite3_bind_int64(job.insert, 1, sqlite3_int64(job.scan->row()) + 1);
                for (int column = 0; column < columns && outcome == Going; ++column) {
                    BindSink sink(job.insert, column + 2, job.currency[std::size_t(column)]);
                    job.scan->value(std::size_t(column), sink);
                    if (sink.result() != SQLITE_OK)
                        outcome = Abandoned;
                }
                if (outcome == Going && sqlite3_step(job.insert) != SQLITE_DONE)
                    outcome = Abandoned;
                sqlite3_reset(job.insert);
                if (outcome == Going && rows % 64 == 0) {
                    if (rows % 4096 == 0 && copyBytes(job) > job.limit)
                        outcome = Abandoned;
                    else if (std::chrono::steady_clock::now() >= until)
                        break;
                }
            }
        }
    } catch (const RuntimeError &) {
        outcome = Abandoned;   // a damaged page: the virtual table raises it again
    } catch (const std::bad_alloc &) {
        outcome = Abandoned;
    }
    if (outcome != Going) {
        std::unique_ptr<CopyJob> ended = std::move(all.jobs.front());
        all.jobs.pop_front();
        if (outcome == Finished && ended->copy->bytes <= ended->limit) {
            const std::lock_guard lock(all.mutex);
            boundCopies(all, ended->copy->bytes);
            all.finished.push_front(ended->copy);
            ++all.counts.finished;
        } else {
            const std::lock_guard lock(all.mutex);
            ++all.counts.abandoned;
        }
    }
    scheduleSlice(all);
}

void scheduleSlice(Copies &all)
{
    if (all.sliceScheduled || all.jobs.empty() || !QCoreApplication::instance())
        return;
    all.sliceScheduled = true;
    QTimer::singleShot(0, QCoreApplication::instance(), copySliceNow);
}

// Schedules a copy of a table that a pass read whole, after its command's rows were delivered:
// only in the thread of a running event loop, of a file whose readings may be learned of.
void scheduleCopy(const JetFile &file, const QString &table)
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread() || QThread::currentThread()->loopLevel() == 0
        || !file.database->learnable())
        return;
    const auto definition = file.tables.find(table);
    if (definition == file.tables.end())
        return;
    Copies &all = copies();
    const JetFileIdentity &identity = file.database->identity();
    {
        const std::lock_guard lock(all.mutex);
        for (const auto &copy : all.finished)
            if (copy->identity == identity && copy->table == table)
                return;
    }
    for (const auto &job : all.jobs)
        if (job->database->identity() == identity && job->table->name.toLower() == table)
            return;
    if (identity.size > copyBudget)
        return;
    auto job = std::make_unique<CopyJob>();
    job->path = file.path;
    job->database = file.database;
    job->table = definition->second;
    all.jobs.push_back(std::move(job));
    {
        const std::lock_guard lock(all.mutex);
        ++all.counts.scheduled;
    }
    scheduleSlice(all);
}

// The finished copies of these tables (by name in lower case) of the file in this state, each
// made the most recently used; empty unless every one has one.
// The copies of an earlier state of the file, or of another file under its name, are dropped.
std::vector<std::shared_ptr<TableCopy>> finishedCopies(const QString &path, const JetFileIdentity &identity,
                                                       const std::vector<QString> &tables)
{
    Copies &all = copies();
    const std::lock_guard lock(all.mutex);
    all.finished.remove_if([&](const auto &copy) {
        return !(copy->identity == identity)
               && (copy->path == path || (copy->identity.device == identity.device && copy->identity.inode == identity.inode));
    });
    std::vector<std::shared_ptr<TableCopy>> found;
    for (const QString &table : tables) {
        const auto at = std::find_if(all.finished.begin(), all.finished.end(),
                                     [&](const auto &copy) { return copy->identity == identity && copy->table == table; });
        if (at == all.finished.end())
            return {};
        found.push_back(*at);
        all.finished.splice(all.finished.begin(), all.finished, at);
    }
    return found;
}

// A command's rows from the copies of its tables, which it keeps as long as it lives.
class CopiedRecordSet : public RecordSet {
public:
    CopiedRecordSet(std::vector<std::shared_ptr<TableCopy>> copies, SqliteHandle db, const QString &command, const QString &source)
        : mCopies(std::move(copies)), mRecords(std::move(db), command, source)
    {
        mFields = mRecords.fields();
    }
    bool next(std::vector<QVariant> &row) override { return mRecords.next(row); }

private:
    std::vector<std::shared_ptr<TableCopy>> mCopies;
    SqliteRecordSet mRecords;
};

// Whether a statement's program only reads, compares, sorts and hands on values as they are
// stored (no arithmetic, no function, no cast, no text affinity), and each of its columns is a
// column of a table (a declared type): then a currency kept as the integer 2500 gives what the
// real 2500.0 would.
bool movesValuesOnly(sqlite3 *db, const QString &command, const std::vector<Field> &fields)
{
    for (const Field &field : fields)
        if (field.type == FieldType::Variant)
            return false;
    static const std::set<QByteArray> moves = {
        "Init", "Goto", "Halt", "Transaction", "TableLock", "OpenRead", "Rewind", "Last", "Next", "Prev", "Column",
        "Rowid", "RealAffinity", "ResultRow", "Integer", "Int64", "Real", "String8", "Null", "Blob", "Eq", "Ne", "Lt", "Le", "Gt",
        "Ge", "ElseEq", "IsNull", "NotNull", "If", "IfNot", "IsTrue", "Once", "Copy", "SCopy", "Move", "IntCopy",
        "Affinity", "ColumnsUsed", "Explain", "Noop", "Close", "DecrJumpZero", "IfPos", "IfNotZero", "MustBeInt",
        "OffsetLimit", "SeekRowid", "NotExists", "NullRow", "Jump", "Compare", "Permutation", "SorterOpen",
        "SorterInsert", "SorterSort", "SorterNext", "SorterData", "SorterCompare", "OpenPseudo", "MakeRecord",
        "Sequence", "OpenEphemeral", "IdxInsert", "Found", "NotFound", "NoConflict", "Gosub", "Return",
        "BeginSubrtn", "InitCoroutine", "Yield", "EndCoroutine"};
    const QByteArray text = "EXPLAIN " + command.toUtf8();
    sqlite3_stmt *explain = nullptr;
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &explain, nullptr) != SQLITE_OK || !explain) {
        sqlite3_finalize(explain);
        return false;
    }
    bool moving = true;
    int result = SQLITE_ROW;
    while (moving && (result = sqlite3_step(explain)) == SQLITE_ROW) {
        const QByteArray opcode(reinterpret_cast<const char *>(sqlite3_column_text(explain, 1)));
        const QByteArray operand(reinterpret_cast<const char *>(sqlite3_column_text(explain, 5)));
        // Text affinity ('B') would turn 2500 into '2500' and 2500.0 into '2500.0'.
        moving = moves.count(opcode) && !((opcode == "Affinity" || opcode == "MakeRecord") && operand.contains('B'));
    }
    sqlite3_finalize(explain);
    return moving && result == SQLITE_DONE;
}

// The command on the finished copies of its tables; null where any is missing or the command
// does not prepare on them (the virtual tables then give its rows, or its error).
std::unique_ptr<RecordSet> openOnCopies(const QString &path, const JetDatabase &database, const std::vector<QString> &tables,
                                        const QString &command, const QString &source)
{
    if (tables.empty() || tables.size() > 8 || !database.learnable())
        return nullptr;
    std::vector<std::shared_ptr<TableCopy>> found = finishedCopies(path, database.identity(), tables);
    if (found.empty())
        return nullptr;
    try {
        const SqliteHandle db = openSqliteDatabase(QStringLiteral(":memory:"), false, source);
        for (std::size_t i = 0; i < found.size(); ++i) {
            sqlite3_stmt *attach = nullptr;
            const QByteArray statement = "ATTACH ?1 AS copy" + QByteArray::number(qulonglong(i));
            const QByteArray file = QFile::encodeName(found[i]->file);
            bool attached = sqlite3_prepare_v2(db.get(), statement.constData(), -1, &attach, nullptr) == SQLITE_OK;
            if (attached) {
                sqlite3_bind_text(attach, 1, file.constData(), int(file.size()), SQLITE_TRANSIENT);
                attached = sqlite3_step(attach) == SQLITE_DONE;
            }
            sqlite3_finalize(attach);
            // The copy's pages are read where the file's mapping has them, not copied into a cache
            // of the connection's own: the copy never changes once finished, nor shrinks.
            const QByteArray map = "PRAGMA copy" + QByteArray::number(qulonglong(i)) + ".mmap_size = " + QByteArray::number(copyBudget);
            if (!attached || sqlite3_exec(db.get(), map.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
                return nullptr;
        }
        auto records = std::make_unique<CopiedRecordSet>(std::move(found), db, command, source);
        if (!movesValuesOnly(db.get(), command, records->fields()))
            return nullptr;
        const std::lock_guard lock(copies().mutex);
        ++copies().counts.answered;
        return records;
    } catch (const RuntimeError &) {
        return nullptr;
    }
}

} // namespace

JetCopyCounts jetCopyCounts()
{
    const std::lock_guard lock(copies().mutex);
    return copies().counts;
}

bool jetCopiesPending()
{
    return !copies().jobs.empty();
}

void dropJetCopies()
{
    Copies &all = copies();
    all.jobs.clear();
    const std::lock_guard lock(all.mutex);
    all.finished.clear();
}

namespace {

// Whether a command names a table: as written, in brackets, or in double quotes or backquotes
// with the quote doubled inside.
bool namesTable(const QString &command, const QString &table)
{
    if (command.contains(table, Qt::CaseInsensitive))
        return true;
    for (const QChar quote : {QLatin1Char('"'), QLatin1Char('`')}) {
        if (!table.contains(quote))
            continue;
        QString doubled = table;
        doubled.replace(quote, QString(2, quote));
        if (command.contains(doubled, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// The command's rows; a failure of the reading below them raises the reading's own error.
class JetRecordSet : public RecordSet {
public:
    JetRecordSet(std::shared_ptr<JetFile> file, SqliteHandle db, const QString &command, const QString &source)
        : mFile(std::move(file)), mRecords(std::move(db), command, source)
    {
        mFields = mRecords.fields();
    }

    bool next(std::vector<QVariant> &row) override
    {
        mFile->failure.reset();
        try {
            if (mRecords.next(row))
                return true;
            // Every row delivered: the tables read whole may be copied while the program waits.
            if (!mDelivered) {
                mDelivered = true;
                for (const QString &table : mFile->readWhole)
                    scheduleCopy(*mFile, table);
            }
            return false;
        } catch (const RuntimeError &) {
            if (mFile->failure)
                throw RuntimeError(*mFile->failure);
            throw;
        }
    }

private:
    std::shared_ptr<JetFile> mFile;
    SqliteRecordSet mRecords;
    bool mDelivered = false;
};

} // namespace

std::unique_ptr<RecordSet> openJet(const ConnectionString &connection, const Command &command)
{
    const QString source = connection.dataSource();
    const QString path = localDatabasePath(source);
    auto file = std::make_shared<JetFile>();
    file->path = path;
    file->database = JetDatabase::open(path, source);
    const QString text = command.type == CommandTable ? wholeTableCommand(command.text) : command.text;
    // The tables the command names, each once (names match without regard to case).
    std::vector<QString> named;   // as the catalogue has them
    std::vector<QString> keys;    // in lower case
    for (const QString &name : file->database->tables())
        if (namesTable(text, name) && std::find(keys.begin(), keys.end(), name.toLower()) == keys.end()) {
            named.push_back(name);
            keys.push_back(name.toLower());
        }
    if (auto copied = openOnCopies(path, *file->database, keys, text, source))
        return copied;

    // The connection keeps the reading alive: its virtual tables point into it.
    const SqliteHandle opened = openSqliteDatabase(QStringLiteral(":memory:"), false, source);
    SqliteHandle db(opened.get(), [opened, file](sqlite3 *) {});
    if (sqlite3_create_module(db.get(), "jet_rows", &rowsModule, file.get()) != SQLITE_OK)
        throw DataError::cannotRead(source, QString::fromUtf8(sqlite3_errmsg(db.get())));
    for (const QString &name : named) {
        file->tables.emplace(name.toLower(), file->database->table(name));
        const QByteArray create = QStringLiteral("CREATE VIRTUAL TABLE temp.%1 USING jet_rows").arg(quotedName(name)).toUtf8();
        if (sqlite3_exec(db.get(), create.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            throw DataError::damaged(source);
    }
    return std::make_unique<JetRecordSet>(file, db, text, source);
}

} // namespace forms::provider
