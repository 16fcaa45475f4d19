#pragma once

#include <QByteArray>
#include <QString>
#include <set>
#include <variant>
#include <vector>

// Writes a Jet database file: Jet 3 (the format of Access 97: 2 KB pages, text in the file's code
// page) or Jet 4 (Access 2000: 4 KB pages, text in UCS-2, compressed where a column asks for it).
// It writes a header page, the catalogue table MSysObjects and the user tables, their rows on data
// pages, long values on long-value pages, and their page usage maps. No library on these machines
// writes such files; this one writes what the project needs: its sample database and the files of
// its tests, benchmarks and fuzzing seeds.
namespace jet {

enum class Format { Jet3, Jet4 };

enum class Type : unsigned char {
    Boolean = 0x01,
    Byte = 0x02,
    Integer = 0x03,
    Long = 0x04,
    Currency = 0x05,
    Single = 0x06,
    Double = 0x07,
    DateTime = 0x08,
    Binary = 0x09,
    Text = 0x0a,
    Ole = 0x0b,
    Memo = 0x0c,
    ReplicationId = 0x0f,   // 16 bytes, given as a QByteArray
    Numeric = 0x10,         // Jet 4 only: given as its unscaled whole number (1234 at scale 2 is 12.34)
};

struct Column {
    QString name;
    Type type;
    int size = 0;            // text: its longest value in bytes of the code page (Jet 3) or in characters (Jet 4)
    bool compressed = false; // Jet 4 text and memo: stored compressed where that is shorter
    int precision = 18;      // numeric
    int scale = 0;           // numeric
    bool deleted = false;    // a column dropped from the table: its place stays in every row, unnamed
};

// Where a memo or OLE value goes: in the row itself, alone on a long-value page, or over a chain
// of long-value pages.
enum class Placement { InRow, OnePage, PageChain };

struct LongValue {
    std::variant<QString, QByteArray> value;
    Placement placement;
};

// A value: NULL, a whole number, a number (currency, dates as days since 1899-12-30 too), text,
// bytes, or a memo or OLE value placed off the row. A plain text or bytes value of a memo or OLE
// column stays in the row.
using Value = std::variant<std::monostate, long long, double, QString, QByteArray, LongValue>;

struct Table {
    QString name;
    std::vector<Column> columns;
    std::vector<std::vector<Value>> rows;
    std::set<std::size_t> deletedRows = {}; // written, and marked deleted on their page
    std::set<std::size_t> movedRows = {};   // kept on an overflow page that their own slot points to
};

// The whole file. Raises std::runtime_error for what the format cannot hold (a row longer than
// a page takes, text the code page cannot represent, a numeric column in Jet 3). The first form
// is the Jet 3 file that the sample database and the existing tests are made of.
QByteArray writeDatabase(const std::vector<Table> &tables, int codePage = 936, int sortOrder = 2052);
QByteArray writeDatabase(const std::vector<Table> &tables, Format format, int codePage = 936, int sortOrder = 2052);

// A date and time as the days since 1899-12-30 that the format stores.
double days(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

} // namespace jet
