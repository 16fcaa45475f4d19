#pragma once

#include "core/RuntimeError.h"

namespace forms {

// The failures of the data providers, each saying in the user's language what could not be
// opened or run. `source` is the database as the connection string names it.
namespace DataError {
RuntimeError providerNotFound(const QString &provider);                       // 3706
RuntimeError providerModuleMissing(const QString &provider, const QString &module, const QString &reason); // 3706
RuntimeError noDataSource();                                                  // 3706
RuntimeError fileNotFound(const QString &source);                             // 3024
RuntimeError fileLocked(const QString &source);                               // 3045
RuntimeError cannotRead(const QString &source, const QString &reason);        // 3051
RuntimeError notADatabase(const QString &source);                             // 3343
RuntimeError damaged(const QString &source);                                  // 3049
RuntimeError tableNotFound(const QString &source, const QString &table);      // 3078
RuntimeError columnNotFound(const QString &source, const QString &column);    // 3061
RuntimeError commandFailed(const QString &source, const QString &reason);     // 3075
RuntimeError commandTimedOut(const QString &source, int seconds);             // 3075
RuntimeError valueTooLarge(const QString &source, int limitBytes);            // 3075
RuntimeError outOfMemory(const QString &source);                              // 7
RuntimeError serverUnavailable(const QString &source, const QString &reason); // 3151
RuntimeError timedOut(const QString &source);                                 // 3146
} // namespace DataError

} // namespace forms
