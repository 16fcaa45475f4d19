/*
 * Describes a control library as a type library and serialises such a description. The first
 * function fills in the structure: one import, two interfaces and the control class that refers to
 * them. The second walks any such structure in a fixed order through a small byte writer, with a
 * count before each list. The output has no field names or offsets, so a reader must take the
 * fields in exactly this order and width.
 */
#include "TypeLibraryWriter.h"

#include "com/Interfaces.h"
#include "core/LittleEndian.h"

namespace com {

namespace {

// Collects the output in its own array. mOut is bound to mBytes, so mBytes has to be declared
// first.
class Writer {
public:
    template <class T>
    void number(T value)
    {
        // The width written follows from T, so the type of a member in the description is part of
        // the file layout.
        mOut.put(value);
    }
    void guid(const GUID &guid) { mOut.append(guidBytes(guid)); }
    void text(const QString &text)
    {
        // The length counts UTF-16 units and no zero follows: "AB" becomes 2, 0x41, 0x42, each in
        // 16 bits. A text must therefore stay within 65535 units.
        mOut.put(std::uint16_t(text.size()));
        for (QChar c : text)
            mOut.put(std::uint16_t(c.unicode()));
    }
    void raw(const char *bytes, int size) { mOut.append(QByteArrayView(bytes, size)); }
    const QByteArray &bytes() const { return mBytes; }

private:
    QByteArray mBytes;
    forms::LittleEndianWriter mOut{mBytes};
};

} // namespace

TypeLibrary typeLibraryOf(const ControlLibrary &control)
{
    TypeLibrary library;
    library.guid = control.typeLibrary;
    library.majorVersion = control.majorVersion;
    library.minorVersion = control.minorVersion;
    library.locale = control.locale;
    library.flags = LIBFLAG_FCONTROL;
    library.name = control.name;
    library.helpString = control.helpString;
    library.imports = {{LIBID_StandardOle, 2, 0, 0, QStringLiteral("stdole2.tlb")}};
    // Import 0 is the single entry of library.imports above, so that entry has to stay first.
    const TypeReference dispatch{0, 0, IID_IDispatch, QStringLiteral("IDispatch")};
    // The class refers to the two interfaces by position, 0 for the default one and 1 for the
    // event source, so the order of this list matters. A class named Dial gives the types _Dial,
    // __Dial and Dial.
    library.types = {
        {TKIND_INTERFACE, TYPEFLAG_FHIDDEN | TYPEFLAG_FDUAL | TYPEFLAG_FNONEXTENSIBLE | TYPEFLAG_FOLEAUTOMATION,
         control.defaultInterface, "_" + control.className, QString(), {{0, dispatch}}},
        {TKIND_DISPATCH, TYPEFLAG_FHIDDEN | TYPEFLAG_FNONEXTENSIBLE, control.sourceInterface,
         "__" + control.className, QString(), {{0, dispatch}}},
        // Creatable: the library's class factory makes it.
        {TKIND_COCLASS, TYPEFLAG_FCANCREATE | TYPEFLAG_FCONTROL, control.classId, control.className, QString(),
         {{IMPLTYPEFLAG_FDEFAULT, {TypeReference::kThisLibrary, 0, {}, {}}},
          {IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE, {TypeReference::kThisLibrary, 1, {}, {}}}}},
    };
    return library;
}

QByteArray typeLibraryBytes(const TypeLibrary &library)
{
    Writer out;
    out.raw(kTypeLibraryMagic, 4);
    out.number(kTypeLibraryFormat);
    // The type is spelled out because a bare 0 is an int and would take a wider field.
    out.number<std::uint16_t>(0);
    out.guid(library.guid);
    out.number(library.majorVersion);
    out.number(library.minorVersion);
    out.number(library.locale);
    out.number(library.flags);
    out.number(library.systemKind);
    out.text(library.name);
    out.text(library.helpString);
    out.number(std::uint16_t(library.imports.size()));
    for (const ImportedLibrary &import : library.imports) {
        out.guid(import.guid);
        out.number(import.majorVersion);
        out.number(import.minorVersion);
        out.number(import.locale);
        out.text(import.file);
    }
    out.number(std::uint16_t(library.types.size()));
    for (const TypeDescription &type : library.types) {
        out.number(type.kind);
        out.number(type.flags);
        out.guid(type.guid);
        out.text(type.name);
        out.text(type.helpString);
        out.number(std::uint16_t(type.implemented.size()));
        for (const ImplementedType &implemented : type.implemented) {
            out.number(implemented.flags);
            out.number(implemented.type.import);
            // A type of this library is named by its position in the list; one from an import
            // carries its GUID and name instead. The reader has to branch on the import number
            // just written.
            if (implemented.type.import == TypeReference::kThisLibrary) {
                out.number(implemented.type.index);
            } else {
                out.guid(implemented.type.guid);
                out.text(implemented.type.name);
            }
        }
        // Both counts are written for each type even though they are zero, since the next type
        // starts right after them.
        out.number<std::uint16_t>(0);  // functions
        out.number<std::uint16_t>(0);  // variables
    }
    return out.bytes();
}

} // namespace com
