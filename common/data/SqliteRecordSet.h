#pragma once

#include "data/RecordSet.h"

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace forms {

using SqliteHandle = std::shared_ptr<sqlite3>;

// Opens a SQLite database (a file, or ":memory:"); raises `cannotRead` for `source` on failure.
// No value may be longer than `sqliteLengthLimit` bytes, and a command can be held to a time limit
// (`SqliteTimeLimit`): whatever path reaches SQLite, a query ends, and its values fit in memory.
SqliteHandle openSqliteDatabase(const QString &path, bool readOnly, const QString &source);

// The longest text or binary value (and row) a command may make: far more than a grid or the
// query tool can show, far less than would exhaust the memory when converted for display.
constexpr int sqliteLengthLimit = 16 * 1024 * 1024;

// While it lives, the commands on a database that `openSqliteDatabase` opened end once `seconds`
// have passed (SQLite's progress handler interrupts them); `passed` tells that it was the limit.
class SqliteTimeLimit {
public:
    SqliteTimeLimit(const SqliteHandle &db, int seconds);
    ~SqliteTimeLimit();
    SqliteTimeLimit(const SqliteTimeLimit &) = delete;
    SqliteTimeLimit &operator=(const SqliteTimeLimit &) = delete;

    bool passed() const;

private:
    struct SqliteClock *mClock;
};

// The rows of one command on a SQLite database, read as they are asked for. The statement must
// only read: one that would change the database is refused.
class SqliteRecordSet : public RecordSet {
public:
    // `timeLimit`: the seconds that preparing the command, and reading each row, may take.
    SqliteRecordSet(SqliteHandle db, const QString &commandText, const QString &source, int timeLimit = 30);
    ~SqliteRecordSet() override;

    bool next(std::vector<QVariant> &row) override;

private:
    SqliteHandle mDb;
    sqlite3_stmt *mStatement = nullptr;
    QString mSource;
    int mTimeLimit;
    bool mDone = false;
};

// The command that lists a whole table.
QString wholeTableCommand(const QString &table);

// Raises the runtime error that a SQLite failure message means for the user: a missing table or
// column by name, else the command's failure.
[[noreturn]] void raiseSqliteError(const QString &source, const QString &message);

} // namespace forms
