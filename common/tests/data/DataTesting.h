#pragma once

#include "JetWriter.h"
#include "data/Provider.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace forms::testing {

// The Jet files that the database product itself wrote, beside the source tree.
QString jetFixtures();

// The names of those files. When there are none (the shared fixtures are not beside the checkout)
// the test that needs them fails under continuous integration (CI set, as CI services set it) and
// is skipped elsewhere, saying where they were looked for either way; it returns at once then.
QStringList jetFixtureFiles();

// A Jet file holding the tables, written by the project's writer.
void writeJetFile(const QString &path, const std::vector<jet::Table> &tables);

// Every row of a command through the provider of a connection string, as CSV lines.
QStringList csvRows(const QString &connection, const QString &commandText, int commandType = CommandText);

// The number of the runtime error that a command raises, 0 when it succeeds.
int errorNumber(const QString &connection, const QString &commandText);

// A command-line tool's standard output, and its exit code in `exitCode`.
QByteArray runTool(const QString &program, const QStringList &arguments, int *exitCode = nullptr,
                   QByteArray *standardError = nullptr, const QStringList &environment = {});

// CSV text split into records and fields (RFC 4180: quoted fields may hold commas, quotes and
// line ends). `quoted` tells, field by field, which were quoted.
std::vector<QStringList> parseCsv(const QByteArray &text, std::vector<std::vector<bool>> *quoted = nullptr);

QString jetConnection(const QString &path);

} // namespace forms::testing
