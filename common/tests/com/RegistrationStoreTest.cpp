/*
 * Exercises the registry store, a JSON file that maps program names and class identifiers to the
 * library that serves them. The fixture's tests point a store at registry.json in a temporary
 * folder, change it with add and remove, and read it back through classOfProgId, findClass and
 * value. Some first put damaged content, a pipe or a folder at that path, and one lets many
 * processes change it at once. The last test goes through the registration functions and the
 * user's store instead. Libraries made from the small numbers used here differ in each identifier,
 * so they can share one store.
 */
#include "ComTestLibrary.h"
#include "com/Interfaces.h"
#include "com/RegistrationStore.h"
#include "com/Server.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QFileInfo>
#include <QTemporaryDir>
#include <dlfcn.h>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <memory>

using namespace com;

namespace {

// The framework builds a new fixture for each test, so each one starts with an empty folder and no
// store file, and the folder is deleted with the fixture.
class Store : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder.isValid()); }

    QString path() const { return folder.filePath(QStringLiteral("registry.json")); }

    // The file is closed when the function returns, so a store opened afterwards sees the whole
    // content. A failed assertion here leaves only this function; the calling test runs on.
    void write(const QByteArray &bytes)
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A file that cannot be opened gives the same empty array as an empty one.
    QByteArray stored() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir folder;
};

