/*
 * Checks how resources are read out of library files, from the bytes of a resource block up to
 * whole files on disk. Writers build version records, type libraries and resource blocks in
 * memory, and the readers must give the same values back or report that there are none. Damaged
 * input is made from good input by cutting it or changing bytes in it. Readings that could block
 * run in a thread of their own with a time limit.
 */
#include "ComTestLibrary.h"
#include "ResourceFileWriter.h"
#include "TypeLibraryWriter.h"
#include "VersionRecordWriter.h"
#include "com/ElfSections.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <future>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

using namespace com;

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(Resources, ResourcesReadBackByTypeAndNameWithTheirBytes)
{
    // The lengths 3, 7 and 1 leave gaps up to the next multiple of four, so the reader must skip
    // the padding and still return the true length: the first entry comes back as thr.
    const std::vector<Resource> resources = {
        {"TYPELIB", 1, 0x0804, QByteArray("three", 3)},
        {kBitmapResource, 30000, 0x0804, QByteArray(7, 'b')},
        {"_IID_SOMETHING", "Named", 0, QByteArray()},
        {kVersionResource, 1, 0x0804, QByteArray(1, '\0')},
    };
    const QByteArray bytes = resourceFileBytes(resources);
    EXPECT_EQ(bytes.size() % 4, 0);
    // The empty first entry of the layout.
    EXPECT_EQ(bytes.left(12).toHex(), "0000000020000000ffff0000");
    const std::optional<std::vector<Resource>> read = readResourceFile(bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, resources);
    ASSERT_NE(findResource(*read, "typelib", 1), nullptr) << "text ids match regardless of case";
    EXPECT_EQ(findResource(*read, "TYPELIB", 1)->data, "thr");
    EXPECT_EQ(findResource(*read, "_iid_something", "NAMED")->data, QByteArray());
    EXPECT_EQ(findResource(*read, kBitmapResource, 30001), nullptr);
    EXPECT_EQ(findResource(*read, "2", 30000), nullptr) << "a text never matches a number";
}

TEST(Resources, AProgramsOwnFileCarriesItsResources)
{
    // The tests' program embeds this source file as a resource.
    std::vector<Resource> resources;
    ASSERT_EQ(readEmbeddedResources(QCoreApplication::applicationFilePath(), &resources), S_OK);
    const Resource *source = findResource(resources, "FIXTURE", 1);
    ASSERT_NE(source, nullptr);
    // The embedded copy must equal the file in the source tree, so an edit to this file needs a
    // rebuilt program before the test passes.
    EXPECT_EQ(source->data, fileBytes(QStringLiteral(FORMS_TESTS_SOURCE_DIR "/com/ResourcesTest.cpp")));
    EXPECT_NE(findResource(resources, kVersionResource, 1), nullptr);
}

TEST(Resources, FilesWithoutReadableResourcesGiveResultCodes)
{
    QTemporaryDir dir;
    std::vector<Resource> resources;
    EXPECT_EQ(readEmbeddedResources(dir.filePath("missing.ocx"), &resources), CO_E_DLLNOTFOUND);
    EXPECT_EQ(readEmbeddedResources(dir.path(), &resources), CO_E_DLLNOTFOUND);
    EXPECT_EQ(readEmbeddedResources(QCoreApplication::applicationFilePath(), nullptr), E_POINTER);

    // A program cut short anywhere, or with its section headers pointing past its end, reads as
    // having no resources; the reader never reads outside the file.
    const QByteArray program = fileBytes(QCoreApplication::applicationFilePath());
    // Shows that the whole program has the section, so the refusals of its damaged copies come
    // from the damage.
    ASSERT_TRUE(elfSectionOf(program, kResourceSection));
    // A 64-bit ELF header is 64 bytes long, so 63 cuts inside it and 64 leaves the header with
    // nothing behind it.
    for (qsizetype length : {qsizetype(0), qsizetype(3), qsizetype(16), qsizetype(63), qsizetype(64),
                             program.size() / 2, program.size() - 64, program.size() - 1})
        EXPECT_EQ(elfSectionOf(program.left(length), kResourceSection), std::nullopt) << length;
    QByteArray farTable = program;
    // Offset 0x28 holds the place of the section header table. The new value is
    // 0x7FFFFFFFFFFFFFF0, so adding even one 64-byte entry to it overflows a signed 64-bit number.
    farTable.replace(0x28, 8, QByteArray("\xF0\xFF\xFF\xFF\xFF\xFF\xFF\x7F", 8));
    EXPECT_EQ(elfSectionOf(farTable, kResourceSection), std::nullopt);
    QByteArray bigEntries = program;
    // Offset 0x3A holds the size of one section header, 64 in a normal 64-bit file and 65535 here.
    bigEntries.replace(0x3A, 2, QByteArray("\xFF\xFF", 2));
    EXPECT_EQ(elfSectionOf(bigEntries, kResourceSection), std::nullopt);
    EXPECT_EQ(elfSectionOf(program, ".no_such_section"), std::nullopt);
    QByteArray bigEndian = program;
    // Byte 5 of the header gives the byte order, and 2 means most significant byte first.
    bigEndian[5] = 2;
    EXPECT_EQ(elfSectionOf(bigEndian, kResourceSection), std::nullopt);

    QFile notElf(dir.filePath("text.ocx"));
    ASSERT_TRUE(notElf.open(QIODevice::WriteOnly));
    notElf.write("just text");
    notElf.close();
    EXPECT_EQ(readEmbeddedResources(notElf.fileName(), &resources), E_FAIL);
}

