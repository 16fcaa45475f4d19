/*
 * Checks the built library file from outside. The resource tests read the bytes embedded in it and
 * compare them with freshly produced bytes and with values written out here. The registration and
 * placing tests go through its exports, then look at the registration store, the form and
 * canUnloadNow, which tells whether an instance is still held. The last two tests take hosts and
 * registrations that cannot work and expect a result code from them. The store is a file, so what
 * a test registers it also takes out again.
 */
#include "FlipPictureTesting.h"
#include "Identity.h"
#include "TypeLibraryWriter.h"
#include "VersionRecordWriter.h"
#include "com/Hosting.h"
#include "com/RegistrationStore.h"
#include "com/Resources.h"
#include "forms/hosting/Form.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QtEndian>
#include <gtest/gtest.h>
#include <thread>

using namespace com;

namespace {

GUID guid(const char *text) { return guidFromText(QString::fromLatin1(text)).value(); }

// Written out again rather than taken from flipPictureIdentity(), so that an identifier changed
// there makes these tests fail.
const GUID kTypeLibrary = guid("{D16D2505-82A6-493D-9B6D-F9798EAC9C9D}");
const CLSID kClass = guid("{298D85C8-5090-4C77-A7D6-AC61B844BCAC}");
const IID kDefaultInterface = guid("{009394EA-36BD-45CA-A898-E806913923B6}");
const IID kSourceInterface = guid("{F48A290D-FACC-4566-A71E-80145D7CF395}");

// A file that does not open gives an empty array and no failure of its own; the comparison with
// the embedded bytes has to show it.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// EXPECT, because ASSERT cannot be used in a function that returns a value. After a failed read
// the caller goes on with whatever was read, which is why the tests assert that a resource was
// found before they use it.
std::vector<Resource> libraryResources()
{
    std::vector<Resource> resources;
    EXPECT_EQ(readEmbeddedResources(FLIP_PICTURE_LIBRARY, &resources), S_OK);
    return resources;
}

TEST(FlipPictureLibrary, IsTheFileItsVersionRecordNames)
{
    EXPECT_EQ(QFileInfo(FLIP_PICTURE_LIBRARY).fileName(), "FlipPicture.ocx");
    const std::vector<Resource> resources = libraryResources();
    const Resource *version = findResource(resources, kVersionResource, 1);
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->language, 0x0804);
    // The embedding keeps the block as written, padding and all.
    EXPECT_EQ(version->data, versionResourceBytes(deliverableVersionRecord("FlipPicture", "ocx")));
    // The comparison above has the same writer on both sides of the matter, so it cannot show a
    // wrong value in the record itself. Read back, the block is held against literals.
    const std::optional<VersionRecord> record = readVersionResource(version->data);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->language, 0x0804);
    EXPECT_EQ(record->codePage, 1200);
    EXPECT_TRUE(record->isLibrary);
    EXPECT_EQ(record->fileVersion, (std::array<std::uint16_t, 4>{1, 0, 0, 0}));
    EXPECT_EQ(record->productVersion, (std::array<std::uint16_t, 4>{1, 0, 0, 0}));
    const std::vector<std::pair<QString, QString>> strings = {
        {"ProductName", "FlipPicture"}, {"InternalName", "FlipPicture"},         {"FileVersion", "1.00"},
        {"ProductVersion", "1.00"},     {"OriginalFilename", "FlipPicture.ocx"}, {"OLESelfRegister", ""},
    };
    // Compared as a sequence of pairs: a string that is missing, added or in another order fails
    // as well.
    EXPECT_EQ(record->strings, strings);
}

TEST(FlipPictureLibrary, TheIdentifierResourcesHoldTheLengthAndTheInterfaceIdentifiers)
{
    const std::vector<Resource> resources = libraryResources();
    // Both resources have one form: a four-byte length, then the 16 bytes of the identifier, 20
    // bytes together.
    for (const auto &[type, iid] : {std::pair{"_IID_USERCONTROL1", kDefaultInterface},
                                    std::pair{"_SRCIID_USERCONTROL1", kSourceInterface}}) {
        const Resource *resource = findResource(resources, type, 1);
        ASSERT_NE(resource, nullptr) << type;
        EXPECT_EQ(resource->data.size(), 20);
        // The length is little-endian and counts the identifier alone, without itself. The
        // explicit size of 4 is needed because the literal holds zero bytes, at which a plain C
        // string would end.
        EXPECT_EQ(resource->data.left(4), QByteArray("\x10\0\0\0", 4));
        EXPECT_EQ(guidFromBytes(resource->data.mid(4)), iid);
    }
    // The same bytes spelled out, independent of guidFromBytes. The first three fields are
    // little-endian, so 009394EA is stored as ea949300, 36BD as bd36 and 45CA as ca45; the last
    // eight bytes stand in the order they are written.
    EXPECT_EQ(findResource(resources, "_IID_USERCONTROL1", 1)->data.toHex(),
              "10000000ea949300bd36ca45a898e806913923b6");
}

