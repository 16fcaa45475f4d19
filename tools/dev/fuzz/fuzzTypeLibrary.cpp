// libFuzzer target: the type library reader. Any bytes give nothing or a type library that the
// writer writes back to bytes that read as the same library.
#include "FuzzSetup.h"
#include "TypeLibraryWriter.h"

#include "com/TypeLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<com::TypeLibrary> read = com::readTypeLibrary(bytes);
    if (!read)
        return 0;
    const std::optional<com::TypeLibrary> again = com::readTypeLibrary(com::typeLibraryBytes(*read));
    fuzz::check(again && *again == *read, "a type library reads back as written", read->name);
    return 0;
}
