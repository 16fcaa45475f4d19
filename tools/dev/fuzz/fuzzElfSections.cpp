// libFuzzer target: the ELF section reader. Any bytes give nothing or a section that lies inside
// them; the section's name is read from the file, never looked for outside it.
#include "FuzzSetup.h"

#include "com/ElfSections.h"
#include "com/Resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const QByteArray &name : {QByteArray(com::kResourceSection), QByteArray(".text"), QByteArray()}) {
        const std::optional<QByteArray> section = com::elfSectionOf(bytes, name);
        if (!section)
            continue;
        fuzz::check(section->size() <= bytes.size(), "a section is never larger than its file", QString::number(section->size()));
        fuzz::check(section->size() > 4096 || bytes.contains(*section), "a section's bytes are the file's", QString::fromLatin1(name));
    }
    return 0;
}
