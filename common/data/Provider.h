#pragma once

#include "data/ConnectionString.h"
#include "data/RecordSet.h"

#include <memory>

namespace forms {

// How a command is given: its text is a query (1) or a table's name (2).
enum CommandType { CommandText = 1, CommandTable = 2 };

struct Command {
    QString text;
    int type = CommandText;
    int connectionTimeout = 15;   // seconds
    int commandTimeout = 30;      // seconds; 0 leaves it to the provider's own bound
    int batchSize = 50;           // rows a server is asked for at a time, as the grid shows them
};

// Opens a fresh read-only record set for a command through the provider that the connection
// string names: "Microsoft.Jet.OLEDB.3.51" or "...4.0" (a Jet database file), "SQLite" (a SQLite
// database file) or "PostgreSQL" (a server). A failure raises a runtime error that says what
// could not be opened or run.
std::unique_ptr<RecordSet> openRecordSet(const ConnectionString &connection, const Command &command);

// The local path of a database file as a connection string names it: a path with a drive letter
// through the drive map, any other as written.
QString localDatabasePath(const QString &dataSource);

namespace provider {
std::unique_ptr<RecordSet> openJet(const ConnectionString &connection, const Command &command);
std::unique_ptr<RecordSet> openSqlite(const ConnectionString &connection, const Command &command);
std::unique_ptr<RecordSet> openPostgres(const ConnectionString &connection, const Command &command);
} // namespace provider

} // namespace forms
