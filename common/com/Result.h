/*
 * Gives the component code one signed outcome type, a sign test that separates failure from
 * success, and the named codes that its functions return.
 */
#pragma once

#include <cstdint>

namespace com {

// 32-bit result codes: the top bit set means failure; the values are the standard ones, so a host
// reads them as it reads any other library's.
using HRESULT = std::int32_t;

// S_FALSE passes as well as S_OK. canUnloadNow() answers S_FALSE for a library still in use, so a
// caller that needs that answer must compare with S_OK.
constexpr bool succeeded(HRESULT result) { return result >= 0; }
constexpr bool failed(HRESULT result) { return result < 0; }

// Takes the value unsigned because a literal such as 0x80004005 does not fit a signed 32-bit
// integer. The conversion keeps the bits and gives -2147467259, which failed() recognises by its
// sign.
constexpr HRESULT code(std::uint32_t value) { return HRESULT(value); }

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = code(0x80004001);
inline constexpr HRESULT E_NOINTERFACE = code(0x80004002);
inline constexpr HRESULT E_POINTER = code(0x80004003);
inline constexpr HRESULT E_FAIL = code(0x80004005);
inline constexpr HRESULT E_UNEXPECTED = code(0x8000FFFF);
inline constexpr HRESULT E_ACCESSDENIED = code(0x80070005);
inline constexpr HRESULT E_OUTOFMEMORY = code(0x8007000E);
inline constexpr HRESULT E_INVALIDARG = code(0x80070057);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = code(0x80040110);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = code(0x80040111);
inline constexpr HRESULT REGDB_E_READREGDB = code(0x80040150);
inline constexpr HRESULT REGDB_E_WRITEREGDB = code(0x80040151);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = code(0x80040154);
inline constexpr HRESULT CO_E_NOTINITIALIZED = code(0x800401F0);
inline constexpr HRESULT CO_E_CLASSSTRING = code(0x800401F3);
inline constexpr HRESULT CO_E_DLLNOTFOUND = code(0x800401F8);
inline constexpr HRESULT CO_E_ERRORINDLL = code(0x800401F9);
inline constexpr HRESULT RPC_E_WRONG_THREAD = code(0x8001010E);
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = code(0x80020003);
inline constexpr HRESULT DISP_E_UNKNOWNNAME = code(0x80020006);
inline constexpr HRESULT DISP_E_BADINDEX = code(0x8002000B);
inline constexpr HRESULT SELFREG_E_CLASS = code(0x80040201);

} // namespace com
