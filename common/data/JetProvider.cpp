#include "data/DataErrors.h"
#include "data/JetReader.h"
#include "data/Provider.h"
#include "data/SqliteRecordSet.h"

#include <QFile>
#include <map>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>

namespace forms::provider {

// A Jet file is queried with SQLite, so that a command runs as written. Each table that a command
// names is a virtual table over the reader program's rows: SQLite asks for rows as the record set
// is read, so the first rows show before the table has been read and memory stays flat in the
// table's size. A scan that reads a table to its end also copies it into a mirror table of a
// temporary SQLite database on disk (its cache is small); once whole, later commands on the
// unchanged file read the mirror as a native SQLite file is read.

namespace {

QString quotedName(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Which state of a file is mirrored: any change to the file starts afresh.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const FileIdentity &other) const
    {
        return device == other.device && inode == other.inode && size == other.size
               && modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec
               && changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

std::optional<FileIdentity> identityOf(const QString &path)
{
    struct stat info {};
    if (stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return FileIdentity{info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

struct JetTable {
    QString name;                          // as the file has it
    std::vector<JetColumn> columns;
    bool mirrored = false;                 // the mirror table holds every row
    bool mirrorable = true;                // no value of it is lost in a mirror table
    std::unique_ptr<JetReading> pending;   // started to learn the columns; the first scan reads on
};

// One file's state, alive as long as its SQLite connection.
struct JetFile {
    QString path;
    QString source;
    FileIdentity identity;
    sqlite3 *db = nullptr;
    std::chrono::milliseconds timeLimit{30000};
    bool catalogKnown = false;
    QStringList catalog;
    std::map<QString, JetTable> tables;    // by name in lower case: Jet names ignore case
    bool copying = false;                  // a scan is filling a mirror table
    std::optional<RuntimeError> failure;   // what made the last step fail
};

// ---- the virtual table ------------------------------------------------------------------------

struct StreamTable {
    sqlite3_vtab base{};
    JetFile *file = nullptr;
    JetTable *table = nullptr;
};

struct StreamCursor {
    sqlite3_vtab_cursor base{};
    std::unique_ptr<JetReading> reading;
    std::vector<JetValue> values;
    sqlite3_int64 rowid = 0;
    bool atEnd = true;
    sqlite3_stmt *copy = nullptr;          // inserts into the mirror table while this scan copies
};

StreamTable *tableOf(sqlite3_vtab_cursor *cursor)
{
    return reinterpret_cast<StreamTable *>(cursor->pVtab);
}

int failed(StreamTable *table, const RuntimeError &error)
{
    table->file->failure = error;
    sqlite3_free(table->base.zErrMsg);
    table->base.zErrMsg = sqlite3_mprintf("%s", error.message().toUtf8().constData());
    return SQLITE_ERROR;
}

QString columnDefinitions(const std::vector<JetColumn> &columns)
{
    QStringList definitions;
    for (const JetColumn &column : columns) {
        QString definition = quotedName(column.name) + QLatin1Char(' ') + column.declaredType;
        // Jet compares text without regard to case.
        if (column.declaredType == QLatin1String("TEXT"))
            definition += QLatin1String(" COLLATE NOCASE");
        definitions << definition;
    }
    return definitions.join(QLatin1String(", "));
}

// Made (and made again whenever SQLite reloads its schema) for a table whose columns the file's
// state knows: the module's third argument is the table's name.
int connectStream(sqlite3 *db, void *aux, int argc, const char *const *argv, sqlite3_vtab **made, char **error)
{
    auto *file = static_cast<JetFile *>(aux);
    const auto found = argc > 2 ? file->tables.find(QString::fromUtf8(argv[2]).toLower()) : file->tables.end();
    if (found == file->tables.end()) {
        *error = sqlite3_mprintf("no such Jet table");
        return SQLITE_ERROR;
    }
    const QByteArray schema = QStringLiteral("CREATE TABLE x (%1)").arg(columnDefinitions(found->second.columns)).toUtf8();
    if (const int result = sqlite3_declare_vtab(db, schema.constData()); result != SQLITE_OK)
        return result;
    auto *table = new StreamTable;
    table->file = file;
    table->table = &found->second;
    *made = &table->base;
    return SQLITE_OK;
}

int disconnectStream(sqlite3_vtab *table)
{
    sqlite3_free(table->zErrMsg);
    delete reinterpret_cast<StreamTable *>(table);
    return SQLITE_OK;
}

int bestIndex(sqlite3_vtab *, sqlite3_index_info *info)
{
    // A full scan, as costly as reading the file: SQLite filters the rows itself.
    info->estimatedCost = 1e9;
    info->estimatedRows = 1000000;
    return SQLITE_OK;
}

int openCursor(sqlite3_vtab *, sqlite3_vtab_cursor **made)
{
    *made = &(new StreamCursor)->base;
    return SQLITE_OK;
}

// Ends the copy that a scan made: kept when the scan read every row, undone otherwise.
void endCopy(StreamTable *table, StreamCursor *cursor, bool whole)
{
    if (!cursor->copy)
        return;
    sqlite3_finalize(cursor->copy);
    cursor->copy = nullptr;
    sqlite3 *db = table->file->db;
    if (!whole)
        sqlite3_exec(db, "ROLLBACK TO jet_copy", nullptr, nullptr, nullptr);
    const bool kept = sqlite3_exec(db, "RELEASE jet_copy", nullptr, nullptr, nullptr) == SQLITE_OK;
    table->file->copying = false;
    table->table->mirrored = whole && kept;
}

int closeCursor(sqlite3_vtab_cursor *base)
{
    auto *cursor = reinterpret_cast<StreamCursor *>(base);
    endCopy(tableOf(base), cursor, false);
    delete cursor;
    return SQLITE_OK;
}

void bindValue(sqlite3_stmt *statement, int place, const JetValue &value)
{
    switch (value.kind) {
    case JetValue::Integer:
        sqlite3_bind_int64(statement, place, value.integer);
        break;
    case JetValue::Real:
        sqlite3_bind_double(statement, place, value.real);
        break;
    case JetValue::Text:
        sqlite3_bind_text(statement, place, value.bytes.data(), int(value.bytes.size()), SQLITE_STATIC);
        break;
    case JetValue::Blob:
        sqlite3_bind_blob(statement, place, value.bytes.data(), int(value.bytes.size()), SQLITE_STATIC);
        break;
    default:
        sqlite3_bind_null(statement, place);
        break;
    }
}

int advance(sqlite3_vtab_cursor *base)
{
    auto *cursor = reinterpret_cast<StreamCursor *>(base);
    StreamTable *table = tableOf(base);
    try {
        if (!cursor->reading->nextRow(cursor->values)) {
            cursor->atEnd = true;
            cursor->reading.reset();
            endCopy(table, cursor, true);
            return SQLITE_OK;
        }
        ++cursor->rowid;
        if (cursor->copy) {
            for (std::size_t i = 0; i < cursor->values.size(); ++i) {
                // A mirror table would round an exact decimal to a double on the way in: such a
                // table is read from the file every time.
                if (cursor->values[i].kind == JetValue::Decimal) {
                    table->table->mirrorable = false;
                    endCopy(table, cursor, false);
                    return SQLITE_OK;
                }
                bindValue(cursor->copy, int(i) + 1, cursor->values[i]);
            }
            const int stepped = sqlite3_step(cursor->copy);
            sqlite3_reset(cursor->copy);
            if (stepped != SQLITE_DONE)
                endCopy(table, cursor, false);   // the mirror can wait; the rows still come
        }
        return SQLITE_OK;
    } catch (const RuntimeError &error) {
        cursor->atEnd = true;
        cursor->reading.reset();
        endCopy(table, cursor, false);
        return failed(table, error);
    }
}

int filter(sqlite3_vtab_cursor *base, int, const char *, int, sqlite3_value **)
{
    auto *cursor = reinterpret_cast<StreamCursor *>(base);
    StreamTable *table = tableOf(base);
    JetFile &file = *table->file;
    JetTable &jet = *table->table;
    endCopy(table, cursor, false);
    cursor->reading.reset();
    cursor->rowid = 0;
    cursor->atEnd = false;
    try {
        if (jet.pending) {
            cursor->reading = std::move(jet.pending);
        } else {
            cursor->reading = std::make_unique<JetReading>(file.path, file.source, jet.name, file.timeLimit);
            if (!cursor->reading->hasTable())
                throw DataError::damaged(file.source);
        }
    } catch (const RuntimeError &error) {
        cursor->atEnd = true;
        return failed(table, error);
    }
    // One scan at a time copies the table into its mirror.
    if (!jet.mirrored && jet.mirrorable && !file.copying
        && sqlite3_exec(file.db, "SAVEPOINT jet_copy", nullptr, nullptr, nullptr) == SQLITE_OK) {
        QStringList places;
        for (std::size_t i = 0; i < jet.columns.size(); ++i)
            places << QStringLiteral("?");
        const QByteArray insert =
            QStringLiteral("INSERT INTO main.%1 VALUES (%2)").arg(quotedName(jet.name), places.join(QLatin1Char(','))).toUtf8();
        if (sqlite3_prepare_v2(file.db, insert.constData(), int(insert.size()), &cursor->copy, nullptr) == SQLITE_OK) {
            file.copying = true;
        } else {
            sqlite3_finalize(cursor->copy);
            cursor->copy = nullptr;
            sqlite3_exec(file.db, "RELEASE jet_copy", nullptr, nullptr, nullptr);
        }
    }
    return advance(base);
}

int atEnd(sqlite3_vtab_cursor *base)
{
    return reinterpret_cast<StreamCursor *>(base)->atEnd;
}

int column(sqlite3_vtab_cursor *base, sqlite3_context *context, int index)
{
    const auto *cursor = reinterpret_cast<StreamCursor *>(base);
    if (index < 0 || std::size_t(index) >= cursor->values.size()) {
        sqlite3_result_null(context);
        return SQLITE_OK;
    }
    const JetValue &value = cursor->values[std::size_t(index)];
    switch (value.kind) {
    case JetValue::Integer:
        sqlite3_result_int64(context, value.integer);
        break;
    case JetValue::Real:
        sqlite3_result_double(context, value.real);
        break;
    case JetValue::Text:
    case JetValue::Decimal:   // compared as a number, handed on as its exact text
        sqlite3_result_text(context, value.bytes.data(), int(value.bytes.size()), SQLITE_TRANSIENT);
        break;
    case JetValue::Blob:
        sqlite3_result_blob(context, value.bytes.data(), int(value.bytes.size()), SQLITE_TRANSIENT);
        break;
    default:
        sqlite3_result_null(context);
        break;
    }
    return SQLITE_OK;
}

int rowid(sqlite3_vtab_cursor *base, sqlite3_int64 *id)
{
    *id = reinterpret_cast<StreamCursor *>(base)->rowid;
    return SQLITE_OK;
}

const sqlite3_module streamModule = {
    0, connectStream, connectStream, bestIndex, disconnectStream, disconnectStream, openCursor, closeCursor,
    filter, advance, atEnd, column, rowid,
};

// ---- the file's state ---------------------------------------------------------------------

struct Current {
    std::shared_ptr<JetFile> file;
    SqliteHandle db;
};

// The state of the file read last. A refresh of an unchanged file goes on from it.
Current &current()
{
    static Current state;
    return state;
}

void exec(JetFile &file, const QString &statement)
{
    if (sqlite3_exec(file.db, statement.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        throw DataError::damaged(file.source);
}

Current openFile(const QString &path, const QString &source, const FileIdentity &identity)
{
    auto file = std::make_shared<JetFile>();
    file->path = path;
    file->source = source;
    file->identity = identity;
    // An empty name: a private temporary database on disk, gone when it closes.
    sqlite3 *raw = nullptr;
    const int opened = sqlite3_open_v2("", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // The connection keeps the file's state alive: its virtual tables point into it.
    SqliteHandle db(raw, [file](sqlite3 *db) { sqlite3_close(db); });
    if (opened != SQLITE_OK)
        throw DataError::cannotRead(source, QString::fromUtf8(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(opened)));
    file->db = raw;
    if (sqlite3_create_module(raw, "jet_stream", &streamModule, file.get()) != SQLITE_OK)
        throw DataError::cannotRead(source, QString::fromUtf8(sqlite3_errmsg(raw)));
    // The mirror is only a copy: it needs no durability, only the undoing of a copy cut short.
    exec(*file, QStringLiteral("PRAGMA journal_mode = MEMORY"));
    exec(*file, QStringLiteral("PRAGMA synchronous = OFF"));
    return {file, db};
}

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

// Makes every table that the command names readable: its mirror once whole, else its rows.
void prepareTables(JetFile &file, const QString &command)
{
    // A new file's first reader lists its tables and reads the first one the command names.
    std::unique_ptr<JetReading> first;
    if (!file.catalogKnown) {
        first = std::make_unique<JetReading>(file.path, file.source, QString(), file.timeLimit, command);
        file.catalog = first->catalog();
        file.catalogKnown = true;
        if (!first->hasTable())
            first.reset();
    } else {
        checkJetFile(file.path, file.source);
    }
    for (const QString &name : file.catalog) {
        if (!namesTable(command, name))
            continue;
        const QString key = name.toLower();
        auto found = file.tables.find(key);
        if (found == file.tables.end()) {
            JetTable table;
            table.name = name;
            if (first && first->tableName() == name)
                table.pending = std::move(first);
            else
                table.pending = std::make_unique<JetReading>(file.path, file.source, name, file.timeLimit);
            if (!table.pending->hasTable())
                throw DataError::damaged(file.source);
            table.columns = table.pending->columns();
            found = file.tables.emplace(key, std::move(table)).first;
        }
        // Until its mirror is whole, the table's name leads to its rows (the temporary schema is
        // searched first); then to the mirror. A statement still reading keeps the rows for now.
        // Both are made again where a copy undone took them.
        const QString quoted = quotedName(found->second.name);
        if (!found->second.mirrored) {
            exec(file, QStringLiteral("CREATE TABLE IF NOT EXISTS main.%1 (%2)").arg(quoted, columnDefinitions(found->second.columns)));
            exec(file, QStringLiteral("CREATE VIRTUAL TABLE IF NOT EXISTS temp.%1 USING jet_stream").arg(quoted));
        } else {
            sqlite3_exec(file.db, QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(quoted).toUtf8().constData(), nullptr,
                         nullptr, nullptr);
        }
    }
}

// The command's rows; a failure of the reading below them raises the reading's own error.
class JetRecordSet : public RecordSet {
public:
    JetRecordSet(std::shared_ptr<JetFile> file, SqliteHandle db, const QString &command)
        : mFile(std::move(file)), mRecords(std::move(db), command, mFile->source)
    {
        mFields = mRecords.fields();
    }

    bool next(std::vector<QVariant> &row) override
    {
        mFile->failure.reset();
        try {
            return mRecords.next(row);
        } catch (const RuntimeError &) {
            forgetFile();
            if (mFile->failure)
                throw RuntimeError(*mFile->failure);
            throw;
        }
    }

private:
    // A failed reading leaves nothing behind: the next refresh reads the file again.
    void forgetFile()
    {
        if (current().file == mFile)
            current() = Current{};
    }

    std::shared_ptr<JetFile> mFile;
    SqliteRecordSet mRecords;
};

} // namespace

std::unique_ptr<RecordSet> openJet(const ConnectionString &connection, const Command &command)
{
    const QString source = connection.dataSource();
    const QString path = localDatabasePath(source);
    const std::optional<FileIdentity> identity = identityOf(path);
    if (!identity)
        throw DataError::fileNotFound(source);
    Current &state = current();
    if (!state.file || state.file->path != path || !(state.file->identity == *identity) || state.file->source != source)
        state = openFile(path, source, *identity);
    const QString text = command.type == CommandTable ? wholeTableCommand(command.text) : command.text;
    const int seconds = command.commandTimeout > 0 ? command.commandTimeout : 30;
    state.file->timeLimit = std::chrono::seconds(seconds);
    const Current held = state;
    try {
        prepareTables(*held.file, text);
    } catch (const RuntimeError &) {
        // A failed reading leaves nothing behind: the next refresh reads the file again.
        if (current().file == held.file)
            current() = Current{};
        throw;
    }
    return std::make_unique<JetRecordSet>(held.file, held.db, text);
}

} // namespace forms::provider
