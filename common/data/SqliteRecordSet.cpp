#include "data/SqliteRecordSet.h"

#include "data/DataErrors.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <new>
#include <sqlite3.h>

namespace forms {

namespace {

FieldType declaredType(const char *declared)
{
    // SQLite gives no declared type for an expression such as count(*), only for a column taken
    // straight from a table.
    if (!declared)
        return FieldType::Variant;
    // The order of the tests matters: BOOLEAN contains OLE and would be taken for Binary if that
    // test came first.
    const QString type = QString::fromUtf8(declared).toUpper();
    // Our own mirror's names first, then SQLite's affinity rules.
    if (type.contains(QLatin1String("BOOL")) || type == QLatin1String("BIT"))
        return FieldType::Boolean;
    if (type.contains(QLatin1String("CURRENCY")) || type.contains(QLatin1String("MONEY")))
        return FieldType::Currency;
    if (type.contains(QLatin1String("DATE")) || type.contains(QLatin1String("TIME")))
        return FieldType::DateTime;
    if (type.contains(QLatin1String("INT")))
        return FieldType::Integer;
    if (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("CLOB")) || type.contains(QLatin1String("TEXT"))
        || type.contains(QLatin1String("MEMO")))
        return FieldType::Text;
    if (type.contains(QLatin1String("BLOB")) || type.contains(QLatin1String("BINARY")) || type.contains(QLatin1String("OLE")))
        return FieldType::Binary;
    // Whatever is left counts as a number, such as DOUBLE or DECIMAL(10,2).
    return FieldType::Real;
}

// A column's stored value as its field's type, where it reads as one; as stored otherwise.
QVariant typedValue(sqlite3_stmt *statement, int column, FieldType type)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: {
        const sqlite3_int64 value = sqlite3_column_int64(statement, column);
        if (type == FieldType::Boolean)
            return QVariant(value != 0);
        if (type == FieldType::Currency || type == FieldType::Real)
            return QVariant(double(value));
        return QVariant(static_cast<qlonglong>(value));
    }
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_TEXT: {
        const auto *bytes = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
        QString text = QString::fromUtf8(bytes, sqlite3_column_bytes(statement, column));
        // The Jet provider hands on a value that a double would round as its exact decimal text.
        if (type == FieldType::Currency) {
            static const QRegularExpression decimal(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
            if (decimal.match(text).hasMatch())
                return QVariant::fromValue(ExactValue{text});
        } else if (type == FieldType::DateTime) {
            QDateTime date = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            if (!date.isValid())
                date = QDateTime::fromString(text, Qt::ISODate);
            if (date.isValid())
                return QVariant(date);
        }
        return QVariant(std::move(text));
    }
    case SQLITE_BLOB: {
        const void *data = sqlite3_column_blob(statement, column);
        return QVariant(QByteArray(static_cast<const char *>(data), sqlite3_column_bytes(statement, column)));
    }
    default:
        return {};
    }
}

// The functions a query needs: SQLite's own for numbers, text, dates and sums. Others can do more
// than compute (fts3_tokenizer hands out the library's addresses; load_extension loads code).
bool isQueryFunction(const char *name)
{
    // Names are looked up in lower case, so entries must be written that way. The operators LIKE
    // and GLOB arrive as the functions like and glob, so removing those would refuse the operators
    // too.
    static const QSet<QByteArray> functions = {
        // scalar
        "abs", "char", "coalesce", "format", "glob", "hex", "ifnull", "iif", "instr", "length", "like", "likelihood",
        "likely", "lower", "ltrim", "max", "min", "nullif", "printf", "quote", "random", "replace", "round", "rtrim",
        "sign", "soundex", "substr", "substring", "trim", "typeof", "unicode", "unlikely", "upper",
        // dates and times
        "date", "time", "datetime", "julianday", "unixepoch", "strftime",
        // aggregates
        "avg", "count", "group_concat", "sum", "total",
        // windows
        "row_number", "rank", "dense_rank", "percent_rank", "cume_dist", "ntile", "lag", "lead", "first_value",
        "last_value", "nth_value",
        // mathematics
        "acos", "acosh", "asin", "asinh", "atan", "atan2", "atanh", "ceil", "ceiling", "cos", "cosh", "degrees", "exp",
        "floor", "ln", "log", "log10", "log2", "mod", "pi", "pow", "power", "radians", "sin", "sinh", "sqrt", "tan",
        "tanh", "trunc"};
    return name && functions.contains(QByteArray(name).toLower());
}

