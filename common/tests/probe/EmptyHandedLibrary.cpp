// A control library that claims success and gives nothing: for the first test class its class
// object is null, for the second its factory makes a null instance. A host must not trust it.
#include "com/Interfaces.h"

using namespace com;

namespace {

ULONG keep(IClassFactory *) { return 1; }

HRESULT nothing(IClassFactory *, IUnknown *, const IID *, void **object)
{
    *object = nullptr;
    return S_OK;
}

HRESULT noInterface(IClassFactory *, const IID *, void **object)
{
    *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT noLock(IClassFactory *, BOOL) { return S_OK; }

const IClassFactoryVtbl factoryTable = {noInterface, keep, keep, nothing, noLock};
IClassFactory factory = {&factoryTable};

} // namespace

extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(const CLSID *clsid, const IID *, void **object)
{
    *object = clsid->data3 == 1 ? nullptr : &factory;
    return S_OK;
}