TEST_F(Store, ARegisteredProgIdResolvesToItsApartmentClassUntilItIsUnregistered)
{
    RegistrationStore store(path());
    const ControlLibrary library = comTestLibrary(1);
    const ControlLibrary other = comTestLibrary(2);
    ASSERT_EQ(store.add(library, "/libraries/Test.ocx"), S_OK);
    ASSERT_EQ(store.add(other, "/libraries/Other.ocx"), S_OK);

    CLSID classId;
    ASSERT_EQ(store.classOfProgId("TestControls.Control1", &classId), S_OK);
    EXPECT_EQ(classId, library.classId);
    EXPECT_EQ(store.classOfProgId("testcontrols.CONTROL1", &classId), S_OK) << "names match regardless of case";
    RegisteredClass found;
    ASSERT_EQ(store.findClass(classId, &found), S_OK);
    EXPECT_EQ(found.serverPath, "/libraries/Test.ocx");
    EXPECT_EQ(found.threadingModel, "Apartment");
    EXPECT_EQ(found.progId, "TestControls.Control1");
    EXPECT_TRUE(found.isControl);
    EXPECT_EQ(found.miscStatus, 131473u);
    EXPECT_EQ(found.toolboxBitmap, "/libraries/Test.ocx, 30000");
    EXPECT_EQ(found.typeLibrary, library.typeLibrary);
    EXPECT_EQ(found.version, "1.0");
    const QString typeLib = "TypeLib\\" + guidToText(library.typeLibrary) + "\\1.0";
    EXPECT_EQ(store.value(typeLib), "TestControls");
    EXPECT_EQ(store.value(typeLib + "\\FLAGS"), "2");
    EXPECT_EQ(store.value(typeLib + "\\0\\elf"), "/libraries/Test.ocx");
    EXPECT_EQ(store.value("Interface\\" + guidToText(library.defaultInterface)), "_Control1");

    ASSERT_EQ(store.remove(library), S_OK);
    // A name and a class that are gone give different codes, and a removed key reads as no value,
    // which is distinct from an empty text.
    EXPECT_EQ(store.classOfProgId("TestControls.Control1", &classId), CO_E_CLASSSTRING);
    EXPECT_EQ(store.findClass(library.classId, &found), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(store.value(typeLib), std::nullopt);
    // The other library keeps every key.
    ASSERT_EQ(store.classOfProgId("TestControls.Control2", &classId), S_OK);
    EXPECT_EQ(store.findClass(classId, &found), S_OK);
    EXPECT_EQ(found.serverPath, "/libraries/Other.ocx");
}

// A host registers its library at every start: an unchanged registration leaves the file as it is
// (the same file, not a new one put in its place); a changed one is written.
TEST_F(Store, AnUnchangedRegistrationLeavesTheFileAsItIs)
{
    RegistrationStore store(path());
    const ControlLibrary library = comTestLibrary(1);
    ASSERT_EQ(store.add(library, "/libraries/Test.ocx"), S_OK);
    struct stat first {};
    ASSERT_EQ(stat(QFile::encodeName(path()).constData(), &first), 0);
    const QByteArray bytes = stored();
    ASSERT_EQ(store.add(library, "/libraries/Test.ocx"), S_OK);
    struct stat again {};
    ASSERT_EQ(stat(QFile::encodeName(path()).constData(), &again), 0);
    // Writing a new file and renaming it over the old one would keep the bytes but change the
    // inode number, so comparing the content alone would miss it.
    EXPECT_EQ(again.st_ino, first.st_ino) << "the unchanged registration was written anew";
    EXPECT_EQ(stored(), bytes);

    ASSERT_EQ(store.add(library, "/libraries/Moved.ocx"), S_OK);
    RegisteredClass found;
    ASSERT_EQ(store.findClass(library.classId, &found), S_OK);
    EXPECT_EQ(found.serverPath, "/libraries/Moved.ocx");
}

TEST_F(Store, NamesThatAreNoProgIdsOrClassesResolveToNothing)
{
    RegistrationStore store(path());
    ASSERT_EQ(store.add(comTestLibrary(1), "/libraries/Test.ocx"), S_OK);
    CLSID classId;
    // The last two names spell paths of keys inside the store. A program name with a backslash
    // must not be followed as a path, or a class key could pass for a program name.
    for (const QString &name : {QString(), QStringLiteral("TestControls.Nothing"),
                                QStringLiteral("CLSID\\") + guidToText(comTestLibrary(1).classId),
                                QStringLiteral("TestControls.Control1\\CLSID")})
        EXPECT_EQ(store.classOfProgId(name, &classId), CO_E_CLASSSTRING) << qPrintable(name);
    RegisteredClass found;
    EXPECT_EQ(store.findClass(comTestLibrary(2).classId, &found), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(store.classOfProgId("TestControls.Control1", nullptr), E_POINTER);
}

TEST_F(Store, ACorruptedStoreIsReportedAndNeverOverwritten)
{
    // The contents fail at different depths: no JSON, JSON cut off, a list for the root, another
    // version, a list for the keys, a number for a value, a text for a key's values, and bytes
    // with a NUL, which need an explicit length.
    const QByteArray cases[] = {
        "not a registry at all",
        "{\"format\": \"coursework component registry\", \"version\": 1, \"keys\": {\"CLSID\\\\{",
        "[1, 2, 3]",
        "{\"format\": \"coursework component registry\", \"version\": 2, \"keys\": {}}",
        "{\"format\": \"coursework component registry\", \"version\": 1, \"keys\": []}",
        "{\"format\": \"coursework component registry\", \"version\": 1, \"keys\": {\"A\": {\"\": 5}}}",
        "{\"format\": \"coursework component registry\", \"version\": 1, \"keys\": {\"A\": \"text\"}}",
        QByteArray("\xFF\xFE\x00{", 4),
    };
    for (const QByteArray &bytes : cases) {
        write(bytes);
        RegistrationStore store(path());
        const ControlLibrary library = comTestLibrary(1);
        EXPECT_EQ(store.add(library, "/libraries/Test.ocx"), REGDB_E_READREGDB) << bytes.constData();
        EXPECT_EQ(store.remove(library), REGDB_E_READREGDB);
        CLSID classId;
        EXPECT_EQ(store.classOfProgId(library.progId, &classId), REGDB_E_READREGDB);
        RegisteredClass found;
        EXPECT_EQ(store.findClass(library.classId, &found), REGDB_E_READREGDB);
        // Compared after both changes and both look-ups, so a store that replaced damaged content
        // with an empty registry would be caught.
        EXPECT_EQ(stored(), bytes);
    }
}

// A pipe would hold every look-up, and the store's lock, until someone writes to it.
TEST_F(Store, AStoreThatIsNoFileIsReportedWithoutWaiting)
{
    const ControlLibrary library = comTestLibrary(1);
    const auto makePipe = [&] { return ::mkfifo(QFile::encodeName(path()).constData(), 0600) == 0; };
    const auto makeFolder = [&] { return QDir().mkdir(path()); };
    const std::pair<const char *, std::function<bool()>> cases[] = {
        {"pipe", makePipe}, {"folder", makeFolder}};
    for (const auto &[name, make] : cases) {
        ASSERT_TRUE(make()) << name;
        // The calls run in a thread of their own so that one blocked on the pipe fails the test
        // instead of hanging it.
        auto lookUp = std::async(std::launch::async, [&] {
            RegistrationStore store(path());
            CLSID classId;
            return std::pair(store.classOfProgId(library.progId, &classId), store.add(library, "/libraries/Test.ocx"));
        });
        // After ten seconds the test has failed but must still free the thread, since get would
        // wait for it without end. Opening the pipe for writing lets a blocked reader through, and
        // closing it at once gives that reader the end of the file. This repeats because the
        // second call may block again after the first.
        if (lookUp.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << name << ": the store is waited for";
            // Let each waiting reader go.
            while (lookUp.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
                ::close(::open(QFile::encodeName(path()).constData(), O_WRONLY | O_NONBLOCK));
        }
        EXPECT_EQ(lookUp.get(), std::pair(REGDB_E_READREGDB, REGDB_E_READREGDB)) << name;
        // The path has to be free for the next case. A pipe is deleted as a file, and the rmdir
        // that follows then finds nothing; a folder is left for rmdir.
        EXPECT_TRUE(QFileInfo(path()).isDir() || QFile::remove(path())) << name;
        QDir().rmdir(path());
    }
}

TEST_F(Store, AStoreInAFolderThatCannotBeMadeRefusesTheChange)
{
    // The parent of the store's path is a plain file, so no folder can be made there. The code is
    // the one for writing, unlike the read error that damaged content gives.
    write("a file where the store's folder would be");
    RegistrationStore store(path() + QStringLiteral("/registry.json"));
    EXPECT_EQ(store.add(comTestLibrary(1), "/libraries/Test.ocx"), REGDB_E_WRITEREGDB);
}

TEST_F(Store, FiftyProcessesRegisteringAtOnceLoseNoChange)
{
    constexpr int kWorkers = 50;
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int index = 0; index < kWorkers; ++index) {
        auto worker = std::make_unique<QProcess>();
        worker->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // start does not wait for the process to end, so the workers overlap and compete for the
        // one store file. Waiting inside this loop would run them one after another and test
        // nothing about concurrent changes.
        worker->start(QStringLiteral(REGISTRATION_WORKER), {path(), QString::number(index), QStringLiteral("3")});
        workers.push_back(std::move(worker));
    }
    for (auto &worker : workers) {
        ASSERT_TRUE(worker->waitForFinished(120000));
        EXPECT_EQ(worker->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(worker->exitCode(), 0);
    }

    // Every even class is registered completely, every odd one not at all.
    RegistrationStore store(path());
    for (int index = 0; index < kWorkers; ++index) {
        const ControlLibrary library = comTestLibrary(std::uint32_t(index));
        CLSID classId;
        RegisteredClass found;
        if (index % 2 == 0) {
            ASSERT_EQ(store.classOfProgId(library.progId, &classId), S_OK) << index;
            ASSERT_EQ(store.findClass(classId, &found), S_OK) << index;
            EXPECT_EQ(found.serverPath, QStringLiteral("/libraries/worker%1.ocx").arg(index));
            EXPECT_EQ(found.threadingModel, "Apartment");
        } else {
            EXPECT_EQ(store.classOfProgId(library.progId, &classId), CO_E_CLASSSTRING) << index;
            EXPECT_EQ(store.findClass(library.classId, &found), REGDB_E_CLASSNOTREG) << index;
        }
    }
    // No half-written file is left behind; the lock file stays for the next change.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("registry.json"), QStringLiteral("registry.json.lock")}));
}

// Registering through the runtime's functions, as a library's exports do, and through a loaded
// library's exports: the user's store names the file that holds the library, until it unregisters.
TEST(Registration, TheExportsRegisterTheFileThatHoldsTheLibraryInTheUsersStore)
{
    // RTLD_LOCAL keeps the module's symbols out of the program's global scope, so the exports are
    // reached through dlsym on this handle, and RTLD_NOW makes an unresolved function fail here
    // rather than at its first call.
    void *module = dlopen(FORMS_TEST_CONTROLS, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    auto *exportedRegister = reinterpret_cast<DllRegisterServerFunction>(dlsym(module, "DllRegisterServer"));
    auto *exportedUnregister = reinterpret_cast<DllUnregisterServerFunction>(dlsym(module, "DllUnregisterServer"));
    ASSERT_TRUE(exportedRegister && exportedUnregister);
    // A library's description lives as long as the library: the runtime finds its file by its address.
    static const ControlLibrary library = comTestLibrary(7);
    struct EntryPoint {
        const char *name;
        ControlLibrary library;
        std::function<HRESULT()> registerServer, unregisterServer;
        QString file;
    } const entryPoints[] = {
        {"the runtime's functions", library, [] { return registerServer(library); }, [] { return unregisterServer(library); },
         QCoreApplication::applicationFilePath()},
        {"a library's exports", comTestLibrary(kExportedTestLibrary), exportedRegister, exportedUnregister,
         QFileInfo(QStringLiteral(FORMS_TEST_CONTROLS)).absoluteFilePath()},
    };
    for (const EntryPoint &entry : entryPoints) {
        SCOPED_TRACE(entry.name);
        ASSERT_EQ(entry.registerServer(), S_OK);
        // The tests' own configuration folder stands in for the user's.
        RegistrationStore store;
        EXPECT_TRUE(store.path().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
        CLSID classId;
        ASSERT_EQ(store.classOfProgId(entry.library.progId, &classId), S_OK);
        EXPECT_EQ(classId, entry.library.classId);
        RegisteredClass found;
        ASSERT_EQ(store.findClass(entry.library.classId, &found), S_OK);
        // No caller passes a path: the runtime's functions get just the description and the
        // exports get nothing. The first entry must name the test program, the second the loaded
        // module.
        EXPECT_EQ(found.serverPath, entry.file);
        EXPECT_EQ(found.threadingModel, "Apartment");
        EXPECT_TRUE(found.isControl);
        EXPECT_EQ(found.typeLibrary, entry.library.typeLibrary);
        EXPECT_EQ(found.toolboxBitmap, entry.file + ", 30000");
        // The store object was made before this call and still sees its effect, so look-ups must
        // follow the file's present content rather than a copy taken at construction.
        ASSERT_EQ(entry.unregisterServer(), S_OK);
        EXPECT_EQ(store.classOfProgId(entry.library.progId, &classId), CO_E_CLASSSTRING);
        EXPECT_EQ(store.findClass(entry.library.classId, &found), REGDB_E_CLASSNOTREG);
    }
    // The module stays loaded, as hosts keep a library.
}

} // namespace