// Filled by the callback while a statement is prepared, so that the constructor can tell a refusal
// from an ordinary SQL error.
struct Authorization {
    bool refused = false;
    QString function;  // a function that was refused, by name
};

// A command may read and compute, nothing else: SQLite counts ATTACH as read-only, yet it
// creates the file it names, and a PRAGMA can change how the connection writes.
int onlyReading(void *authorization, int action, const char *, const char *name, const char *, const char *)
{
    // For a function call SQLite passes its name as the second text argument, the only one read
    // here.
    auto *seen = static_cast<Authorization *>(authorization);
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    case SQLITE_FUNCTION:
        if (isQueryFunction(name))
            return SQLITE_OK;
        seen->function = QString::fromUtf8(name);
        seen->refused = true;
        return SQLITE_DENY;
    default:
        seen->refused = true;
        return SQLITE_DENY;
    }
}

} // namespace

// The deadline of the command running on a database, in nanoseconds of the coarse monotonic
// clock (a few milliseconds a tick, and a quarter of the precise clock's cost, as it is read for
// every row); none while no time limit is armed.
struct SqliteClock {
    static std::int64_t now()
    {
        timespec time {};
        clock_gettime(CLOCK_MONOTONIC_COARSE, &time);
        return std::int64_t(time.tv_sec) * 1000000000 + time.tv_nsec;
    }
    std::int64_t deadline = std::numeric_limits<std::int64_t>::max();
    bool passed = false;
};

