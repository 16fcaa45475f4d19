#pragma once

#include <QByteArray>
#include <QString>
#include <variant>
#include <vector>

// Writes a Jet 3 database file (the format of Access 97): 2 KB pages, a header page, the
// catalogue table MSysObjects and the user tables, their rows on data pages and their page usage
// maps. Text is stored in the file's code page. No library on these machines writes such files;
// this one writes what the project needs: its sample database and the files of its tests and
// benchmarks.
namespace jet {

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
};

struct Column {
    QString name;
    Type type;
    int size = 0;   // text: its longest value in bytes of the code page
};

// A value: NULL, a whole number, a number (currency, dates as days since 1899-12-30 too), text,
// or bytes.
using Value = std::variant<std::monostate, long long, double, QString, QByteArray>;

struct Table {
    QString name;
    std::vector<Column> columns;
    std::vector<std::vector<Value>> rows;
};

// The whole file. Raises std::runtime_error for what the format cannot hold (a row longer than
// 255 bytes, text the code page cannot represent).
QByteArray writeDatabase(const std::vector<Table> &tables, int codePage = 936, int sortOrder = 2052);

// A date and time as the days since 1899-12-30 that the format stores.
double days(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

} // namespace jet
