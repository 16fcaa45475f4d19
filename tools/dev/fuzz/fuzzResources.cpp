// libFuzzer target: the resource file reader. Any bytes give nothing or resources that the writer
// writes back to bytes that read as the same resources.
#include "FuzzSetup.h"
#include "ResourceFileWriter.h"

#include "com/Resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<std::vector<com::Resource>> read = com::readResourceFile(bytes);
    if (!read)
        return 0;
    qsizetype total = 0;
    for (const com::Resource &resource : *read)
        total += resource.data.size();
    fuzz::check(total <= bytes.size(), "resources are never larger than their file", QString::number(total));
    const std::optional<std::vector<com::Resource>> again = com::readResourceFile(com::resourceFileBytes(*read));
    fuzz::check(again && *again == *read, "resources read back as written", QString::number(read->size()));
    for (const com::Resource &resource : *read)
        fuzz::check(com::findResource(*read, resource.type, resource.name) != nullptr, "every resource is found by type and name",
                    resource.name.text);
    return 0;
}