TEST(FlipPictureLibrary, TheToolboxBitmapIsTheDrawnSixteenColourPicture)
{
    const std::vector<Resource> resources = libraryResources();
    const Resource *bitmap = findResource(resources, kBitmapResource, 30000);
    ASSERT_NE(bitmap, nullptr);
    // A bitmap resource starts at the information header, so the 14 bytes of the file header in
    // front of it are skipped.
    EXPECT_EQ(bitmap->data, fileBytes(FLIP_PICTURE_SOURCE_DIR "/res/toolbox.bmp").mid(14));
    const char *header = bitmap->data.constData();
    // The offsets are those of the bitmap information header: its own size at 0, the width at 4,
    // the height at 8, the bits a pixel at 14 and the colours used at 32.
    EXPECT_EQ(qFromLittleEndian<std::uint32_t>(header), 40u);
    EXPECT_EQ(qFromLittleEndian<std::int32_t>(header + 4), 16);
    EXPECT_EQ(qFromLittleEndian<std::int32_t>(header + 8), 15);
    EXPECT_EQ(qFromLittleEndian<std::uint16_t>(header + 14), 4) << "bits a pixel";
    EXPECT_EQ(qFromLittleEndian<std::uint32_t>(header + 32), 16u) << "colours";
    // Header, palette of 16 four-byte entries, then 15 rows. A row of 16 pixels at 4 bits takes 8
    // bytes, already a multiple of four, so it has no padding: 40 + 64 + 120 = 224.
    EXPECT_EQ(bitmap->data.size(), 40 + 16 * 4 + 8 * 15);
}

TEST(FlipPictureLibrary, TheTypeLibraryHoldsTheLibraryTheClassAndItsTwoInterfaces)
{
    const std::vector<Resource> resources = libraryResources();
    const Resource *resource = findResource(resources, "TYPELIB", 1);
    ASSERT_NE(resource, nullptr);
    // This ties the embedded bytes to the identity in use; the literals below then check the
    // identity and the writer, which this comparison alone would let change together.
    EXPECT_EQ(resource->data, typeLibraryBytes(typeLibraryOf(flipPictureIdentity())));
    const std::optional<TypeLibrary> library = readTypeLibrary(resource->data);
    ASSERT_TRUE(library);
    EXPECT_EQ(library->name, "FlipPicture");
    EXPECT_EQ(library->helpString, "FlipPicture");
    EXPECT_EQ(library->guid, kTypeLibrary);
    EXPECT_EQ(library->majorVersion, 1);
    EXPECT_EQ(library->minorVersion, 0);
    EXPECT_EQ(library->locale, 0u);
    EXPECT_EQ(library->flags, LIBFLAG_FCONTROL);
    ASSERT_EQ(library->imports.size(), 1u);
    EXPECT_EQ(library->imports[0].guid, guid("{00020430-0000-0000-C000-000000000046}"));
    EXPECT_EQ(library->imports[0].file, "stdole2.tlb");

    ASSERT_EQ(library->types.size(), 3u);
    const TypeReference dispatch{0, 0, guid("{00020400-0000-0000-C000-000000000046}"), "IDispatch"};
    const TypeDescription &dual = library->types[0];
    EXPECT_EQ(dual.name, "_UserControl1");
    EXPECT_EQ(dual.kind, TKIND_INTERFACE);
    EXPECT_EQ(dual.guid, kDefaultInterface);
    EXPECT_EQ(dual.flags, TYPEFLAG_FDUAL | TYPEFLAG_FHIDDEN | TYPEFLAG_FNONEXTENSIBLE | TYPEFLAG_FOLEAUTOMATION);
    EXPECT_EQ(dual.implemented, (std::vector<ImplementedType>{{0, dispatch}}));
    const TypeDescription &events = library->types[1];
    EXPECT_EQ(events.name, "__UserControl1");
    EXPECT_EQ(events.kind, TKIND_DISPATCH);
    EXPECT_EQ(events.guid, kSourceInterface);
    EXPECT_EQ(events.flags, TYPEFLAG_FHIDDEN | TYPEFLAG_FNONEXTENSIBLE);
    EXPECT_EQ(events.implemented, (std::vector<ImplementedType>{{0, dispatch}}));
    const TypeDescription &control = library->types[2];
    EXPECT_EQ(control.name, "UserControl1");
    EXPECT_EQ(control.kind, TKIND_COCLASS);
    EXPECT_EQ(control.guid, kClass);
    // Only this bit is checked, while the flags of the two interfaces above are compared whole.
    EXPECT_TRUE(control.flags & TYPEFLAG_FCONTROL);
    ASSERT_EQ(control.implemented.size(), 2u);
    // The indexes are positions in library->types: 0 is the dual interface _UserControl1, 1 the
    // event interface __UserControl1. Each is the default of its direction, the second one marked
    // as a source.
    EXPECT_EQ(control.implemented[0].flags, IMPLTYPEFLAG_FDEFAULT);
    EXPECT_EQ(control.implemented[0].type.index, 0);
    EXPECT_EQ(control.implemented[1].flags, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE);
    EXPECT_EQ(control.implemented[1].type.index, 1);
}

