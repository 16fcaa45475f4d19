#pragma once

// The base interfaces of the component model in its binary layout: an interface pointer points at
// an object whose first member points at a table of function pointers, the base interface's three
// first. Every member takes the object itself first and uses the platform's standard C calling
// convention, so a host written in any language against these tables can call a library's objects.
#include "com/Guid.h"
#include "com/Result.h"

#include <cstdint>

namespace com {

using ULONG = std::uint32_t;
using UINT = std::uint32_t;
using WORD = std::uint16_t;
using BOOL = std::int32_t;
using LCID = std::uint32_t;
using DISPID = std::int32_t;
using OLECHAR = char16_t;

// Automation's argument types: nothing here reads them, they only pass through.
struct VARIANT;
struct EXCEPINFO;
struct ITypeInfo;
struct DISPPARAMS {
    VARIANT *rgvarg;
    DISPID *rgdispidNamedArgs;
    UINT cArgs;
    UINT cNamedArgs;
};

struct IUnknown;
struct IUnknownVtbl {
    HRESULT (*QueryInterface)(IUnknown *self, const IID *iid, void **object);
    ULONG (*AddRef)(IUnknown *self);
    ULONG (*Release)(IUnknown *self);
};
struct IUnknown {
    const IUnknownVtbl *lpVtbl;
};

struct IClassFactory;
struct IClassFactoryVtbl {
    HRESULT (*QueryInterface)(IClassFactory *self, const IID *iid, void **object);
    ULONG (*AddRef)(IClassFactory *self);
    ULONG (*Release)(IClassFactory *self);
    HRESULT (*CreateInstance)(IClassFactory *self, IUnknown *outer, const IID *iid, void **object);
    HRESULT (*LockServer)(IClassFactory *self, BOOL lock);
};
struct IClassFactory {
    const IClassFactoryVtbl *lpVtbl;
};

struct IDispatch;
struct IDispatchVtbl {
    HRESULT (*QueryInterface)(IDispatch *self, const IID *iid, void **object);
    ULONG (*AddRef)(IDispatch *self);
    ULONG (*Release)(IDispatch *self);
    HRESULT (*GetTypeInfoCount)(IDispatch *self, UINT *count);
    HRESULT (*GetTypeInfo)(IDispatch *self, UINT index, LCID locale, ITypeInfo **info);
    HRESULT (*GetIDsOfNames)(IDispatch *self, const IID *iid, OLECHAR **names, UINT count, LCID locale,
                             DISPID *ids);
    HRESULT (*Invoke)(IDispatch *self, DISPID member, const IID *iid, LCID locale, WORD flags,
                      DISPPARAMS *arguments, VARIANT *result, EXCEPINFO *exception, UINT *argumentError);
};
struct IDispatch {
    const IDispatchVtbl *lpVtbl;
};

// How this runtime's hosts embed a control: the control's widget, to be placed in a form. It is a
// widget of the runtime that host and library share, so it only works between the two.
struct IFormsControl;
struct IFormsControlVtbl {
    HRESULT (*QueryInterface)(IFormsControl *self, const IID *iid, void **object);
    ULONG (*AddRef)(IFormsControl *self);
    ULONG (*Release)(IFormsControl *self);
    // The control's widget (a QWidget *); it stays the object's until the object is released.
    HRESULT (*GetWidget)(IFormsControl *self, void **widget);
};
struct IFormsControl {
    const IFormsControlVtbl *lpVtbl;
};

inline constexpr IID IID_NULL{};
inline constexpr IID IID_IUnknown{0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IClassFactory{0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IDispatch{0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
inline constexpr IID IID_IFormsControl{0x6B1E3F40, 0x2C8A, 0x4D5E, {0x9F, 0x31, 0x7A, 0x0C, 0x55, 0xE2, 0x18, 0x94}};

// The standard automation type library that control libraries import IDispatch from.
inline constexpr GUID LIBID_StandardOle{0x00020430, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// The automation marshaller that dual and dispatch interfaces are registered with.
inline constexpr CLSID CLSID_AutomationMarshaller{0x00020424, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// The four exports of a control library.
using DllRegisterServerFunction = HRESULT (*)();
using DllUnregisterServerFunction = HRESULT (*)();
using DllGetClassObjectFunction = HRESULT (*)(const CLSID *clsid, const IID *iid, void **object);
using DllCanUnloadNowFunction = HRESULT (*)();

} // namespace com