namespace {

// Closes the database; it also owns the clock its progress handler reads.
struct SqliteCloser {
    std::shared_ptr<SqliteClock> clock;
    void operator()(sqlite3 *db) const { sqlite3_close(db); }
};

int onProgress(void *clock)
{
    auto *limit = static_cast<SqliteClock *>(clock);
    if (SqliteClock::now() < limit->deadline)
        return 0;
    limit->passed = true;
    return 1;  // interrupts the command
}

// SQLite's printf() gives NULL, not an error, for a text beyond the length limit, and spends
// seconds that no time limit can stop (it runs between two of the progress handler's looks) when a
// width or precision asks for a billion characters. Ours refuses what the widths, precisions and
// texts together would make beyond the limit, and leaves the rest to SQLite's own printf on a
// private connection.
bool printfWouldBeTooLong(int argc, sqlite3_value **argv)
{
    const auto *format = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    if (!format)
        return false;
    int next = 1;
    const auto argument = [&](bool asText) -> qint64 {
        if (next >= argc)
            return 0;
        sqlite3_value *value = argv[next++];
        return asText ? sqlite3_value_bytes(value) : std::abs(qint64(sqlite3_value_int64(value)));
    };
    qint64 total = qint64(std::strlen(format));
    for (const char *at = format; *at; ++at) {
        if (*at != '%')
            continue;
        ++at;
        while (*at && std::strchr("-+ #0,!", *at))
            ++at;
        qint64 width = 0;
        qint64 precision = 0;
        if (*at == '*') {
            width = argument(false);
            ++at;
        } else {
            for (; *at >= '0' && *at <= '9'; ++at)
                width = std::min<qint64>(width * 10 + (*at - '0'), qint64(1) << 40);
        }
        if (*at == '.') {
            ++at;
            if (*at == '*') {
                precision = argument(false);
                ++at;
            } else {
                for (; *at >= '0' && *at <= '9'; ++at)
                    precision = std::min<qint64>(precision * 10 + (*at - '0'), qint64(1) << 40);
            }
        }
        while (*at == 'l')
            ++at;
        if (!*at)
            break;
        qint64 length = 0;
        if (*at == '%')
            length = 1;
        else if (std::strchr("sqQwz", *at))
            length = 2 * argument(true) + 2;  // quoting can double a text
        else if (*at != 'n' && *at != 'p')
            length = (argument(false), 400);  // a number's digits, at most
        total += std::max({width, precision, length});
        if (total > sqliteLengthLimit)
            return true;
    }
    return false;
}

void boundedPrintf(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (argc < 1)
        return;
    if (printfWouldBeTooLong(argc, argv)) {
        sqlite3_result_error_toobig(context);
        return;
    }
    // One private connection a thread, with a statement kept for each count of arguments.
    struct Private {
        sqlite3 *db = nullptr;
        std::vector<sqlite3_stmt *> statements;
        ~Private()
        {
            for (sqlite3_stmt *statement : statements)
                sqlite3_finalize(statement);
            sqlite3_close(db);
        }
    };
    thread_local Private shadow;
    if (!shadow.db) {
        if (sqlite3_open_v2(":memory:", &shadow.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
            sqlite3_close(shadow.db);
            shadow.db = nullptr;
            sqlite3_result_error_nomem(context);
            return;
        }
        sqlite3_limit(shadow.db, SQLITE_LIMIT_LENGTH, sqliteLengthLimit);
    }
    if (shadow.statements.size() <= std::size_t(argc))
        shadow.statements.resize(std::size_t(argc) + 1, nullptr);
    sqlite3_stmt *&statement = shadow.statements[std::size_t(argc)];
    if (!statement) {
        QByteArray text = "select printf(?1";
        for (int i = 2; i <= argc; ++i)
            text += ",?" + QByteArray::number(i);
        text += ')';
        if (sqlite3_prepare_v2(shadow.db, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK) {
            sqlite3_result_error(context, sqlite3_errmsg(shadow.db), -1);
            return;
        }
    }
    for (int i = 0; i < argc; ++i)
        sqlite3_bind_value(statement, i + 1, argv[i]);
    if (sqlite3_step(statement) == SQLITE_ROW)
        sqlite3_result_value(context, sqlite3_column_value(statement, 0));
    else
        sqlite3_result_error(context, sqlite3_errmsg(shadow.db), -1);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

} // namespace

SqliteHandle openSqliteDatabase(const QString &path, bool readOnly, const QString &source)
{
    sqlite3 *db = nullptr;
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) | SQLITE_OPEN_NOMUTEX;
    const int result = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    auto clock = std::make_shared<SqliteClock>();
    SqliteHandle handle(db, SqliteCloser{clock});
    if (result != SQLITE_OK)
        throw DataError::cannotRead(source, QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(result)));
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, sqliteLengthLimit);
    // Looked at every thousand steps of SQLite's machine: a few microseconds apart.
    sqlite3_progress_handler(db, 1000, onProgress, clock.get());
    for (const char *name : {"printf", "format"})
        sqlite3_create_function_v2(db, name, -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, boundedPrintf, nullptr, nullptr, nullptr);
    return handle;
}

SqliteTimeLimit::SqliteTimeLimit(const SqliteHandle &db, int seconds)
{
    const SqliteCloser *closer = std::get_deleter<SqliteCloser>(db);
    mClock = closer ? closer->clock.get() : nullptr;
    if (!mClock)
        return;
    mClock->passed = false;
    mClock->deadline = SqliteClock::now() + std::int64_t(seconds > 0 ? seconds : 30) * 1000000000;
}

SqliteTimeLimit::~SqliteTimeLimit()
{
    if (mClock)
        mClock->deadline = std::numeric_limits<std::int64_t>::max();
}

bool SqliteTimeLimit::passed() const
{
    return mClock && mClock->passed;
}

void raiseSqliteError(const QString &source, const QString &message)
{
    // The match relies on SQLite's English wording: "no such table: staff" yields the name staff.
    static const QLatin1String noTable("no such table: ");
    static const QLatin1String noColumn("no such column: ");
    if (message.startsWith(noTable))
        throw DataError::tableNotFound(source, message.mid(noTable.size()));
    if (message.startsWith(noColumn))
        throw DataError::columnNotFound(source, message.mid(noColumn.size()));
    if (message.contains(QLatin1String("not a database")) || message.contains(QLatin1String("malformed")))
        throw DataError::damaged(source);
    throw DataError::commandFailed(source, message);
}

