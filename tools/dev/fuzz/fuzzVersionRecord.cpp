// libFuzzer target: the version record reader. Any bytes give nothing or a record that the writer
// writes back to bytes that read as the same record.
#include "FuzzSetup.h"
#include "VersionRecordWriter.h"

#include "com/VersionRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<com::VersionRecord> read = com::readVersionResource(bytes);
    if (!read)
        return 0;
    const std::optional<com::VersionRecord> again = com::readVersionResource(com::versionResourceBytes(*read));
    fuzz::check(again && *again == *read, "a version record reads back as written", QString::number(read->strings.size()));
    return 0;
}
