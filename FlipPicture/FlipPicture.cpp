// The library's four exports: each passes its call to the runtime with the library's registration
// data.
#include "Identity.h"
#include "UserControl1.h"
#include "com/Server.h"

namespace {

QWidget *createUserControl1() { return new UserControl1(nullptr); }

const com::ControlLibrary &library()
{
    static const com::ControlLibrary registration = [] {
        com::ControlLibrary identity = flipPictureIdentity();
        identity.createControl = &createUserControl1;
        return identity;
    }();
    return registration;
}

com::ServerCounts counts;

} // namespace

// Only these four leave the library; everything else is built hidden.
extern "C" Q_DECL_EXPORT com::HRESULT DllRegisterServer() { return com::registerServer(library()); }

extern "C" Q_DECL_EXPORT com::HRESULT DllUnregisterServer() { return com::unregisterServer(library()); }

extern "C" Q_DECL_EXPORT com::HRESULT DllGetClassObject(const com::CLSID *classId, const com::IID *iid, void **object)
{
    return com::getClassObject(library(), counts, classId, iid, object);
}

extern "C" Q_DECL_EXPORT com::HRESULT DllCanUnloadNow() { return com::canUnloadNow(counts); }
