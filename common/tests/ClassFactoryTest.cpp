/*
 * Checks control hosting through raw interface tables: identifiers in text and bytes, the class
 * factory that makes controls, and the placing of a control on a form. The factory tests watch one
 * set of counts, in which a live factory or control adds an object and LockServer adds a lock;
 * unloading is allowed only with both at zero. References are released by hand, so each one
 * obtained has to be given back before the final counts can come out right.
 */
#include "ComTestLibrary.h"
#include "com/Hosting.h"
#include "com/Interfaces.h"
#include "com/RegistrationStore.h"
#include "com/Server.h"
#include "forms/Form.h"

#include <QPointer>
#include <cstddef>
#include <gtest/gtest.h>
#include <thread>

using namespace com;

namespace {

// The tables have the component model's layout: one pointer a member, the base members first.
static_assert(sizeof(IUnknownVtbl) == 3 * sizeof(void *));
// The first three places belong to IUnknown's members, so a derived table's own members begin at
// index 3.
static_assert(offsetof(IClassFactoryVtbl, CreateInstance) == 3 * sizeof(void *));
static_assert(offsetof(IClassFactoryVtbl, LockServer) == 4 * sizeof(void *));
static_assert(offsetof(IDispatchVtbl, GetTypeInfoCount) == 3 * sizeof(void *));
// Index 6 follows from three IUnknown members and the three IDispatch members that stand before
// Invoke.
static_assert(offsetof(IDispatchVtbl, Invoke) == 6 * sizeof(void *));
// An interface is a single pointer to its table, so callers can reach the table from the object's
// address alone.
static_assert(sizeof(IUnknown) == sizeof(void *));

TEST(Identifiers, TheTextFormReadsAndWritesTheSixteenBytes)
{
    const GUID guid = *guidFromText("{298D85C8-5090-4C77-A7D6-AC61B844BCAC}");
    EXPECT_EQ(guid.data1, 0x298D85C8u);
    EXPECT_EQ(guid.data2, 0x5090);
    EXPECT_EQ(guid.data3, 0x4C77);
    // The first three fields are stored with their low byte first, so 298D85C8 becomes C8858D29
    // and 5090 becomes 9050, while the last eight bytes keep the order of the text.
    EXPECT_EQ(guidBytes(guid).toHex().toUpper(), "C8858D299050774CA7D6AC61B844BCAC");
    EXPECT_EQ(guidToText(guid), "{298D85C8-5090-4C77-A7D6-AC61B844BCAC}");
    // Lower case is accepted in reading; writing gives upper case.
    EXPECT_EQ(guidFromText("{298d85c8-5090-4c77-a7d6-ac61b844bcac}"), guid);
    EXPECT_EQ(guidFromBytes(guidBytes(guid)), guid);
    EXPECT_EQ(guidToText(IID_IDispatch), "{00020400-0000-0000-C000-000000000046}");

    // These are near misses: braces missing or of the wrong kind, a digit too few or too many, a
    // dash out of place, a letter beyond F, and a sign that a general number parser might let
    // through.
    for (const char *bad : {"298D85C8-5090-4C77-A7D6-AC61B844BCAC", "{298D85C8-5090-4C77-A7D6-AC61B844BCA}",
                            "{298D85C8-5090-4C77-A7D6-AC61B844BCACD}", "{298D85C85090-4C77-A7D6-AC61B844BCAC-}",
                            "{298D85C8-5090-4C77-A7D6-AC61B844BCAG}", "(298D85C8-5090-4C77-A7D6-AC61B844BCAC)",
                            "{+98D85C8-5090-4C77-A7D6-AC61B844BCAC}", "",
                            // Digits of other scripts are no hexadecimal digits.
                            "{２98D85C8-5090-4C77-A7D6-AC61B844BCAC}",
                            "{٠٠٠٠٠٠٠٠-٠٠٠٠-٠٠٠٠-٠٠٠٠-٠٠٠٠٠٠٠٠٠٠٠٠}"})
        EXPECT_EQ(guidFromText(bad), std::nullopt) << bad;
    // One byte short of the sixteen.
    EXPECT_EQ(guidFromBytes(QByteArray(15, '\0')), std::nullopt);
}

class Factory : public ::testing::Test {
protected:
    // Hands the caller a reference that it must release. The check is an EXPECT because an ASSERT
    // cannot be used in a function that returns a value; on failure the result may be null.
    IClassFactory *factory()
    {
        void *object = nullptr;
        EXPECT_EQ(getClassObject(library, counts, &library.classId, &IID_IClassFactory, &object), S_OK);
        return static_cast<IClassFactory *>(object);
    }

