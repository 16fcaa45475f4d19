// libFuzzer target: the Jet reader program's parsing of a database file, on files that pass the
// provider's own checks first (a Jet 3 or Jet 4 header and a whole number of pages, as the provider
// hands the reader nothing else). Any such bytes end in a reading or in one of the reader's exit
// codes; every message is well formed and every row has a field for each column.
#include "data/JetProtocol.h"
#include "data/jetReader/JetFileReading.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace forms::jetProtocol;

namespace {

class CheckingSink : public forms::jetReader::MessageSink {
public:
    void message(char tag, std::string_view payload) override
    {
        switch (tag) {
        case CatalogTag:
            if (mInTable)
                fail("a table name after a table's rows began");
            break;
        case TableTag:
            mInTable = true;
            mColumns = 0;
            break;
        case ColumnTag:
            if (!mInTable || payload.find('\0') == std::string_view::npos)
                fail("a column outside a table, or without its type");
            ++mColumns;
            break;
        case RowTag:
            checkRow(payload);
            break;
        case DoneTag:
            break;
        default:
            fail("an unknown message");
        }
    }

private:
    [[noreturn]] static void fail(const char *what)
    {
        std::fprintf(stderr, "malformed reading: %s\n", what);
        std::abort();
    }

    void checkRow(std::string_view row) const
    {
        std::size_t at = 0;
        unsigned fields = 0;
        while (at < row.size()) {
            if (row.size() - at < 5)
                fail("a field cut short");
            std::uint32_t length;
            std::memcpy(&length, row.data() + at + 1, 4);
            const char kind = row[at];
            if ((kind == IntegerKind || kind == RealKind) && length != 8)
                fail("a number that is not 8 bytes");
            if (kind < NullKind || kind > DecimalKind)
                fail("a field of no kind");
            at += 5;
            if (row.size() - at < length)
                fail("a field longer than its row");
            at += length;
            ++fields;
        }
        if (fields != mColumns)
            fail("a row without a field for each column");
    }

    bool mInTable = false;
    unsigned mColumns = 0;
};

// What the provider checks before it starts the reader.
bool passesProviderChecks(const std::uint8_t *data, std::size_t size)
{
    static const char signature[] = "\x00\x01\x00\x00Standard Jet DB";
    if (size < 0x20 || std::memcmp(data, signature, sizeof signature) != 0)
        return false;
    const std::uint32_t version = data[0x14] | data[0x15] << 8 | data[0x16] << 16 | std::uint32_t(data[0x17]) << 24;
    if (version > 1)
        return false;
    const std::size_t page = version == 0 ? 2048 : 4096;
    return size >= 3 * page && size % page == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (!passesProviderChecks(data, size))
        return 0;
    // A private copy, as the reader maps the file privately.
    std::vector<std::uint8_t> file(data, data + size);
    CheckingSink catalogOnly;
    if (forms::jetReader::readJetFile(file.data(), file.size(), nullptr, catalogOnly, false) != 0)
        return 0;
    // Every table the catalog could name: the reader is asked for the tables the catalog gave.
    struct Names : forms::jetReader::MessageSink {
        std::vector<std::string> tables;
        void message(char tag, std::string_view payload) override
        {
            if (tag == CatalogTag)
                tables.emplace_back(payload);
        }
    } names;
    forms::jetReader::readJetFile(file.data(), file.size(), nullptr, names, false);
    for (const std::string &table : names.tables) {
        CheckingSink sink;
        forms::jetReader::readJetFile(file.data(), file.size(), table.c_str(), sink, false);
    }
    return 0;
}
