#pragma once

#include "JetWriter.h"

#include <cstdint>

// Random tables for holding a Jet reader to another one: every column type of the format, NULLs,
// text of every length a column takes (Chinese, other scripts in Jet 4, commas, quotes and line
// ends), memo and OLE values in the row, alone on a page and over a chain of pages, deleted rows,
// rows moved to other pages, deleted columns, and tables of one page, of several and of none.
// The same seed and format give the same tables on every machine.
namespace jet {

std::vector<Table> randomTables(Format format, std::uint32_t seed);

// The file of those tables (code page 936 in Jet 3).
QByteArray randomDatabase(Format format, std::uint32_t seed);

} // namespace jet