    const ControlLibrary library = comTestLibrary(3);
    // The fixture is built anew for each test, so the counts start afresh.
    ServerCounts counts;
};

TEST_F(Factory, ALibraryCanBeUnloadedOnlyWithoutLiveObjectsAndLocks)
{
    EXPECT_EQ(canUnloadNow(counts), S_OK);
    IClassFactory *classFactory = factory();
    ASSERT_NE(classFactory, nullptr);
    EXPECT_EQ(counts.objects, 1) << "a factory calls into the library";
    EXPECT_EQ(canUnloadNow(counts), S_FALSE);

    void *object = nullptr;
    ASSERT_EQ(classFactory->lpVtbl->CreateInstance(classFactory, nullptr, &IID_IFormsControl, &object), S_OK);
    auto *control = static_cast<IFormsControl *>(object);
    EXPECT_EQ(counts.objects, 2);
    EXPECT_EQ(classFactory->lpVtbl->LockServer(classFactory, 1), S_OK);
    EXPECT_EQ(classFactory->lpVtbl->LockServer(classFactory, 1), S_OK);
    EXPECT_EQ(counts.locks, 2);
    // Release returns the references left, so 0 means that the factory is gone. The object count
    // falls from 2 to 1 for the control, while both locks stay.
    EXPECT_EQ(classFactory->lpVtbl->Release(classFactory), 0u);
    EXPECT_EQ(counts.objects, 1);

    void *widget = nullptr;
    ASSERT_EQ(control->lpVtbl->GetWidget(control, &widget), S_OK);
    // A QPointer turns null when its widget is destroyed, so the widget's end can be seen without
    // touching freed memory.
    QPointer<QWidget> shown = static_cast<QWidget *>(widget);
    ASSERT_TRUE(shown);
    // Another interface of the same object holds it as well.
    void *dispatch = nullptr;
    ASSERT_EQ(control->lpVtbl->QueryInterface(control, &library.defaultInterface, &dispatch), S_OK);
    // QueryInterface added a second reference to the same object, so this release leaves one and
    // the widget lives on.
    EXPECT_EQ(control->lpVtbl->Release(control), 1u);
    EXPECT_TRUE(shown);
    EXPECT_EQ(canUnloadNow(counts), S_FALSE);
    auto *automation = static_cast<IDispatch *>(dispatch);
    EXPECT_EQ(automation->lpVtbl->Release(automation), 0u);
    EXPECT_FALSE(shown) << "the last release destroys the control";
    EXPECT_EQ(counts.objects, 0);
    EXPECT_EQ(canUnloadNow(counts), S_FALSE) << "still locked";

    // Locks are counted for the library, not for a factory, so a new factory can take back those
    // made through the released one.
    IClassFactory *again = factory();
    EXPECT_EQ(again->lpVtbl->LockServer(again, 0), S_OK);
    EXPECT_EQ(again->lpVtbl->LockServer(again, 0), S_OK);
    // The refused call must leave the count at 0, not take it below.
    EXPECT_EQ(again->lpVtbl->LockServer(again, 0), E_UNEXPECTED) << "an unlock without its lock";
    EXPECT_EQ(counts.locks, 0);
    again->lpVtbl->Release(again);
    EXPECT_EQ(canUnloadNow(counts), S_OK);
}

TEST_F(Factory, WrongRequestsGetResultCodesAndNoObject)
{
    // Starting from a pointer that is not null shows that a failed call itself clears the result.
    void *object = reinterpret_cast<void *>(0x1);
    const CLSID otherClass = comTestLibrary(4).classId;
    EXPECT_EQ(getClassObject(library, counts, &otherClass, &IID_IClassFactory, &object), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(getClassObject(library, counts, &library.classId, &IID_IDispatch, &object), E_NOINTERFACE);
    EXPECT_EQ(getClassObject(library, counts, nullptr, &IID_IClassFactory, &object), E_INVALIDARG);
    EXPECT_EQ(getClassObject(library, counts, &library.classId, &IID_IClassFactory, nullptr), E_POINTER);
    EXPECT_EQ(counts.objects, 0);

    IClassFactory *classFactory = factory();
    // This outer object has no table, so any call through it would crash; the request must be
    // refused before it is used.
    IUnknown outer{};
    EXPECT_EQ(classFactory->lpVtbl->CreateInstance(classFactory, &outer, &IID_IUnknown, &object), CLASS_E_NOAGGREGATION);
    // A control is not a class factory. Whatever is made while finding that out must be gone
    // again, as the object count below confirms.
    EXPECT_EQ(classFactory->lpVtbl->CreateInstance(classFactory, nullptr, &IID_IClassFactory, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(classFactory->lpVtbl->CreateInstance(classFactory, nullptr, nullptr, &object), E_INVALIDARG);
    EXPECT_EQ(classFactory->lpVtbl->CreateInstance(classFactory, nullptr, &IID_IUnknown, nullptr), E_POINTER);
    EXPECT_EQ(classFactory->lpVtbl->QueryInterface(classFactory, &IID_IDispatch, &object), E_NOINTERFACE);
    EXPECT_EQ(counts.objects, 1) << "no instance was made";

    ASSERT_EQ(classFactory->lpVtbl->CreateInstance(classFactory, nullptr, &IID_IDispatch, &object), S_OK);
    auto *dispatch = static_cast<IDispatch *>(object);
    // The 9 here and the 0 in id below are values the calls must overwrite, so a call that wrote
    // nothing would be noticed.
    UINT count = 9;
    EXPECT_EQ(dispatch->lpVtbl->GetTypeInfoCount(dispatch, &count), S_OK);
    EXPECT_EQ(count, 0u);
    OLECHAR name[] = u"Picture";
    OLECHAR *names[] = {name};
    DISPID id = 0;
    EXPECT_EQ(dispatch->lpVtbl->GetIDsOfNames(dispatch, &IID_NULL, names, 1, 0, &id), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(id, -1);
    EXPECT_EQ(dispatch->lpVtbl->Invoke(dispatch, 1, &IID_NULL, 0, 1, nullptr, nullptr, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
    void *unknownFace = nullptr;
    // The default interface of a different library stands for an identifier this control does not
    // know.
    const IID unknownInterface = comTestLibrary(5).defaultInterface;
    EXPECT_EQ(dispatch->lpVtbl->QueryInterface(dispatch, &unknownInterface, &unknownFace), E_NOINTERFACE);
    EXPECT_EQ(dispatch->lpVtbl->QueryInterface(dispatch, nullptr, &unknownFace), E_INVALIDARG);
    dispatch->lpVtbl->Release(dispatch);
    classFactory->lpVtbl->Release(classFactory);
    EXPECT_EQ(canUnloadNow(counts), S_OK);
}

TEST_F(Factory, AnInstanceAskedForFromAnotherThreadIsRefused)
{
    IClassFactory *classFactory = factory();
    HRESULT result = S_OK;
    void *object = nullptr;
    // Joining at once makes it certain that result and object are written before they are read
    // below.
    std::thread([&] { result = classFactory->lpVtbl->CreateInstance(classFactory, nullptr, &IID_IUnknown, &object); })
        .join();
    EXPECT_EQ(result, RPC_E_WRONG_THREAD);
    EXPECT_EQ(object, nullptr);
    // Only the factory is counted, so the refused call left no half-made control behind.
    EXPECT_EQ(counts.objects, 1);
    classFactory->lpVtbl->Release(classFactory);
}

} // namespace

// A library whose exports claim success without giving an object is refused, never called
// through a null pointer.
TEST(Hosting, ALibraryThatClaimsSuccessAndGivesNoObjectIsRefused)
{
    RegistrationStore store;
    forms::Form form({{"frmHost", forms::formRow, 0, 0, 3000, 1500, "host"}, {}});
    // Counted before the attempts, so that a widget left on the form by a failed placing shows up
    // at the end.
    const qsizetype widgets = form.findChildren<QWidget *>().size();
    for (const std::uint32_t number : {1u, 2u}) {  // a null class object; a null instance
        const ControlLibrary library = comTestLibrary(number);
        ASSERT_EQ(store.add(library, FORMS_EMPTY_HANDED_LIBRARY), S_OK);
        // Not null at first, so the check below proves that the failed call cleared it.
        QWidget *placed = reinterpret_cast<QWidget *>(0x1);
        EXPECT_EQ(placeControl(&form, library.progId, 0, 0, &placed), E_UNEXPECTED) << number;
        EXPECT_EQ(placed, nullptr);
        // Each library is taken out of the store before the next turn registers its own.
        EXPECT_EQ(store.remove(library), S_OK);
    }
    EXPECT_EQ(form.findChildren<QWidget *>().size(), widgets) << "nothing was placed";
}
