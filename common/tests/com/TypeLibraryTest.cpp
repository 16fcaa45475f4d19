// A control library's type library.
#include "ComTestLibrary.h"
#include "TypeLibraryWriter.h"
#include "com/TypeLibrary.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace com;

namespace {

// The round trip shows that writer and reader agree. The literal FTLB and the byte 1 pin the start
// of the layout itself, so changing it on both sides at once still fails.
TEST(TypeLibraries, AControlLibrarysTypeLibraryReadsBackWhole)
{
    const ControlLibrary control = comTestLibrary();
    const TypeLibrary library = typeLibraryOf(control);
    const QByteArray bytes = typeLibraryBytes(library);
    EXPECT_TRUE(bytes.startsWith("FTLB\x01"));
    const std::optional<TypeLibrary> read = readTypeLibrary(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, library);
    EXPECT_EQ(readTypeLibrary(bytes + "x"), std::nullopt) << "nothing follows the last type";
}

} // namespace
