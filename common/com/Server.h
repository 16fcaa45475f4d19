#pragma once

// The runtime's side of a control library's four exports: each export passes its call here with
// the library's registration data and its counts.
#include "com/ControlLibrary.h"
#include "com/Interfaces.h"

namespace com {

// Writes or removes the library's keys in the user's registration store; the library file is the
// one that holds `library`.
HRESULT registerServer(const ControlLibrary &library);
HRESULT unregisterServer(const ControlLibrary &library);

// The class factory of the library's control class (asked for as IUnknown or IClassFactory).
HRESULT getClassObject(const ControlLibrary &library, ServerCounts &counts, const CLSID *classId, const IID *iid,
                       void **object);

// S_OK when no object of the library lives and no host holds it locked, else S_FALSE.
HRESULT canUnloadNow(const ServerCounts &counts);

// The absolute path of the loaded file (library or program) that holds the address.
QString fileHolding(const void *address);

} // namespace com

// The four exports of a control library, written once in its own file: each passes its call here.
// `library` names the library's function that returns its registration data (a
// `const com::ControlLibrary &`). Only these four leave a library built hidden.
#define COM_CONTROL_LIBRARY_EXPORTS(library)                                                                      \
    namespace {                                                                                                    \
    com::ServerCounts exportedCounts;                                                                              \
    }                                                                                                              \
    extern "C" Q_DECL_EXPORT com::HRESULT DllRegisterServer() { return com::registerServer(library()); }           \
    extern "C" Q_DECL_EXPORT com::HRESULT DllUnregisterServer() { return com::unregisterServer(library()); }       \
    extern "C" Q_DECL_EXPORT com::HRESULT DllGetClassObject(const com::CLSID *classId, const com::IID *iid,        \
                                                            void **object)                                         \
    {                                                                                                              \
        return com::getClassObject(library(), exportedCounts, classId, iid, object);                               \
    }                                                                                                              \
    extern "C" Q_DECL_EXPORT com::HRESULT DllCanUnloadNow() { return com::canUnloadNow(exportedCounts); }
