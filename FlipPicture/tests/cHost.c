/* cHost LIBRARY: a host written in plain C, against the component model's binary conventions as
 * hosts know them and nothing of this project's headers, loads the control library and asks its
 * class factory what any host may ask. It prints each failed check and exits 1 if there was one.
 * It has no widget application, so it asks for no instance. */
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

/* 4 + 2 + 2 + 8 bytes without padding: the 16 bytes of an identifier as the library reads them
   from memory. */
typedef int32_t HRESULT;
typedef struct {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
} GUID;

typedef struct Unknown Unknown;
/* An object begins with a pointer to its table of functions. Only the order and the signatures of
   the entries count in a call, so none may be moved or left out. */
typedef struct {
    HRESULT (*QueryInterface)(Unknown *self, const GUID *iid, void **object);
    uint32_t (*AddRef)(Unknown *self);
    uint32_t (*Release)(Unknown *self);
} UnknownTable;
struct Unknown {
    const UnknownTable *table;
};

typedef struct ClassFactory ClassFactory;
/* The first three entries agree with UnknownTable, which is why a factory can also be called
   through an Unknown pointer. */
typedef struct {
    HRESULT (*QueryInterface)(ClassFactory *self, const GUID *iid, void **object);
    uint32_t (*AddRef)(ClassFactory *self);
    uint32_t (*Release)(ClassFactory *self);
    HRESULT (*CreateInstance)(ClassFactory *self, Unknown *outer, const GUID *iid, void **object);
    HRESULT (*LockServer)(ClassFactory *self, int32_t lock);
} ClassFactoryTable;
struct ClassFactory {
    const ClassFactoryTable *table;
};

static const GUID kUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
static const GUID kClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
static const GUID kPersistStream = {0x00000109, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
static const GUID kUserControl1 = {0x298D85C8, 0x5090, 0x4C77, {0xA7, 0xD6, 0xAC, 0x61, 0xB8, 0x44, 0xBC, 0xAC}};
/* Differs from kUserControl1 in one digit, C9 for C8, so a near match must be refused as well. */
static const GUID kOtherClass = {0x298D85C9, 0x5090, 0x4C77, {0xA7, 0xD6, 0xAC, 0x61, 0xB8, 0x44, 0xBC, 0xAC}};

#define S_OK ((HRESULT)0)
#define S_FALSE ((HRESULT)1)
#define E_NOINTERFACE ((HRESULT)0x80004002u)
#define E_POINTER ((HRESULT)0x80004003u)
#define CLASS_E_NOAGGREGATION ((HRESULT)0x80040110u)
#define CLASS_E_CLASSNOTAVAILABLE ((HRESULT)0x80040111u)

static int faults;

/* Counts a mismatch and goes on, so one run shows every failed check. Result codes are negative
   and keep their sign when widened: 0x80004002 prints as 0xFFFFFFFF80004002. */
static void expect(long long got, long long wanted, const char *what)
{
    if (got != wanted) {
        printf("%s: got 0x%llX, wanted 0x%llX\n", what, got, wanted);
        ++faults;
    }
}

int main(int argc, char **argv)
{
    if (argc != 2)
        return 2;
    void *library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        printf("%s\n", dlerror());
        return 1;
    }
    HRESULT (*getClassObject)(const GUID *, const GUID *, void **) =
        (HRESULT(*)(const GUID *, const GUID *, void **))dlsym(library, "DllGetClassObject");
    HRESULT (*canUnloadNow)(void) = (HRESULT(*)(void))dlsym(library, "DllCanUnloadNow");
    if (!getClassObject || !canUnloadNow || !dlsym(library, "DllRegisterServer")
        || !dlsym(library, "DllUnregisterServer")) {
        printf("an export is missing\n");
        return 1;
    }

    expect(canUnloadNow(), S_OK, "DllCanUnloadNow before any object");
    /* Points at itself just to be non-null; the null check after the refused call then proves that
       the library cleared it. The same is done before the later refusals. */
    void *object = &object;
    expect(getClassObject(&kOtherClass, &kClassFactory, &object), CLASS_E_CLASSNOTAVAILABLE, "another class");
    expect(object == NULL, 1, "no object for another class");
    expect(getClassObject(&kUserControl1, &kClassFactory, NULL), E_POINTER, "no out-pointer");
    expect(getClassObject(&kUserControl1, &kPersistStream, &object), E_NOINTERFACE, "a factory's unknown interface");

    if (getClassObject(&kUserControl1, &kClassFactory, &object) != S_OK || !object) {
        printf("no class factory\n");
        return 1;
    }
    ClassFactory *factory = object;
    expect(canUnloadNow(), S_FALSE, "DllCanUnloadNow with a factory alive");
    /* The count goes from 1 to 2. Each successful QueryInterface below adds one, to 3, and each
       Release answers what is left: 2, again 2, then 1. */
    expect(factory->table->AddRef(factory), 2, "AddRef");

    void *unknown = NULL;
    expect(factory->table->QueryInterface(factory, &kUnknown, &unknown), S_OK, "QueryInterface IUnknown");
    expect(unknown == (void *)factory, 1, "IUnknown is the factory itself");
    Unknown *base = unknown;
    expect(base->table->Release(base), 2, "Release through IUnknown");
    void *again = NULL;
    expect(factory->table->QueryInterface(factory, &kClassFactory, &again), S_OK, "QueryInterface IClassFactory");
    expect(factory->table->Release(factory), 2, "Release of the second IClassFactory");
    expect(factory->table->Release(factory), 1, "Release of the AddRef");
    object = &object;
    expect(factory->table->QueryInterface(factory, &kPersistStream, &object), E_NOINTERFACE, "an unknown interface");
    expect(object == NULL, 1, "no object for an unknown interface");
    expect(factory->table->QueryInterface(factory, &kUnknown, NULL), E_POINTER, "QueryInterface without out-pointer");

    /* The outer object has no table, so the factory must refuse it without calling it; a call
       through it would crash. */
    Unknown outer = {NULL};
    object = &object;
    expect(factory->table->CreateInstance(factory, &outer, &kUnknown, &object), CLASS_E_NOAGGREGATION, "an outer");
    expect(object == NULL, 1, "no object with an outer");
    expect(factory->table->CreateInstance(factory, NULL, &kUnknown, NULL), E_POINTER, "CreateInstance without out-pointer");

    /* The lock belongs to the library and not to this factory: after the last Release no object is
       left, yet the library must still report itself in use. */
    expect(factory->table->LockServer(factory, 1), S_OK, "LockServer");
    expect(factory->table->Release(factory), 0, "last Release");
    expect(canUnloadNow(), S_FALSE, "DllCanUnloadNow while locked");
    if (getClassObject(&kUserControl1, &kUnknown, &object) != S_OK || !object) {
        printf("no factory as IUnknown\n");
        return 1;
    }
    base = object;
    /* The second factory now has two references, one through base and one through factory. It can
       lift the lock that the first one set, and the two Releases then answer 1 and 0. */
    expect(base->table->QueryInterface(base, &kClassFactory, (void **)&factory), S_OK, "IClassFactory from IUnknown");
    expect(factory->table->LockServer(factory, 0), S_OK, "unlock");
    expect(factory->table->Release(factory), 1, "Release of the second factory");
    expect(base->table->Release(base), 0, "last Release of the second factory");
    /* Neither a lock nor an object remains; the refused requests above must not have left a count
       behind either. */
    expect(canUnloadNow(), S_OK, "DllCanUnloadNow after all is released");
    return faults == 0 ? 0 : 1;
}
