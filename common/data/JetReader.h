#pragma once

#include <QString>
#include <QtGlobal>
#include <chrono>
#include <functional>
#include <string_view>
#include <vector>

namespace forms {

// A column of a Jet table as the mirror declares it.
struct JetColumn {
    QString name;
    QString declaredType;   // the SQLite type that keeps the column's kind: INTEGER, REAL, CURRENCY, ...
};

// One value of a row as a reading hands it on: text in UTF-8, its bytes valid until the next row.
struct JetValue {
    enum Kind { Null, Integer, Real, Text, Blob };
    Kind kind = Null;
    qint64 integer = 0;
    double real = 0;
    std::string_view bytes;
};

// What a reading hands on: the names of the file's tables, then each wanted table's columns and
// its rows.
class JetSink {
public:
    virtual ~JetSink() = default;
    // Each user table of the file, wanted or not, before any table's rows.
    virtual void catalogTable(const QString &name) = 0;
    virtual void beginTable(const QString &name, const std::vector<JetColumn> &columns) = 0;
    virtual void row(const std::vector<JetValue> &values) = 0;
};

// Reads the user tables of a Jet 3 or Jet 4 database file whose names `wanted` accepts, with
// mdbtools' libmdb. A damaged file can make libmdb loop or crash, so it runs in a child process
// that reads a private read-only mapping of the file, within a budget of pages visited and of
// time; the program sees a damaged file as a runtime error, never as a hang or a crash. Jet 3
// text is decoded in the code page that the file's header names. The file is never written.
// `source` names the database in error messages.
void readJetFile(const QString &path, const QString &source, const std::function<bool(const QString &)> &wanted,
                 JetSink &sink, std::chrono::milliseconds timeLimit);

// Raises the error that keeps a Jet file from being read now, if any: missing, locked by another
// program, not a Jet file, or cut short.
void checkJetFile(const QString &path, const QString &source);

} // namespace forms
