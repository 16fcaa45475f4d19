/*
 * Drives a class factory and the objects it makes through their raw function tables, as a host
 * would, and checks reference counts, result codes and whether the library may be unloaded.
 * Factory::SetUp lists two ways in, and each test repeats its steps on both. A test gets a
 * factory, asks it for instances, and gives back its references and locks before the round ends.
 * That balance matters because the exported library stays loaded: a reference left over would
 * still be counted when the next test in the process asks canUnloadNow().
 */
#include "ComTestLibrary.h"
#include "com/Hosting.h"
#include "com/Interfaces.h"
#include "com/RegistrationStore.h"
#include "com/Server.h"
#include "forms/hosting/Form.h"

#include <QPointer>
#include <cstddef>
#include <dlfcn.h>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

using namespace com;

namespace {

// The tables have the component model's layout: one pointer a member, the base members first.
static_assert(sizeof(IUnknownVtbl) == 3 * sizeof(void *));

// The three IUnknown members fill slots 0 to 2, so the first member of a derived table is slot 3,
// at byte 24 with 8-byte pointers.
static_assert(offsetof(IClassFactoryVtbl, CreateInstance) == 3 * sizeof(void *));

static_assert(offsetof(IClassFactoryVtbl, LockServer) == 4 * sizeof(void *));

static_assert(offsetof(IDispatchVtbl, GetTypeInfoCount) == 3 * sizeof(void *));

// GetTypeInfo and GetIDsOfNames take slots 4 and 5 between GetTypeInfoCount and Invoke.
static_assert(offsetof(IDispatchVtbl, Invoke) == 6 * sizeof(void *));

// An interface pointer leads to a single pointer, lpVtbl, with no other data that a caller could
// see.
static_assert(sizeof(IUnknown) == sizeof(void *));

// The two ways a library's class factory is reached: through the runtime's functions, which a
// library's exports pass their calls to, and through the exports of a library loaded as a host
// loads it. The runtime's own counts are seen only on the first way.
struct EntryPoint {
    const char *name;
    ControlLibrary library;
    std::function<HRESULT(const CLSID *, const IID *, void **)> getClassObject;
    std::function<HRESULT()> canUnloadNow;
    // Null for the exports; the tests then skip their checks on counts and rely on canUnloadNow()
    // alone.
    const ServerCounts *counts = nullptr;
};

class Factory : public ::testing::Test {
protected:
    void SetUp() override
    {
        // RTLD_LOCAL, as a host loads a control library.
        mModule = dlopen(FORMS_TEST_CONTROLS, RTLD_NOW | RTLD_LOCAL);
        // A fatal failure in SetUp keeps the test body from running, so the tests need not check
        // the module again.
        ASSERT_NE(mModule, nullptr) << dlerror();
        auto *exportedGetClassObject = reinterpret_cast<DllGetClassObjectFunction>(dlsym(mModule, "DllGetClassObject"));
        auto *exportedCanUnloadNow = reinterpret_cast<DllCanUnloadNowFunction>(dlsym(mModule, "DllCanUnloadNow"));
        ASSERT_TRUE(exportedGetClassObject && exportedCanUnloadNow);
        const ControlLibrary runtimeLibrary = comTestLibrary(3);
        // Each entry pairs its functions with the library they serve, since the tests take the
        // class and interface identifiers from entry.library. The first entry's functions reach
        // mCounts through the fixture, so they must not be called after it is gone.
        entryPoints = {
            {"the runtime's functions", runtimeLibrary,
             [this, runtimeLibrary](const CLSID *classId, const IID *iid, void **object) {
                 return getClassObject(runtimeLibrary, mCounts, classId, iid, object);
             },
             [this] { return canUnloadNow(mCounts); }, &mCounts},
            {"a library's exports", comTestLibrary(kExportedTestLibrary), exportedGetClassObject, exportedCanUnloadNow},
        };
    }
    // The module stays loaded, as hosts keep a library: its objects may outlive a test.

    static IClassFactory *factory(const EntryPoint &entry)
    {
        // Stays null if the request fails. ASSERT cannot be used in a function that returns a
        // value, so each caller checks the pointer itself. On success the caller owns one
        // reference and must release it.
        void *object = nullptr;
        EXPECT_EQ(entry.getClassObject(&entry.library.classId, &IID_IClassFactory, &object), S_OK);
        return static_cast<IClassFactory *>(object);
    }