SqliteRecordSet::SqliteRecordSet(SqliteHandle db, const QString &commandText, const QString &source, int timeLimit)
    : mDb(std::move(db)), mSource(source), mTimeLimit(timeLimit > 0 ? timeLimit : 30)
{
    const QByteArray text = commandText.toUtf8();
    const SqliteTimeLimit limit(mDb, mTimeLimit);
    Authorization authorization;
    sqlite3_set_authorizer(mDb.get(), onlyReading, &authorization);
    const char *tail = nullptr;
    const int prepared = sqlite3_prepare_v2(mDb.get(), text.constData(), int(text.size()), &mStatement, &tail);
    // What follows the first statement would be dropped unseen: only blanks, comments and
    // semicolons may (they prepare to no statement).
    bool several = false;
    if (prepared == SQLITE_OK && tail) {
        const int rest = int(text.constData() + text.size() - tail);
        sqlite3_stmt *next = nullptr;
        several = sqlite3_prepare_v2(mDb.get(), tail, rest, &next, nullptr) != SQLITE_OK || next;
        sqlite3_finalize(next);
    }
    sqlite3_set_authorizer(mDb.get(), nullptr, nullptr);
    const bool refused = authorization.refused;
    if (several) {
        sqlite3_finalize(mStatement);
        mStatement = nullptr;
        throw DataError::commandFailed(mSource, QStringLiteral("命令文本只能是一条语句，其后的语句不会执行。"));
    }
    if (prepared != SQLITE_OK && limit.passed())
        throw DataError::commandTimedOut(mSource, mTimeLimit);
    if (prepared == SQLITE_TOOBIG)
        throw DataError::valueTooLarge(mSource, sqliteLengthLimit);
    if (prepared != SQLITE_OK && !refused)
        raiseSqliteError(mSource, QString::fromUtf8(sqlite3_errmsg(mDb.get())));
    if (!mStatement && !refused)
        throw DataError::commandFailed(mSource, QStringLiteral("命令文本为空。"));
    if (!authorization.function.isEmpty()) {
        sqlite3_finalize(mStatement);
        mStatement = nullptr;
        throw DataError::commandFailed(mSource, QStringLiteral("查询中不能使用函数 %1。").arg(authorization.function));
    }
    if (refused || !sqlite3_stmt_readonly(mStatement)) {
        sqlite3_finalize(mStatement);
        mStatement = nullptr;
        throw DataError::commandFailed(mSource, QStringLiteral("只能执行查询，数据库不会被修改。"));
    }
    const int columns = sqlite3_column_count(mStatement);
    for (int column = 0; column < columns; ++column)
        mFields.push_back({QString::fromUtf8(sqlite3_column_name(mStatement, column)),
                           declaredType(sqlite3_column_decltype(mStatement, column))});
}

SqliteRecordSet::~SqliteRecordSet()
{
    // This runs before the members are destroyed, so the statement is gone by the time the handle
    // may close the connection.
    sqlite3_finalize(mStatement);
}

bool SqliteRecordSet::next(std::vector<QVariant> &row)
{
    if (mDone)
        return false;
    const SqliteTimeLimit limit(mDb, mTimeLimit);
    const int result = sqlite3_step(mStatement);
    if (result == SQLITE_DONE) {
        mDone = true;
        return false;
    }
    if (result != SQLITE_ROW) {
        mDone = true;
        if (limit.passed())
            throw DataError::commandTimedOut(mSource, mTimeLimit);
        if (result == SQLITE_TOOBIG)
            throw DataError::valueTooLarge(mSource, sqliteLengthLimit);
        raiseSqliteError(mSource, QString::fromUtf8(sqlite3_errmsg(mDb.get())));
    }
    // A value within the length limit can still be more than the memory left: the reading ends
    // with the provider's error, never with the program.
    try {
        row.resize(mFields.size());
        for (std::size_t column = 0; column < mFields.size(); ++column)
            row[column] = typedValue(mStatement, int(column), mFields[column].type);
    } catch (const std::bad_alloc &) {
        mDone = true;
        row.clear();
        throw DataError::outOfMemory(mSource);
    }
    return true;
}

QString wholeTableCommand(const QString &table)
{
    QString name = table;
    // Doubling the quotes keeps the whole name one identifier: a"b becomes "a""b". The quotes also
    // allow spaces and keywords in names.
    name.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QStringLiteral("select * from \"%1\"").arg(name);
}

} // namespace forms
