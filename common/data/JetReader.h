#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <chrono>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace forms {

// A column of a Jet table as the provider declares it.
struct JetColumn {
    QString name;
    QString declaredType;   // the SQLite type that keeps the column's kind: INTEGER, REAL, CURRENCY, ...
};

// One value of a row as a reading hands it on: text in UTF-8, its bytes valid until the next row.
struct JetValue {
    enum Kind { Null, Integer, Real, Text, Blob, Decimal };   // Decimal: exact decimal text
    Kind kind = Null;
    qint64 integer = 0;
    double real = 0;
    std::string_view bytes;
};

// One reading of a Jet 3 or Jet 4 database file by the suite's reader program (jetReader, beside
// the runtime library), which runs mdbtools' libmdb in a process of its own: a damaged file can
// make libmdb loop or crash, and the program sees that as a runtime error, never as a hang or a
// crash. The reading lists the file's user tables and hands on one table's rows as they are asked
// for, so the first rows come before the table is read whole; the reader waits while they are not
// asked for. Its time budget counts only the time spent waiting for it. The file is never written.
// `source` names the database in error messages.
class JetReading {
public:
    // Checks the file (missing, locked, not a Jet file, cut short) and starts the reader on it, for
    // the catalog only (an empty `table`) or for the rows of `table`.
    // Without a table, `namedIn` may give a command: the reader then reads the first table whose
    // name it holds, beside the catalog, so that one reader serves both.
    JetReading(const QString &path, const QString &source, const QString &table, std::chrono::milliseconds timeLimit,
               const QString &namedIn = {});
    ~JetReading();
    JetReading(const JetReading &) = delete;
    JetReading &operator=(const JetReading &) = delete;

    // Every user table of the file.
    const QStringList &catalog() const { return mCatalog; }
    // Whether the file has the table asked for, and its columns.
    bool hasTable() const { return mHasTable; }
    const QString &tableName() const { return mTableName; }
    const std::vector<JetColumn> &columns() const { return mColumns; }
    // The next row's values; false once every row has been read. A damaged file raises its error.
    bool nextRow(std::vector<JetValue> &values);

private:
    bool nextMessage(char &tag, std::string_view &payload);
    void finish();
    void stop();
    void parseRow(std::string_view payload, std::vector<JetValue> &values);

    QString mSource;
    pid_t mPid = -1;
    int mPipe = -1;
    std::chrono::milliseconds mTimeLeft;
    std::size_t mBudget = 0;
    std::size_t mReceived = 0;
    std::string mPending;
    std::size_t mAt = 0;
    QStringList mCatalog;
    bool mHasTable = false;
    QString mTableName;
    std::vector<JetColumn> mColumns;
    char mPeekedTag = 0;
    std::string_view mPeeked;
    bool mDone = false;
};

// Raises the error that keeps a Jet file from being read now, if any: missing, locked by another
// program, not a Jet file, or cut short.
void checkJetFile(const QString &path, const QString &source);

// Where the reader program is: beside the runtime library, unless a test named another.
QString jetReaderProgram();
void setJetReaderProgramForTesting(const QString &program);   // empty: the usual one

} // namespace forms
