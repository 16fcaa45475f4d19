#pragma once

// A type library in a binary layout of our own ("FTLB", version 1), which carries what a control
// library describes: the library, the libraries it imports, and its types with the interfaces
// they implement or derive from. The flag and kind numbers are the component model's standard
// ones. Version 1 carries no members (functions or variables), as control classes without
// properties, methods or events need none; a reader refuses a type that claims any.
//
// Layout, all numbers little-endian; a text is a 16-bit count of UTF-16 units, then the units; an
// identifier its 16 bytes:
//   "FTLB", u16 format version (1), u16 0
//   library: identifier, u16 major, u16 minor, u32 locale, u16 library flags, u16 system kind,
//            text name, text help string
//   u16 import count; each: identifier, u16 major, u16 minor, u32 locale, text file name
//   u16 type count; each: u16 type kind, u16 type flags, identifier, text name, text help string,
//            u16 count of implemented (for an interface: inherited) types; each: u16 flags, then
//            a reference: u16 import index or 0xFFFF for a type of this library, then either
//            u16 type index (this library) or identifier and text name (imported);
//            u16 function count (0), u16 variable count (0)
// Nothing follows the last type.
#include "com/ControlLibrary.h"

#include <QByteArray>
#include <optional>
#include <vector>

namespace com {

// Kinds and flags, as the component model numbers them.
enum TypeKind : std::uint16_t { TKIND_INTERFACE = 3, TKIND_DISPATCH = 4, TKIND_COCLASS = 5 };
inline constexpr std::uint16_t TYPEFLAG_FCANCREATE = 0x2;
inline constexpr std::uint16_t TYPEFLAG_FHIDDEN = 0x10;
inline constexpr std::uint16_t TYPEFLAG_FCONTROL = 0x20;
inline constexpr std::uint16_t TYPEFLAG_FDUAL = 0x40;
inline constexpr std::uint16_t TYPEFLAG_FNONEXTENSIBLE = 0x80;
inline constexpr std::uint16_t TYPEFLAG_FOLEAUTOMATION = 0x100;
inline constexpr std::uint16_t IMPLTYPEFLAG_FDEFAULT = 0x1;
inline constexpr std::uint16_t IMPLTYPEFLAG_FSOURCE = 0x2;
inline constexpr std::uint16_t LIBFLAG_FCONTROL = 0x2;
inline constexpr std::uint16_t SYS_WIN64 = 3;  // the kind for 64-bit pointers

inline constexpr char kTypeLibraryMagic[] = "FTLB";
inline constexpr std::uint16_t kTypeLibraryFormat = 1;

struct TypeReference {
    static constexpr std::uint16_t kThisLibrary = 0xFFFF;
    std::uint16_t import = kThisLibrary;
    std::uint16_t index = 0;  // a type of this library
    GUID guid;                // an imported type
    QString name;
    friend bool operator==(const TypeReference &, const TypeReference &) = default;
};

struct ImplementedType {
    std::uint16_t flags = 0;
    TypeReference type;
    friend bool operator==(const ImplementedType &, const ImplementedType &) = default;
};

struct TypeDescription {
    std::uint16_t kind = TKIND_INTERFACE;
    std::uint16_t flags = 0;
    GUID guid;
    QString name;
    QString helpString;
    std::vector<ImplementedType> implemented;
    friend bool operator==(const TypeDescription &, const TypeDescription &) = default;
};

struct ImportedLibrary {
    GUID guid;
    std::uint16_t majorVersion = 0;
    std::uint16_t minorVersion = 0;
    std::uint32_t locale = 0;
    QString file;
    friend bool operator==(const ImportedLibrary &, const ImportedLibrary &) = default;
};

struct TypeLibrary {
    GUID guid;
    std::uint16_t majorVersion = 0;
    std::uint16_t minorVersion = 0;
    std::uint32_t locale = 0;
    std::uint16_t flags = 0;
    std::uint16_t systemKind = SYS_WIN64;
    QString name;
    QString helpString;
    std::vector<ImportedLibrary> imports;
    std::vector<TypeDescription> types;
    friend bool operator==(const TypeLibrary &, const TypeLibrary &) = default;
};

// The build writes type libraries (tools/generators/resourceWriters).
std::optional<TypeLibrary> readTypeLibrary(const QByteArray &bytes);

} // namespace com
