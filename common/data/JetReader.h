#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace forms {

// The reader of Jet 3 (2 KB pages) and Jet 4 (4 KB pages) database files, inside the program.
// Every offset and length it takes from the file is checked against its page and the file before
// use, every chain of pages is followed at most once per page, and what it allocates is bounded
// by a small multiple of the file's size, so any bytes at all end in rows or in the damaged-file
// error (3049), never in a crash, a hang or unbounded memory. It reads what a table scan needs:
// the header, the catalogue, table definitions, page usage maps, data pages and long values; it
// never writes the file. What readings of an unchanged file learn for the next ones (see
// JetDatabase::open) is bounded apart: a few files, JetDatabase::knowledgeBudget bytes in all.

// Where a file's pages come from: the file itself, one page read at a time, or bytes in memory.
class JetPages {
public:
    virtual ~JetPages() = default;
    virtual std::uint64_t size() const = 0;
    // The `length` bytes at `offset`, which lie inside the file; `buffer` has room for them and
    // may be where they are put. Null when they cannot be read (a file cut short since it was opened).
    virtual const std::uint8_t *read(std::uint64_t offset, std::size_t length, std::uint8_t *buffer) = 0;
    // Whether the file is still in the state it was opened in (pages of bytes in memory: never asked).
    virtual bool unchanged() const { return false; }
};

// A column of a table as its definition has it.
struct JetColumnDefinition {
    QString name;
    std::uint8_t type = 0;
    std::uint16_t number = 0;        // its bit in a row's null mask; deleted columns keep theirs
    std::uint16_t variableIndex = 0; // its place among a row's variable columns
    std::uint16_t fixedOffset = 0;   // where it starts among a row's fixed columns
    std::uint16_t length = 0;
    bool fixed = false;
    bool compressed = false;         // Jet 4 text that may be stored compressed
    std::uint8_t precision = 0;
    std::uint8_t scale = 0;

    // The SQLite type that keeps the column's kind: INTEGER, REAL, CURRENCY, DATETIME, TEXT, ...
    const char *declaredType() const;
};

struct JetTableDefinition {
    QString name;
    std::uint32_t page = 0;
    std::vector<JetColumnDefinition> columns;   // in the table's order
    bool hasVariableColumns = false;
    std::vector<std::uint32_t> dataPages;       // the pages its usage map names, in order
};

// What a value is handed to: the provider hands it to SQLite, the fuzz target checks it.
class JetValueSink {
public:
    virtual ~JetValueSink() = default;
    virtual void null() = 0;
    virtual void integer(std::int64_t value) = 0;
    virtual void real(double value) = 0;
    virtual void text(const void *units, std::size_t count) = 0;       // UTF-16, little-endian
    // Also dates and exact numbers; a 0 byte follows the text (bytes[count] == 0).
    virtual void utf8Text(const char *bytes, std::size_t count) = 0;
    virtual void blob(const std::uint8_t *bytes, std::size_t count) = 0;
};

// What a whole pass over a table learned, kept for the next readings of the same unchanged file.
struct JetRowMap {
    std::vector<std::uint32_t> rowsBefore;   // by data page: the live rows of the pages before it; last, all of them
    std::size_t rows() const { return rowsBefore.empty() ? 0 : rowsBefore.back(); }
};

// A number column's values as JetScan::number() gives them, by live row in the order of a pass.
struct JetColumnCopy {
    std::vector<double> values;
    std::vector<std::uint8_t> kinds;   // JetScan::Number
};

struct JetKnowledge;

// What tells one state of a file from another: where it is (a file replaced under its name is
// another inode) and what a write changes (its size, and its modification and change times in
// nanoseconds).
struct JetFileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modified = 0;
    std::int64_t changed = 0;
    bool operator==(const JetFileIdentity &) const = default;
};