TEST(FlipPictureRegistration, RegisteredTheProgIdResolvesToTheApartmentClassUnregisteredItDoesNot)
{
    FlipPictureExports exports;
    RegistrationStore store;
    CLSID classId;
    // The identifier must be unknown at the start, else the success below would not show that
    // registerServer did the work.
    ASSERT_EQ(store.classOfProgId(kProgId, &classId), CO_E_CLASSSTRING);

    ASSERT_EQ(exports.registerServer(), S_OK);
    ASSERT_EQ(store.classOfProgId(kProgId, &classId), S_OK);
    EXPECT_EQ(classId, kClass);
    RegisteredClass found;
    ASSERT_EQ(store.findClass(classId, &found), S_OK);
    EXPECT_EQ(found.threadingModel, "Apartment");
    EXPECT_EQ(found.serverPath, QFileInfo(FLIP_PICTURE_LIBRARY).absoluteFilePath());
    EXPECT_TRUE(found.isControl);
    // The decimal form of the identity's miscStatus: 0x20191 is 131072 + 401 = 131473.
    EXPECT_EQ(found.miscStatus, 131473u);
    EXPECT_EQ(found.typeLibrary, kTypeLibrary);
    EXPECT_EQ(found.toolboxBitmap, found.serverPath + ", 30000");

    ASSERT_EQ(exports.unregisterServer(), S_OK);
    EXPECT_EQ(store.classOfProgId(kProgId, &classId), CO_E_CLASSSTRING);
    EXPECT_EQ(store.findClass(kClass, &found), REGDB_E_CLASSNOTREG);
}

TEST_F(RegisteredFlipPicture, AHostPlacesTheControlByItsProgIdAndReleasesItWithTheForm)
{
    // On the heap, because the test deletes the form itself to see what becomes of the placed
    // control.
    auto *form = new forms::Form({{"frmHost", forms::formRow, 0, 0, 3000, 1500, "host"}, {}});
    QWidget *placed = nullptr;
    ASSERT_EQ(placeControl(form, kProgId, 300, 150, &placed), S_OK);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->parentWidget(), form->clientArea());
    // A pixel is 15 twips: 300 / 15 = 20 and 150 / 15 = 10 for the place, 750 / 15 = 50 and 645 /
    // 15 = 43 for the size.
    EXPECT_EQ(placed->geometry(), QRect(20, 10, 50, 43)) << "750 x 645 twips at 300, 150";
    EXPECT_EQ(exports.canUnloadNow(), S_FALSE);
    // Taken before the delete: a QPointer turns null when its widget is destroyed, whereas placed
    // would be left dangling.
    const QPointer<QWidget> alive = placed;
    delete form;
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(exports.canUnloadNow(), S_OK) << "the form released the instance";
}

