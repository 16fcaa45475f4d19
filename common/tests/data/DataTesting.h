#pragma once

#include "JetWriter.h"
#include "data/Provider.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// Set in a build with AddressSanitizer, whose shadow memory an address-space limit cannot hold.
#if defined(__SANITIZE_ADDRESS__)
#define FORMS_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FORMS_ADDRESS_SANITIZER 1
#endif
#endif

namespace forms::testing {

// The Jet files that the database product itself wrote, beside the source tree.
QString jetFixtures();

// The names of those files. When there are none (the shared fixtures are not beside the checkout)
// the test that needs them fails under continuous integration (CI set, as CI services set it) and
// is skipped elsewhere, saying where they were looked for either way; it returns at once then.
QStringList jetFixtureFiles();

// A Jet file holding the tables, written by the project's writer.
void writeJetFile(const QString &path, const std::vector<jet::Table> &tables);

// How a Jet file is changed after it was read: written again in place to the same size with its
// modification time put back (only its change time tells), or replaced under its name by another
// file of the same size and modification time (another inode).
enum class JetFileChange { None, InPlaceSameSizeAndTime, ReplacedByRename };
void changeJetFile(const QString &path, const std::vector<jet::Table> &tables, JetFileChange change);
const char *nameOf(JetFileChange change);

// Waits until a file written now is older than the moment in which the reader reads a changed
// file afresh whatever it learned, so that only the file's state tells it that the file changed.
void waitPastRecentChanges();

// Every row of a command through the provider of a connection string, as CSV lines.
QStringList csvRows(const QString &connection, const QString &commandText, int commandType = CommandText);

// The number of the runtime error that a command raises, 0 when it succeeds.
int errorNumber(const QString &connection, const QString &commandText);

// A case of a provider's failure table: a command through a connection string, the error it must
// raise (its number) and texts its message must hold (the database's name, what went wrong).
struct Failure {
    const char *what;
    QString connection;
    QString command;
    int number;
    QStringList says;
};

// Runs every case, checking its error; `after` runs after each (that nothing was left behind, that
// the next command succeeds).
void expectFailures(const std::vector<Failure> &cases, const std::function<void(const Failure &)> &after = {});

// Every row of a command as CSV lines; a failure while opening or reading ends them with a line
// "error N: message". `seconds` gets how long it all took.
QStringList readRows(const QString &connection, const Command &command, double *seconds = nullptr);

// A command-line tool's standard output, and its exit code in `exitCode`.
QByteArray runTool(const QString &program, const QStringList &arguments, int *exitCode = nullptr,
                   QByteArray *standardError = nullptr, const QStringList &environment = {});

// CSV text split into records and fields (RFC 4180: quoted fields may hold commas, quotes and
// line ends). `quoted` tells, field by field, which were quoted.
std::vector<QStringList> parseCsv(const QByteArray &text, std::vector<std::vector<bool>> *quoted = nullptr);

QString jetConnection(const QString &path);

// Two exports agree on a value when the texts are equal or both read as the same number, to
// `tolerance` of its size (mdbtools prints currency with four decimals and floating numbers with
// fewer digits).
bool sameValue(const QString &expected, const QString &actual, double tolerance = 1e-9);

// mdb-export's CSV of a table: dates as the provider prints them, binary in hex. Text of Jet 3
// files is read in code page 936, but for the real files beside the source tree, in 1252.
QByteArray mdbExport(const QString &path, const QString &table);

// The user tables of a file, as mdb-tables lists them.
QStringList mdbTables(const QString &path);

} // namespace forms::testing
