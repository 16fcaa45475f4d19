#pragma once

// What the Jet reader program writes on its standard output, read by the Jet provider: messages of
// a tag byte, a 32-bit length in the machine's byte order and the payload. A reading lists the file's user tables
// (catalog), then the asked-for table's name, its columns ("TYPE\0name") and its rows, then ends.
// A row is one field a column: a kind byte, a 32-bit length, the bytes.
namespace forms::jetProtocol {

enum Tag : char { CatalogTag = 'L', TableTag = 'T', ColumnTag = 'C', RowTag = 'R', DoneTag = 'Z' };

// Integer and Real fields hold 8 bytes (a 64-bit integer, a double); Text holds UTF-8; Decimal
// holds the exact decimal text of a value that no double holds (Currency beyond 15 digits).
enum Kind : char { NullKind = 0, IntegerKind = 1, RealKind = 2, TextKind = 3, BlobKind = 4, DecimalKind = 5 };

// The reader's exit codes besides 0: not a Jet file, a damaged file, a reading over its budget.
enum Exit { NotJet = 2, Damaged = 3, OverBudget = 4, Usage = 64 };

} // namespace forms::jetProtocol