    std::vector<EntryPoint> entryPoints;

private:
    void *mModule = nullptr;
    ServerCounts mCounts;
};

TEST_F(Factory, ALibraryCanBeUnloadedOnlyWithoutLiveObjectsAndLocks)
{
    for (const EntryPoint &entry : entryPoints) {
        SCOPED_TRACE(entry.name);
        // Checks the number of live objects, factories included, where the counts can be seen;
        // otherwise it does nothing.
        auto objects = [&entry](int expected) {
            if (entry.counts) {
                EXPECT_EQ(entry.counts->objects, expected);
            }
        };
        EXPECT_EQ(entry.canUnloadNow(), S_OK);
        IClassFactory *classFactory = factory(entry);
        ASSERT_NE(classFactory, nullptr);
        objects(1);  // a factory calls into the library
        EXPECT_EQ(entry.canUnloadNow(), S_FALSE);

        void *object = nullptr;
        ASSERT_EQ(classFactory->lpVtbl->CreateInstance(classFactory, nullptr, &IID_IFormsControl, &object), S_OK);
        auto *control = static_cast<IFormsControl *>(object);
        objects(2);
        // Two locks, so that the unlocking further down has to count them and not just clear a
        // flag.
        EXPECT_EQ(classFactory->lpVtbl->LockServer(classFactory, 1), S_OK);
        EXPECT_EQ(classFactory->lpVtbl->LockServer(classFactory, 1), S_OK);
        if (entry.counts) {
            EXPECT_EQ(entry.counts->locks, 2);
        }
        // Returns 0 despite the two locks: a lock keeps the library loaded but holds no reference
        // to the factory. The object count falls from 2 to 1, the control.
        EXPECT_EQ(classFactory->lpVtbl->Release(classFactory), 0u);
        objects(1);

        void *widget = nullptr;
        ASSERT_EQ(control->lpVtbl->GetWidget(control, &widget), S_OK);
        // QPointer turns null when the widget is destroyed, so the test can see the moment of
        // destruction without touching a dead object.
        QPointer<QWidget> shown = static_cast<QWidget *>(widget);
        ASSERT_TRUE(shown);
        // Another interface of the same object holds it as well.
        void *dispatch = nullptr;
        ASSERT_EQ(control->lpVtbl->QueryInterface(control, &entry.library.defaultInterface, &dispatch), S_OK);
        // The two interfaces share one reference count: creation made it 1, QueryInterface 2, and
        // this release leaves 1 for the dispatch pointer.
        EXPECT_EQ(control->lpVtbl->Release(control), 1u);
        EXPECT_TRUE(shown);
        EXPECT_EQ(entry.canUnloadNow(), S_FALSE);
        auto *automation = static_cast<IDispatch *>(dispatch);
        EXPECT_EQ(automation->lpVtbl->Release(automation), 0u);
        EXPECT_FALSE(shown) << "the last release destroys the control";
        objects(0);
        EXPECT_EQ(entry.canUnloadNow(), S_FALSE) << "still locked";

        // A factory asked for as IUnknown is the same factory.
        ASSERT_EQ(entry.getClassObject(&entry.library.classId, &IID_IUnknown, &object), S_OK);
        auto *unknown = static_cast<IUnknown *>(object);
        // Overwriting object loses nothing, as unknown still holds the first pointer. The query
        // raises the count to 2, so the release of unknown below returns 1.
        ASSERT_EQ(unknown->lpVtbl->QueryInterface(unknown, &IID_IClassFactory, &object), S_OK);
        IClassFactory *again = static_cast<IClassFactory *>(object);
        EXPECT_EQ(unknown->lpVtbl->Release(unknown), 1u);
        // The locks were taken through a factory that has since been released, so they belong to
        // the library as a whole. They go from 2 to 1 to 0, and the third unlock is refused and
        // leaves the count at 0.
        EXPECT_EQ(again->lpVtbl->LockServer(again, 0), S_OK);
        EXPECT_EQ(again->lpVtbl->LockServer(again, 0), S_OK);
        EXPECT_EQ(again->lpVtbl->LockServer(again, 0), E_UNEXPECTED) << "an unlock without its lock";
        if (entry.counts) {
            EXPECT_EQ(entry.counts->locks, 0);
        }
        EXPECT_EQ(again->lpVtbl->Release(again), 0u);
        EXPECT_EQ(entry.canUnloadNow(), S_OK);
    }
}

TEST_F(Factory, WrongRequestsGetResultCodesAndNoObject)
{
    for (const EntryPoint &entry : entryPoints) {
        SCOPED_TRACE(entry.name);
        const ControlLibrary &library = entry.library;
        // Starts as a non-null value, so the null check below passes only if the failed call
        // cleared it.
        void *object = reinterpret_cast<void *>(0x1);
        const CLSID otherClass = comTestLibrary(4).classId;
        EXPECT_EQ(entry.getClassObject(&otherClass, &IID_IClassFactory, &object), CLASS_E_CLASSNOTAVAILABLE);
        EXPECT_EQ(object, nullptr);
        // The factory does not answer for the interfaces of the control it makes; those have to be
        // asked for through CreateInstance.
        EXPECT_EQ(entry.getClassObject(&library.classId, &IID_IDispatch, &object), E_NOINTERFACE);
        EXPECT_EQ(entry.getClassObject(&library.classId, &library.defaultInterface, &object), E_NOINTERFACE);
        EXPECT_EQ(entry.getClassObject(nullptr, &IID_IClassFactory, &object), E_INVALIDARG);
        EXPECT_EQ(entry.getClassObject(&library.classId, &IID_IClassFactory, nullptr), E_POINTER);
        EXPECT_EQ(entry.canUnloadNow(), S_OK) << "nothing was made";

        IClassFactory *classFactory = factory(entry);
        ASSERT_NE(classFactory, nullptr);
        // Its table pointer is null, so the factory has to refuse before calling anything on the
        // outer object.
        IUnknown outer{};
        EXPECT_EQ(classFactory->lpVtbl->CreateInstance(classFactory, &outer, &IID_IUnknown, &object), CLASS_E_NOAGGREGATION);
        EXPECT_EQ(classFactory->lpVtbl->CreateInstance(classFactory, nullptr, &IID_IClassFactory, &object), E_NOINTERFACE);
        EXPECT_EQ(classFactory->lpVtbl->CreateInstance(classFactory, nullptr, &library.sourceInterface, &object),
                  E_NOINTERFACE);
        EXPECT_EQ(object, nullptr);
        EXPECT_EQ(classFactory->lpVtbl->CreateInstance(classFactory, nullptr, nullptr, &object), E_INVALIDARG);
        EXPECT_EQ(classFactory->lpVtbl->CreateInstance(classFactory, nullptr, &IID_IUnknown, nullptr), E_POINTER);
        EXPECT_EQ(classFactory->lpVtbl->QueryInterface(classFactory, &IID_IDispatch, &object), E_NOINTERFACE);
        if (entry.counts) {
            // The one object is the factory itself: the refused interfaces and arguments above
            // left no instance behind.
            EXPECT_EQ(entry.counts->objects, 1) << "no instance was made";
        }

        ASSERT_EQ(classFactory->lpVtbl->CreateInstance(classFactory, nullptr, &IID_IDispatch, &object), S_OK);
        auto *dispatch = static_cast<IDispatch *>(object);
        // Starts at 9 so that the 0 expected below must have been written by the call.
        UINT count = 9;
        EXPECT_EQ(dispatch->lpVtbl->GetTypeInfoCount(dispatch, &count), S_OK);
        EXPECT_EQ(count, 0u);
        OLECHAR name[] = u"Picture";
        OLECHAR *names[] = {name};
        DISPID id = 0;
        // The control's IDispatch is there but knows no such name, and a name it does not know
        // gets the identifier -1 in place of the initial 0.
        EXPECT_EQ(dispatch->lpVtbl->GetIDsOfNames(dispatch, &IID_NULL, names, 1, 0, &id), DISP_E_UNKNOWNNAME);
        EXPECT_EQ(id, -1);
        EXPECT_EQ(dispatch->lpVtbl->Invoke(dispatch, 1, &IID_NULL, 0, 1, nullptr, nullptr, nullptr, nullptr),
                  DISP_E_MEMBERNOTFOUND);
        void *unknownFace = nullptr;
        // The default interface of another test library, well formed but not one this object has.
        const IID unknownInterface = comTestLibrary(5).defaultInterface;
        EXPECT_EQ(dispatch->lpVtbl->QueryInterface(dispatch, &unknownInterface, &unknownFace), E_NOINTERFACE);
        EXPECT_EQ(dispatch->lpVtbl->QueryInterface(dispatch, nullptr, &unknownFace), E_INVALIDARG);
        dispatch->lpVtbl->Release(dispatch);
        classFactory->lpVtbl->Release(classFactory);
        EXPECT_EQ(entry.canUnloadNow(), S_OK);
    }
}

// The factory is obtained on the test's thread and only CreateInstance runs on another.
TEST_F(Factory, AnInstanceAskedForFromAnotherThreadIsRefused)
{
    for (const EntryPoint &entry : entryPoints) {
        SCOPED_TRACE(entry.name);
        IClassFactory *classFactory = factory(entry);
        ASSERT_NE(classFactory, nullptr);
        // Both start at values the checks below would reject, so a call that set neither would
        // fail the test.
        HRESULT result = S_OK;
        void *object = reinterpret_cast<void *>(0x1);
        // Joining at once makes it certain that the call has ended, and its writes are visible,
        // before result and object are read.
        std::thread([&] { result = classFactory->lpVtbl->CreateInstance(classFactory, nullptr, &IID_IUnknown, &object); })
            .join();
        EXPECT_EQ(result, RPC_E_WRONG_THREAD);
        EXPECT_EQ(object, nullptr);
        if (entry.counts) {
            // Only the factory is counted, so the refused call left no instance alive.
            EXPECT_EQ(entry.counts->objects, 1);
        }
        classFactory->lpVtbl->Release(classFactory);
        EXPECT_EQ(entry.canUnloadNow(), S_OK);
    }
}

} // namespace
