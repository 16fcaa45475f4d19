// The version record every deliverable carries.
#include "VersionRecordWriter.h"
#include "com/VersionRecord.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace com;

namespace {

TEST(VersionRecords, TheRecordHasTheStandardLayout)
{
    const VersionRecord record = deliverableVersionRecord("prjSketch", "exe");
    const QByteArray bytes = versionResourceBytes(record);
    // The root block: its length, 52 bytes of fixed information, binary, key "VS_VERSION_INFO".
    EXPECT_EQ(quint8(bytes[0]) | quint8(bytes[1]) << 8, bytes.size());
    EXPECT_EQ(bytes.mid(2, 4).toHex(), "34000000");
    EXPECT_EQ(bytes.mid(6, 32), QByteArray::fromRawData(reinterpret_cast<const char *>(u"VS_VERSION_INFO"), 32));
    // Fixed information: signature, structure version, file and product version 1.0.0.0, a program.
    EXPECT_EQ(bytes.mid(40, 24).toHex(), "bd04effe0000010000000100000000000000010000000000");
    EXPECT_EQ(bytes.mid(40 + 36, 4).toHex(), "01000000");
    const QByteArray table = QByteArray::fromRawData(reinterpret_cast<const char *>(u"080404B0"), 18);
    EXPECT_TRUE(bytes.contains(table));
    EXPECT_TRUE(bytes.endsWith(QByteArray("\x04\x08\xB0\x04", 4))) << "the translation: 0x0804, code page 1200";

    const std::optional<VersionRecord> read = readVersionResource(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, record);
    const std::optional<VersionRecord> library = readVersionResource(versionResourceBytes(deliverableVersionRecord("FlipPicture", "ocx")));
    ASSERT_TRUE(library);
    EXPECT_TRUE(library->isLibrary);
    EXPECT_EQ(library->string("OriginalFilename"), "FlipPicture.ocx");
    EXPECT_EQ(library->string("OLESelfRegister"), "");
}

} // namespace