// What the class factory answers any wrong request is the runtime's (the factory tests of
// common/tests/com); here the host's side.
TEST_F(RegisteredFlipPicture, WrongPlacingRequestsGetResultCodesAndPlaceNothing)
{
    forms::Form form({{"frmHost", forms::formRow, 0, 0, 3000, 1500, "host"}, {}});
    // Counted before the requests, so that a widget left behind by a refused one shows in the
    // comparison at the end.
    const qsizetype widgets = form.findChildren<QWidget *>().size();
    HRESULT elsewhere = S_OK;
    // The form belongs to the test's thread, so a call from another one must be refused. The join
    // comes before the result is read, so the two threads do not race for it.
    std::thread([&] { elsewhere = placeControl(&form, kProgId, 0, 0); }).join();
    EXPECT_EQ(elsewhere, RPC_E_WRONG_THREAD);
    EXPECT_EQ(placeControl(&form, "FlipPicture.UserControl2", 0, 0), CO_E_CLASSSTRING);
    EXPECT_EQ(placeControl(nullptr, kProgId, 0, 0), E_POINTER);
    EXPECT_EQ(form.findChildren<QWidget *>().size(), widgets) << "nothing was placed";
    EXPECT_EQ(exports.canUnloadNow(), S_OK);
}

TEST(FlipPictureHosting, AHostWithoutWidgetsIsRefusedAnInstanceNotAborted)
{
    // The first run has no application object at all, the second a QCoreApplication, which cannot
    // carry widgets.
    for (const QStringList &arguments : {QStringList{FLIP_PICTURE_LIBRARY}, QStringList{FLIP_PICTURE_LIBRARY, "--core"}}) {
        QProcess host;
        host.start(CONSOLE_HOST, arguments);
        ASSERT_TRUE(host.waitForFinished(30000));
        EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
        // The console host returns 2 to 4 when it does not get as far as a class factory, so 0
        // shows that the printed code is the answer of CreateInstance.
        EXPECT_EQ(host.exitCode(), 0);
        EXPECT_EQ(host.readAllStandardOutput().trimmed(), "800401F0") << "not initialised";
    }
}

// The store can name a library file that is gone or that is no library, or not read at all.
TEST(FlipPictureHosting, ABrokenRegistrationGivesTheHostAResultCode)
{
    forms::Form form({{"frmHost", forms::formRow, 0, 0, 3000, 1500, "host"}, {}});
    const qsizetype widgets = form.findChildren<QWidget *>().size();
    RegistrationStore store;
    // Filled by hand and added to the store directly: registerServer would record the library's
    // real path, and this test needs paths of its own.
    ControlLibrary registration;
    registration.classId = kClass;
    registration.progId = kProgId;
    registration.className = "UserControl1";
    registration.typeLibrary = kTypeLibrary;
    registration.defaultInterface = kDefaultInterface;
    registration.sourceInterface = kSourceInterface;

    ASSERT_EQ(store.add(registration, "/no/such/folder/FlipPicture.ocx"), S_OK);
    EXPECT_EQ(placeControl(&form, kProgId, 0, 0), CO_E_DLLNOTFOUND);
    ASSERT_EQ(store.add(registration, FLIP_PICTURE_SOURCE_DIR "/res/toolbox.bmp"), S_OK);
    EXPECT_EQ(placeControl(&form, kProgId, 0, 0), CO_E_ERRORINDLL);
    // A bare file name is found beside the host but would be loaded from the system's library
    // folders: another file than the one looked at.
    const QString here = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QFileInfo(FLIP_PICTURE_LIBRARY).path()));
    ASSERT_EQ(store.add(registration, QFileInfo(FLIP_PICTURE_LIBRARY).fileName()), S_OK);
    EXPECT_EQ(placeControl(&form, kProgId, 0, 0), CO_E_DLLNOTFOUND);
    QDir::setCurrent(here);
    ASSERT_EQ(store.remove(registration), S_OK);

    {
        // The inner block closes the file, so the text is on disk before the store is read again.
        // The text breaks off inside a key and so is no complete JSON.
        QFile file(store.path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\"format\": \"coursework component registry\", \"ver");
    }
    EXPECT_EQ(placeControl(&form, kProgId, 0, 0), REGDB_E_READREGDB);
    FlipPictureExports exports;
    EXPECT_EQ(exports.registerServer(), REGDB_E_READREGDB) << "a store that does not read is left alone";
    // The unreadable store is removed, or it would fail the tests that register after this one.
    QFile::remove(store.path());
    EXPECT_EQ(form.findChildren<QWidget *>().size(), widgets);
}

} // namespace