class JetDatabase {
public:
    // Reads the header and the catalogue; raises notADatabase, damaged, or cannotRead naming a
    // feature of the format that the reader does not read.
    JetDatabase(std::unique_ptr<JetPages> pages, const QString &source);
    // `known`: what earlier readings of the same unchanged file learned (the header and the
    // catalogue, definitions, passes over tables), and where this one leaves what it learns.
    JetDatabase(std::unique_ptr<JetPages> pages, const QString &source, std::shared_ptr<JetKnowledge> known);
    ~JetDatabase();
    JetDatabase(const JetDatabase &) = delete;
    JetDatabase &operator=(const JetDatabase &) = delete;

    // Opens a file for reading and checks it first: missing, locked by another program, not a
    // regular file, not a Jet file, cut short. What earlier readings learned of the file is used
    // only while its device, inode, size, and modification and change times (in nanoseconds) are
    // those it was learned in, and only of a file on a local file system whose change time is
    // older than its clock's tick could hide: a file changed a moment ago is read afresh.
    static std::shared_ptr<JetDatabase> open(const QString &path, const QString &source);

    // What an earlier pass over the table left for this unchanged file: its row map, and the copy
    // of a number column (of the same pass's rows). Null where none did.
    std::shared_ptr<const JetRowMap> rowMap(const JetTableDefinition &table) const;
    std::shared_ptr<const JetColumnCopy> columnCopy(const JetTableDefinition &table, std::size_t column) const;
    // Whether the passes of this reading record what they learn: from the second reading of an
    // unchanged file on, so that a file read once costs neither time nor memory for it.
    bool learns() const;
    // Whether what is learned of this reading's file may be kept for later readings (the rules of
    // open(): a local file system, not changed a moment ago); false for pages in memory.
    bool learnable() const { return mKnown != nullptr; }
    // The state of the file as it was opened (all zero for pages in memory), and whether the file
    // is still in it: the opened file unchanged, and the same file under its path.
    const JetFileIdentity &identity() const { return mIdentity; }
    bool unchanged(const QString &path) const;
    // The state of the file at `path` now; all zero when it cannot be read.
    static JetFileIdentity identityOf(const QString &path);
    // The most that the copies of all files together hold, in bytes; a copy beyond it is not kept.
    static constexpr std::size_t knowledgeBudget = 32u << 20;

    int version() const { return mVersion; }    // 3 or 4
    int codePage() const { return mCodePage; }
    int sortOrder() const { return mSortOrder; }
    const QString &source() const { return mSource; }
    // Every user table of the file.
    const QStringList &tables() const { return mTableNames; }
    // The definition of a user table (a name of tables()); raises damaged.
    std::shared_ptr<const JetTableDefinition> table(const QString &name);

    // Internal to the reader: the page reads and checks that every scan shares.
    struct Format;
    const Format &format() const { return *mFormat; }
    const std::uint8_t *page(std::uint32_t number, std::uint8_t *buffer) const;
    std::uint32_t pageCount() const { return mPageCount; }
    [[noreturn]] void damaged() const;

    // Internal to the reader: the `count` pages from `first` in one read, null where they cannot be read.
    const std::uint8_t *pages(std::uint32_t first, std::uint32_t count, std::uint8_t *buffer) const;
    // Internal to the reader: keeps what a whole pass over `table` recorded, while the file is unchanged.
    void learn(const JetTableDefinition &table, JetRowMap map, const std::vector<std::size_t> &columns,
               std::vector<JetColumnCopy> copies);

private:
    std::shared_ptr<JetTableDefinition> readDefinition(const QString &name, std::uint32_t page);
    void readCatalogue();
    void openDecoder();

    std::unique_ptr<JetPages> mPages;
    QString mSource;
    const Format *mFormat = nullptr;
    int mVersion = 0;
    int mCodePage = 0;
    int mSortOrder = 0;
    std::uint32_t mPageCount = 0;
    QStringList mTableNames;
    std::vector<std::uint32_t> mTablePages;
    std::vector<std::shared_ptr<JetTableDefinition>> mDefinitions;
    struct Decoder;
    std::unique_ptr<Decoder> mDecoder;
    std::shared_ptr<JetKnowledge> mKnown;
    JetFileIdentity mIdentity;
    friend class JetScan;
};

