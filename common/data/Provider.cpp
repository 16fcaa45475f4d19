/*
 * Picks the provider that opens a command by the name in the connection string, and turns a data
 * source with a drive letter into a local path through the drive map.
 */
#include "data/Provider.h"

#include "data/DataErrors.h"
#include "files/DriveMap.h"

namespace forms {

std::unique_ptr<RecordSet> openRecordSet(const ConnectionString &connection, const Command &command)
{
    const QString name = connection.provider().trimmed();
    if (name.startsWith(QLatin1String("Microsoft.Jet.OLEDB."), Qt::CaseInsensitive))
        return provider::openJet(connection, command);
    if (name.compare(QLatin1String("SQLite"), Qt::CaseInsensitive) == 0)
        return provider::openSqlite(connection, command);
    if (name.compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0)
        return provider::openPostgres(connection, command);
    // An empty or blank name matches none of the providers and ends here too.
    throw DataError::providerNotFound(name);
}

QString localDatabasePath(const QString &dataSource)
{
    if (dataSource.isEmpty())
        throw DataError::noDataSource();
    // isLetter() also accepts letters such as É, so the ASCII bound leaves only A to Z in either
    // case.
    const bool drive = dataSource.size() >= 2 && dataSource.at(1) == QLatin1Char(':') && dataSource.at(0).isLetter()
                       && dataSource.at(0).unicode() < 128;
    if (!drive)
        return dataSource;
    try {
        return DriveMap::resolve(dataSource);
    } catch (const RuntimeError &) {
        throw DataError::fileNotFound(dataSource);
    }
}

} // namespace forms
