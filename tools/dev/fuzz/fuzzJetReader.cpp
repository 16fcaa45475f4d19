// libFuzzer target: the Jet reader over any bytes, in process: the header, the catalogue, every
// table's definition and usage map, every row and every column's value. Any bytes end in values
// or in the reader's errors (damaged, not a database, a named feature it does not read); every
// text is whole UTF-16 units, and no value is larger than the file could hold.
#include "FuzzSetup.h"
#include "core/RuntimeError.h"
#include "data/JetReader.h"

#include <QUtf8StringView>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace {

class MemoryPages : public forms::JetPages {
public:
    MemoryPages(const std::uint8_t *data, std::size_t size) : mData(data), mSize(size) {}
    std::uint64_t size() const override { return mSize; }
    const std::uint8_t *read(std::uint64_t offset, std::size_t length, std::uint8_t *) override
    {
        fuzz::check(offset <= mSize && length <= mSize - offset, "a read outside the file", {});
        return mData + offset;
    }

private:
    const std::uint8_t *mData;
    std::size_t mSize;
};

// Touches every byte of every value, so that the sanitizers see a value reaching past its bytes.
class CheckingSink : public forms::JetValueSink {
public:
    explicit CheckingSink(std::size_t fileSize) : mFileSize(fileSize) {}
    void null() override {}
    void integer(std::int64_t value) override { mSum += std::uint64_t(value); }
    void real(double value) override { mSum += std::uint64_t(value == value); }
    void text(const void *units, std::size_t count) override { touch(units, count * 2); }
    void utf8Text(const char *bytes, std::size_t count) override
    {
        touch(bytes, count);
        fuzz::check(QUtf8StringView(bytes, qsizetype(count)).isValidUtf8(), "a text that is not UTF-8", {});
    }
    void blob(const std::uint8_t *bytes, std::size_t count) override { touch(bytes, count); }
    std::uint64_t sum() const { return mSum; }

private:
    void touch(const void *bytes, std::size_t count)
    {
        fuzz::check(count <= mFileSize, "a value larger than the file", {});
        const auto *at = static_cast<const std::uint8_t *>(bytes);
        for (std::size_t i = 0; i < count; ++i)
            mSum += at[i];
    }

    std::size_t mFileSize;
    std::uint64_t mSum = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The reader reads the pages where they lie: a copy of its own, of exactly the input's size, so
    // that a read past the end is seen.
    std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[size ? size : 1]);
    if (size)
        std::memcpy(copy.get(), data, size);
    CheckingSink sink(size);
    try {
        auto database = std::make_shared<forms::JetDatabase>(std::make_unique<MemoryPages>(copy.get(), size),
                                                             QStringLiteral("fuzz.mdb"));
        for (const QString &name : database->tables()) {
            try {
                const auto table = database->table(name);
                forms::JetScan scan(database, table);
                // The row map a pass leaves, and what each row's values sum to.
                forms::JetRowMap map;
                std::vector<std::uint64_t> sums;
                while (scan.next()) {
                    const std::uint64_t before = sink.sum();
                    for (std::size_t c = 0; c < table->columns.size(); ++c) {
                        scan.value(c, sink);
                        double number = 0;
                        scan.number(c, number);
                    }
                    while (map.rowsBefore.size() <= scan.pageOrdinal())
                        map.rowsBefore.push_back(std::uint32_t(sums.size()));
                    sums.push_back(sink.sum() - before);
                }
                while (map.rowsBefore.size() <= table->dataPages.size())
                    map.rowsBefore.push_back(std::uint32_t(sums.size()));
                // Moving by the map to every other row finds the rows the pass found.
                forms::JetScan seeking(database, table);
                for (std::size_t row = size % 2; row < sums.size(); row += 2) {
                    fuzz::check(seeking.seek(row, map) && seeking.row() == row, "a row of the map not found", {});
                    const std::uint64_t before = sink.sum();
                    for (std::size_t c = 0; c < table->columns.size(); ++c)
                        seeking.value(c, sink);
                    fuzz::check(sink.sum() - before == sums[row], "a row found by the map unlike the pass's", {});
                }
                fuzz::check(!seeking.seek(sums.size(), map), "a row past the map's last", {});
            } catch (const forms::RuntimeError &error) {
                fuzz::check(error.number() == 3049 || error.number() == 3051, "a table's reading ends in another error",
                            error.message());
            }
        }
    } catch (const forms::RuntimeError &error) {
        fuzz::check(error.number() == 3049 || error.number() == 3343 || error.number() == 3051,
                    "the file's reading ends in another error", error.message());
    }
    // The values' bytes were read: nothing here may be optimised away.
    return sink.sum() == 0xfeedfacecafebeefull ? -1 : 0;
}
