#pragma once

#include "data/RecordSet.h"

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace forms {

using SqliteHandle = std::shared_ptr<sqlite3>;

// Opens a SQLite database (a file, or ":memory:"); raises `cannotRead` for `source` on failure.
SqliteHandle openSqliteDatabase(const QString &path, bool readOnly, const QString &source);

// The rows of one command on a SQLite database, read as they are asked for. The statement must
// only read: one that would change the database is refused.
class SqliteRecordSet : public RecordSet {
public:
    SqliteRecordSet(SqliteHandle db, const QString &commandText, const QString &source);
    ~SqliteRecordSet() override;

    bool next(std::vector<QVariant> &row) override;

private:
    SqliteHandle mDb;
    sqlite3_stmt *mStatement = nullptr;
    QString mSource;
    bool mDone = false;
};

// The command that lists a whole table.
QString wholeTableCommand(const QString &table);

// Raises the runtime error that a SQLite failure message means for the user: a missing table or
// column by name, else the command's failure.
[[noreturn]] void raiseSqliteError(const QString &source, const QString &message);

} // namespace forms
