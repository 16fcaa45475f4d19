#include "com/TypeLibrary.h"

#include "com/Interfaces.h"

#include <QtEndian>

namespace com {

namespace {

constexpr char kMagic[] = "FTLB";
constexpr std::uint16_t kFormatVersion = 1;

class Writer {
public:
    template <class T>
    void number(T value)
    {
        char raw[sizeof(T)];
        qToLittleEndian(value, raw);
        mBytes.append(raw, sizeof(T));
    }
    void guid(const GUID &guid) { mBytes += guidBytes(guid); }
    void text(const QString &text)
    {
        number(std::uint16_t(text.size()));
        for (QChar c : text)
            number(std::uint16_t(c.unicode()));
    }
    void raw(const char *bytes, int size) { mBytes.append(bytes, size); }
    const QByteArray &bytes() const { return mBytes; }

private:
    QByteArray mBytes;
};

// Reads from the front; once a read runs past the end every later read fails too.
class Reader {
public:
    explicit Reader(const QByteArray &bytes) : mBytes(bytes) {}

    template <class T>
    bool number(T *value)
    {
        if (!mGood || mBytes.size() - mAt < qsizetype(sizeof(T)))
            return mGood = false;
        *value = qFromLittleEndian<T>(mBytes.constData() + mAt);
        mAt += sizeof(T);
        return true;
    }
    bool guid(GUID *guid)
    {
        if (!mGood || mBytes.size() - mAt < 16)
            return mGood = false;
        *guid = *guidFromBytes(mBytes.mid(mAt, 16));
        mAt += 16;
        return true;
    }
    bool text(QString *text)
    {
        std::uint16_t length = 0;
        if (!number(&length) || mBytes.size() - mAt < qsizetype(length) * 2)
            return mGood = false;
        text->clear();
        for (std::uint16_t i = 0; i < length; ++i)
            *text += QChar(qFromLittleEndian<std::uint16_t>(mBytes.constData() + mAt + 2 * i));
        mAt += 2 * qsizetype(length);
        return true;
    }
    bool magic()
    {
        if (mBytes.size() < 4 || !mBytes.startsWith(kMagic))
            return mGood = false;
        mAt = 4;
        return true;
    }
    bool good() const { return mGood; }
    bool atEnd() const { return mAt == mBytes.size(); }

private:
    const QByteArray &mBytes;
    qsizetype mAt = 0;
    bool mGood = true;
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
    const TypeReference dispatch{0, 0, IID_IDispatch, QStringLiteral("IDispatch")};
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
    out.raw(kMagic, 4);
    out.number(kFormatVersion);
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
            if (implemented.type.import == TypeReference::kThisLibrary) {
                out.number(implemented.type.index);
            } else {
                out.guid(implemented.type.guid);
                out.text(implemented.type.name);
            }
        }
        out.number<std::uint16_t>(0);  // functions
        out.number<std::uint16_t>(0);  // variables
    }
    return out.bytes();
}

std::optional<TypeLibrary> readTypeLibrary(const QByteArray &bytes)
{
    Reader in(bytes);
    TypeLibrary library;
    std::uint16_t version = 0;
    std::uint16_t reserved = 0;
    if (!in.magic() || !in.number(&version) || version != kFormatVersion || !in.number(&reserved))
        return std::nullopt;
    in.guid(&library.guid);
    in.number(&library.majorVersion);
    in.number(&library.minorVersion);
    in.number(&library.locale);
    in.number(&library.flags);
    in.number(&library.systemKind);
    in.text(&library.name);
    in.text(&library.helpString);
    std::uint16_t imports = 0;
    in.number(&imports);
    for (std::uint16_t i = 0; in.good() && i < imports; ++i) {
        ImportedLibrary import;
        in.guid(&import.guid);
        in.number(&import.majorVersion);
        in.number(&import.minorVersion);
        in.number(&import.locale);
        in.text(&import.file);
        library.imports.push_back(import);
    }
    std::uint16_t types = 0;
    in.number(&types);
    for (std::uint16_t t = 0; in.good() && t < types; ++t) {
        TypeDescription type;
        in.number(&type.kind);
        in.number(&type.flags);
        in.guid(&type.guid);
        in.text(&type.name);
        in.text(&type.helpString);
        std::uint16_t implemented = 0;
        in.number(&implemented);
        for (std::uint16_t i = 0; in.good() && i < implemented; ++i) {
            ImplementedType entry;
            in.number(&entry.flags);
            in.number(&entry.type.import);
            if (entry.type.import == TypeReference::kThisLibrary) {
                in.number(&entry.type.index);
                if (entry.type.index >= types)
                    return std::nullopt;
            } else {
                if (entry.type.import >= library.imports.size())
                    return std::nullopt;
                in.guid(&entry.type.guid);
                in.text(&entry.type.name);
            }
            type.implemented.push_back(entry);
        }
        std::uint16_t functions = 0;
        std::uint16_t variables = 0;
        in.number(&functions);
        in.number(&variables);
        if (functions != 0 || variables != 0)
            return std::nullopt;
        library.types.push_back(type);
    }
    if (!in.good() || !in.atEnd())
        return std::nullopt;
    return library;
}

} // namespace com