// Only a regular file of a library's size is read: a device never ends, a pipe may never be
// written, a huge file would be read whole into memory.
TEST(Resources, OnlyRegularFilesOfALibrarysSizeAreRead)
{
    QTemporaryDir dir;
    const QString pipe = dir.filePath("pipe.ocx");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString huge = dir.filePath("huge.ocx");
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(kLargestLibraryFile + 1));  // sparse: no disk used
    }
    for (const QString &path : {QStringLiteral("/dev/zero"), QStringLiteral("/dev/urandom"), pipe, huge}) {
        // The thread is detached and owns a share of the promise and a copy of the path, so a
        // reading that never ends fails the test after 20 seconds without using variables that are
        // gone.
        auto answer = std::make_shared<std::promise<HRESULT>>();
        std::future<HRESULT> result = answer->get_future();
        std::thread([answer, path] {
            std::vector<Resource> resources;
            answer->set_value(readEmbeddedResources(path, &resources));
        }).detach();
        ASSERT_EQ(result.wait_for(std::chrono::seconds(20)), std::future_status::ready) << "still reading " << path.toStdString();
        EXPECT_EQ(result.get(), CO_E_DLLNOTFOUND) << path.toStdString();
    }
    // A file of a library's size is read (this one holds no resources).
    {
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.resize(1 << 20));
    }
    std::vector<Resource> resources;
    // E_FAIL in place of CO_E_DLLNOTFOUND shows that the size no longer keeps the file from being
    // read.
    EXPECT_EQ(readEmbeddedResources(huge, &resources), E_FAIL);
}

TEST(Resources, EveryCutOfAResourceReadsSafely)
{
    const QByteArray version = versionResourceBytes(deliverableVersionRecord("FlipPicture", "ocx"));
    const QByteArray typeLib = typeLibraryBytes(typeLibraryOf(comTestLibrary()));
    const QByteArray packed = resourceFileBytes({{kVersionResource, 1, 0x0804, version}, {"TYPELIB", 1, 0, typeLib}});
    for (qsizetype length = 0; length < version.size(); ++length)
        EXPECT_EQ(readVersionResource(version.left(length)), std::nullopt) << length;
    for (qsizetype length = 0; length < typeLib.size(); ++length)
        EXPECT_EQ(readTypeLibrary(typeLib.left(length)), std::nullopt) << length;
    for (qsizetype length = 0; length < packed.size(); ++length) {
        const auto read = readResourceFile(packed.left(length));
        // A cut right after the first resource can read as a valid list of one, so only the full
        // list of two is ruled out.
        EXPECT_TRUE(!read || read->size() < 2) << length;
    }
    // Stray bytes change what the readers see, never where they read.
    for (qsizetype at = 0; at < version.size(); ++at) {
        QByteArray changed = version;
        // The exclusive or with 0xA5 changes the byte whatever its value, for example 00 to A5.
        // The result is not compared, since a changed byte can still leave a valid record.
        changed[at] = char(changed[at] ^ 0xA5);
        (void)readVersionResource(changed);
    }
    for (qsizetype at = 0; at < typeLib.size(); ++at) {
        QByteArray changed = typeLib;
        changed[at] = char(changed[at] ^ 0xA5);
        (void)readTypeLibrary(changed);
    }
}

} // namespace
