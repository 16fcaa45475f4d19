#include "data/DataErrors.h"
#include "data/JetReader.h"
#include "data/Provider.h"
#include "data/SqliteRecordSet.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <sqlite3.h>

namespace forms::provider {

// A Jet file is queried with SQLite, so that a command runs as written. Each table that a command
// names is a virtual table over the file's own rows, read by the Jet reader as SQLite asks for
// them: the first rows show before a large table has been read, memory stays flat in the table's
// size, and a row's columns are decoded from its page only when SQLite asks for them. Every
// refresh opens the file and reads its pages again; what the reader learned of the unchanged file
// (a copy of a column that a condition tests) only picks the rows to read, and is forgotten once
// the file changes, so a changed file is never shown stale.

namespace {

QString quotedName(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// One reading of a file: its reader and its SQLite connection, alive as long as the record set.
struct JetFile {
    std::shared_ptr<JetDatabase> database;
    std::map<QString, std::shared_ptr<const JetTableDefinition>> tables;   // by name in lower case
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
                    return SQLITE_OK;
                }
            } else if (!cursor->scan->next()) {
                cursor->atEnd = true;
                cursor->scan.reset();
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
            return mRecords.next(row);
        } catch (const RuntimeError &) {
            if (mFile->failure)
                throw RuntimeError(*mFile->failure);
            throw;
        }
    }

private:
    std::shared_ptr<JetFile> mFile;
    SqliteRecordSet mRecords;
};

} // namespace

std::unique_ptr<RecordSet> openJet(const ConnectionString &connection, const Command &command)
{
    const QString source = connection.dataSource();
    const QString path = localDatabasePath(source);
    auto file = std::make_shared<JetFile>();
    file->database = JetDatabase::open(path, source);
    const QString text = command.type == CommandTable ? wholeTableCommand(command.text) : command.text;

    // The connection keeps the reading alive: its virtual tables point into it.
    const SqliteHandle opened = openSqliteDatabase(QStringLiteral(":memory:"), false, source);
    SqliteHandle db(opened.get(), [opened, file](sqlite3 *) {});
    if (sqlite3_create_module(db.get(), "jet_rows", &rowsModule, file.get()) != SQLITE_OK)
        throw DataError::cannotRead(source, QString::fromUtf8(sqlite3_errmsg(db.get())));
    for (const QString &name : file->database->tables()) {
        if (!namesTable(text, name) || file->tables.count(name.toLower()))
            continue;
        file->tables.emplace(name.toLower(), file->database->table(name));
        const QByteArray create = QStringLiteral("CREATE VIRTUAL TABLE temp.%1 USING jet_rows").arg(quotedName(name)).toUtf8();
        if (sqlite3_exec(db.get(), create.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            throw DataError::damaged(source);
    }
    return std::make_unique<JetRecordSet>(file, db, text, source);
}

} // namespace forms::provider
