/*
 * Turns the bytes of a type library into a TypeLibrary, or into nothing when they don't fit the
 * layout exactly. One Reader walks the bytes from front to back, so the order of the reads is the
 * format itself. Failed reads are not reported one by one: they leave their targets alone, and
 * readTypeLibrary asks good() in its loops and once more at the end.
 */
#include "com/TypeLibrary.h"

#include "com/Guid.h"
#include "core/LittleEndian.h"

namespace com {

namespace {

// Reads in turn; once a read runs past the end every later read fails too.
class Reader {
public:
    explicit Reader(const QByteArray &bytes) : mIn(bytes) {}

    template <class T>
    void number(T *value)
    {
        // A failed read leaves the caller's value as it was, so a count initialised to 0 stays 0
        // and its loop doesn't run.
        if (const auto read = mIn.next<T>())
            *value = *read;
    }
    void guid(GUID *guid)
    {
        if (const auto bytes = mIn.nextBytes(16))
            *guid = *guidFromBytes(*bytes);
    }
    void text(QString *text)
    {
        const auto length = mIn.next<std::uint16_t>();
        // The length counts units, not bytes: 3 units take the next 6 bytes.
        const auto units = length ? mIn.nextBytes(2 * qsizetype(*length)) : std::nullopt;
        if (!units)
            return;
        forms::LittleEndianReader unitsIn(*units);
        text->clear();
        while (const auto unit = unitsIn.next<std::uint16_t>())
            *text += QChar(*unit);
    }
    bool magic()
    {
        const auto magic = mIn.nextBytes(4);
        return magic && *magic == kTypeLibraryMagic;
    }
    bool good() const { return mIn.good(); }
    bool atEnd() const { return mIn.atEnd(); }

private:
    forms::LittleEndianReader mIn;
};

} // namespace

std::optional<TypeLibrary> readTypeLibrary(const QByteArray &bytes)
{
    Reader in(bytes);
    TypeLibrary library;
    std::uint16_t version = 0;
    std::uint16_t reserved = 0;
    if (!in.magic())
        return std::nullopt;
    in.number(&version);
    in.number(&reserved);
    if (!in.good() || version != kTypeLibraryFormat)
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
    // Without the good() test, truncated bytes could still add up to 65535 default entries.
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
                // Compared with the announced count, not with the types read so far, so a type may
                // refer to a later one: with 3 types, the first may name index 2.
                if (entry.type.index >= types)
                    return std::nullopt;
            } else {
                // All imports have been read by now, so their number is final.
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
        // There is no layout here for stepping over members, so the start of the next type
        // couldn't be found.
        if (functions != 0 || variables != 0)
            return std::nullopt;
        library.types.push_back(type);
    }
    // This one check covers every unchecked read above; leftover bytes are refused as well.
    if (!in.good() || !in.atEnd())
        return std::nullopt;
    return library;
}

} // namespace com
