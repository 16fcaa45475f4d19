// A control library of the runtime's own tests, loaded as a host loads one: its four exports pass
// their calls to the runtime, as a deliverable's exports do.
#include "ComTestLibrary.h"
#include "com/Server.h"

namespace {

const com::ControlLibrary &library()
{
    static const com::ControlLibrary registration = comTestLibrary(kExportedTestLibrary);
    return registration;
}

com::ServerCounts counts;

} // namespace

extern "C" Q_DECL_EXPORT com::HRESULT DllRegisterServer() { return com::registerServer(library()); }

extern "C" Q_DECL_EXPORT com::HRESULT DllUnregisterServer() { return com::unregisterServer(library()); }

extern "C" Q_DECL_EXPORT com::HRESULT DllGetClassObject(const com::CLSID *classId, const com::IID *iid, void **object)
{
    return com::getClassObject(library(), counts, classId, iid, object);
}

extern "C" Q_DECL_EXPORT com::HRESULT DllCanUnloadNow() { return com::canUnloadNow(counts); }
