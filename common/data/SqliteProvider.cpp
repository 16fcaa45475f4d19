#include "data/DataErrors.h"
#include "data/Provider.h"
#include "data/SqliteRecordSet.h"

#include <QFileInfo>
#include <sqlite3.h>

namespace forms::provider {

// A staff table kept in a SQLite file, opened read-only and queried directly.
std::unique_ptr<RecordSet> openSqlite(const ConnectionString &connection, const Command &command)
{
    const QString source = connection.dataSource();
    const QString path = localDatabasePath(source);
    if (!QFileInfo(path).isFile())
        throw DataError::fileNotFound(source);
    SqliteHandle db = openSqliteDatabase(path, true, source);
    // A writer holding the file briefly is waited for; one that keeps it is reported.
    sqlite3_busy_timeout(db.get(), 1000);
    const QString text = command.type == CommandTable ? wholeTableCommand(command.text) : command.text;
    try {
        return std::make_unique<SqliteRecordSet>(db, text, source, command.commandTimeout);
    } catch (const RuntimeError &) {
        const int code = sqlite3_errcode(db.get());
        if (code == SQLITE_NOTADB)
            throw DataError::notADatabase(source);
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
            throw DataError::fileLocked(source);
        throw;
    }
}

} // namespace forms::provider