// One pass over a table's rows, page by page in the order of its usage map. A row's values are
// decoded from the page only when asked for.
class JetScan {
public:
    JetScan(std::shared_ptr<JetDatabase> database, std::shared_ptr<const JetTableDefinition> table);
    JetScan(JetDatabase &database, std::shared_ptr<const JetTableDefinition> table);
    ~JetScan();

    // Moves to the next live row; false after the last. A damaged file raises its error.
    bool next();
    // The current row's value of column `column` (an index of the table's columns).
    void value(std::size_t column, JetValueSink &sink);
    // The current row's value of a number column as the double SQLite would be handed: Unknown
    // for a column of another kind or an exact decimal that no double holds.
    enum class Number : std::uint8_t { Null, Known, Unknown };
    Number number(std::size_t column, double &value);
    // The current row's place among the table's live rows, from 0, and the place of its page
    // among the table's data pages (an index of dataPages).
    std::size_t row() const { return mRowOrdinal; }
    std::size_t pageOrdinal() const { return mPageAt ? mPageAt - 1 : 0; }

    // Records, over this pass, the numbers of these columns (see number()) and the row map, and
    // leaves them to the next readings of the unchanged file once the pass has reached its end;
    // only in a reading that learns, and before the first next().
    void record(const std::vector<std::size_t> &columns);
    // Moves to live row `row` (beyond the current one) by the row map an earlier pass of the
    // unchanged file left: the pages holding none of the rows asked for are not read. False past
    // the last row; a page whose rows are not those of the map raises damaged.
    bool seek(std::size_t row, const JetRowMap &map);

private:
    struct Field {
        const std::uint8_t *bytes = nullptr;
        std::size_t size = 0;
        bool present = false;
    };
    Field field(const JetColumnDefinition &column) const;
    const std::uint8_t *dataPage(std::size_t ordinal);
    bool openPage(std::size_t ordinal);
    bool openRow(std::uint16_t start, std::uint16_t end);
    void recordRow();
    const std::uint8_t *longValue(const std::uint8_t *header, std::size_t size, std::size_t &length);
    const std::uint8_t *lvalRow(std::uint32_t pointer, std::size_t &size);

    std::shared_ptr<JetDatabase> mKept;
    JetDatabase &mDatabase;
    std::shared_ptr<const JetTableDefinition> mTable;
    const JetDatabase::Format &mFormat;
    std::size_t mPageAt = 0;            // the next of the table's data pages
    // Data pages that follow each other in the file are read together, up to a run of them.
    std::vector<std::uint8_t> mRunBuffer;
    const std::uint8_t *mRun = nullptr;
    std::uint32_t mRunFirst = 0;
    std::uint32_t mRunCount = 0;
    const std::uint8_t *mPage = nullptr;
    unsigned mRows = 0;
    unsigned mRowAt = 0;
    std::size_t mLive = 0;              // the live rows met so far
    std::size_t mRowOrdinal = 0;
    std::size_t mPageLive = 0;          // seek: the live rows met so far on the current page
    // What this pass records.
    bool mRecording = false;
    std::vector<std::size_t> mRecordColumns;
    JetRowMap mRecordMap;
    std::vector<JetColumnCopy> mRecordCopies;
    // The current row.
    const std::uint8_t *mRow = nullptr;
    std::size_t mRowSize = 0;
    unsigned mRowColumns = 0;
    const std::uint8_t *mNullMask = nullptr;
    unsigned mVariableCount = 0;
    unsigned mJumps = 0;                // Jet 3: entries of the row's jump table
    std::size_t mVariableTable = 0;     // where the row's table of variable-column offsets ends
    std::size_t mVariableEnd = 0;       // where that table begins: no value reaches past it
    std::size_t variableOffset(unsigned index) const;
    // Long values: their pages, and a bound on all that this scan reads of them.
    std::vector<std::uint8_t> mLvalBuffer;
    std::vector<std::uint8_t> mLong;
    std::vector<std::uint32_t> mVisited;   // by page: the chain that last visited it
    std::uint32_t mChain = 0;
    std::uint64_t mLongBudget = 0;
    std::vector<char16_t> mUnits;
    std::vector<char> mUtf8;
};

} // namespace forms
