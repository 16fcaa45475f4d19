/*
 * Fills in the version record of a program or control library and writes a record as a version
 * resource. The resource is a tree of blocks, each with a length, a key, an optional value and
 * children. One routine writes any block and calls back for its children, which append to the same
 * array, so a block's length is filled in only after everything inside it is there.
 */
#include "VersionRecordWriter.h"

#include "core/LittleEndian.h"
#include "core/Version.h"

#include <functional>

namespace com {

namespace {

constexpr std::uint32_t kStructureVersion = 0x00010000;
constexpr std::uint32_t kFlagsMask = 0x3F;

void putText(forms::LittleEndianWriter &out, const QString &text)
{
    for (QChar c : text)
        out.put(std::uint16_t(c.unicode()));
    out.put<std::uint16_t>(0);
}

// One block; its length leaves out the padding after it.
void putBlock(QByteArray &bytes, const QString &key, const QByteArray &value, std::uint16_t valueLength, bool text,
              const std::function<void(QByteArray &)> &children = {})
{
    forms::LittleEndianWriter out(bytes);
    // Padding comes before a block, never after it. The gap between two children thus counts
    // towards the parent, but not towards the child in front.
    out.padTo(4);
    const qsizetype start = out.size();
    // Holds the place of the length, which is set at the end.
    out.put<std::uint16_t>(0);
    out.put(valueLength);
    out.put<std::uint16_t>(text ? 1 : 0);
    putText(out, key);
    // The value is aligned only if there is one; a block without a value ends right after its key
    // or goes on with its children.
    if (!value.isEmpty())
        out.padTo(4).append(value);
    if (children)
        children(bytes);
    // For "Translation" this is 6 bytes of fields, 24 of key with its zero, 2 of padding and 4 of
    // value: 36.
    out.putAt(start, std::uint16_t(out.size() - start));
}

std::uint32_t high(const std::array<std::uint16_t, 4> &v) { return std::uint32_t(v[0]) << 16 | v[1]; }
std::uint32_t low(const std::array<std::uint16_t, 4> &v) { return std::uint32_t(v[2]) << 16 | v[3]; }

} // namespace

VersionRecord deliverableVersionRecord(const QString &name, const QString &extension)
{
    VersionRecord record;
    record.fileVersion = forms::versionNumbers();
    record.productVersion = record.fileVersion;
    record.isLibrary = extension == QLatin1String("ocx");
    record.strings = {
        {QStringLiteral("ProductName"), name},
        {QStringLiteral("InternalName"), name},
        {QStringLiteral("FileVersion"), forms::versionRecordText()},
        {QStringLiteral("ProductVersion"), forms::versionRecordText()},
        {QStringLiteral("OriginalFilename"), name + QLatin1Char('.') + extension},
    };
    // The value is empty, so the key is written alone with a value length of 0.
    if (record.isLibrary)
        record.strings.emplace_back(QStringLiteral("OLESelfRegister"), QString());
    return record;
}

QByteArray versionResourceBytes(const VersionRecord &record)
{
    // Thirteen 32-bit fields, 52 bytes in all. Their order is the layout, and kFixedInfoSize,
    // passed below as the value length, must agree with it.
    QByteArray fixed;
    forms::LittleEndianWriter(fixed)
        .put(kFixedInfoSignature)
        .put(kStructureVersion)
        .put(high(record.fileVersion))
        .put(low(record.fileVersion))
        .put(high(record.productVersion))
        .put(low(record.productVersion))
        .put(kFlagsMask)
        .put<std::uint32_t>(0)  // flags: a release build
        .put<std::uint32_t>(0)  // operating system: none of the ones the field knows
        .put(record.isLibrary ? kFileTypeLibrary : kFileTypeProgram)
        .put<std::uint32_t>(0)  // subtype
        .put<std::uint32_t>(0)  // date
        .put<std::uint32_t>(0);

    QByteArray bytes;
    // The nested lambdas each name their parameter out, but all of them get this one array.
    putBlock(bytes, QStringLiteral("VS_VERSION_INFO"), fixed, kFixedInfoSize, false, [&](QByteArray &out) {
        putBlock(out, QStringLiteral("StringFileInfo"), {}, 0, true, [&](QByteArray &out) {
            putBlock(out, record.tableKey(), {}, 0, true, [&](QByteArray &out) {
                // Values end with a zero; an empty value is left out (its length is 0).
                for (const auto &[key, value] : record.strings) {
                    QByteArray text;
                    if (!value.isEmpty()) {
                        forms::LittleEndianWriter textOut(text);
                        putText(textOut, value);
                    }
                    // Text lengths count characters with the closing zero, not bytes: "1.00" gives
                    // 10 bytes and a length of 5.
                    putBlock(out, key, text, std::uint16_t(text.size() / 2), true);
                }
            });
        });
        putBlock(out, QStringLiteral("VarFileInfo"), {}, 0, true, [&](QByteArray &out) {
            QByteArray translation;
            forms::LittleEndianWriter(translation).put(record.language).put(record.codePage);
            // A binary value has its length in bytes, here two 16-bit numbers.
            putBlock(out, QStringLiteral("Translation"), translation, 4, false);
        });
    });
    return bytes;
}

} // namespace com
