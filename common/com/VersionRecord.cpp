#include "com/VersionRecord.h"

#include "core/Version.h"

#include <QtEndian>
#include <algorithm>
#include <functional>

namespace com {

namespace {

constexpr std::uint32_t kSignature = 0xFEEF04BD;
constexpr std::uint32_t kStructureVersion = 0x00010000;
constexpr std::uint32_t kFlagsMask = 0x3F;
constexpr std::uint32_t kProgram = 1;
constexpr std::uint32_t kLibrary = 2;
constexpr int kFixedInfoSize = 52;

template <class T>
void put(QByteArray &bytes, T value)
{
    char raw[sizeof(T)];
    qToLittleEndian(value, raw);
    bytes.append(raw, sizeof(T));
}

void pad(QByteArray &bytes)
{
    while (bytes.size() % 4 != 0)
        bytes.append('\0');
}

void putText(QByteArray &bytes, const QString &text)
{
    for (QChar c : text)
        put<std::uint16_t>(bytes, c.unicode());
    put<std::uint16_t>(bytes, 0);
}

// One block: length, value length, type (1 text, 0 binary), key, the value, the children. Each
// block starts on four bytes; its length leaves out the padding after it.
void putBlock(QByteArray &bytes, const QString &key, const QByteArray &value, std::uint16_t valueLength, bool text,
              const std::function<void(QByteArray &)> &children = {})
{
    pad(bytes);
    const qsizetype start = bytes.size();
    put<std::uint16_t>(bytes, 0);
    put<std::uint16_t>(bytes, valueLength);
    put<std::uint16_t>(bytes, text ? 1 : 0);
    putText(bytes, key);
    if (!value.isEmpty()) {
        pad(bytes);
        bytes += value;
    }
    if (children)
        children(bytes);
    qToLittleEndian(std::uint16_t(bytes.size() - start), bytes.data() + start);
}

std::uint32_t high(const std::array<std::uint16_t, 4> &v) { return std::uint32_t(v[0]) << 16 | v[1]; }
std::uint32_t low(const std::array<std::uint16_t, 4> &v) { return std::uint32_t(v[2]) << 16 | v[3]; }

QString tableKey(const VersionRecord &record)
{
    return QStringLiteral("%1%2").arg(record.language, 4, 16, QLatin1Char('0')).arg(record.codePage, 4, 16, QLatin1Char('0'))
        .toUpper();
}

// A block as read back; its value and children are slices of the resource.
struct Block {
    QString key;
    std::uint16_t valueLength = 0;
    bool text = false;
    QByteArray value;
    std::vector<Block> children;
};

std::optional<Block> readBlock(const QByteArray &bytes, qsizetype start, qsizetype *end, int depth = 0)
{
    auto word = [&](qsizetype at) { return qFromLittleEndian<std::uint16_t>(bytes.constData() + at); };
    if (depth > 4 || start % 4 != 0 || bytes.size() - start < 6)
        return std::nullopt;
    const qsizetype length = word(start);
    if (length < 6 || length > bytes.size() - start)
        return std::nullopt;
    const qsizetype limit = start + length;
    Block block;
    block.valueLength = word(start + 2);
    block.text = word(start + 4) == 1;
    qsizetype at = start + 6;
    for (;;) {
        if (at + 2 > limit)
            return std::nullopt;
        const std::uint16_t c = word(at);
        at += 2;
        if (c == 0)
            break;
        block.key += QChar(c);
    }
    // The value's size: text values count 16-bit units, binary ones bytes.
    const qsizetype valueBytes = block.text ? qsizetype(block.valueLength) * 2 : block.valueLength;
    if (valueBytes > 0) {
        at = (at + 3) & ~qsizetype(3);
        if (valueBytes > limit - at)
            return std::nullopt;
        block.value = bytes.mid(at, valueBytes);
        at += valueBytes;
    }
    while (true) {
        at = (at + 3) & ~qsizetype(3);
        if (at >= limit)
            break;
        qsizetype childEnd = 0;
        std::optional<Block> child = readBlock(bytes, at, &childEnd, depth + 1);
        if (!child || childEnd > limit)
            return std::nullopt;
        block.children.push_back(std::move(*child));
        at = childEnd;
    }
    *end = limit;
    return block;
}

QString textOf(const QByteArray &value)
{
    QString text;
    for (qsizetype at = 0; at + 1 < value.size(); at += 2) {
        const std::uint16_t c = qFromLittleEndian<std::uint16_t>(value.constData() + at);
        if (c == 0)
            break;
        text += QChar(c);
    }
    return text;
}

} // namespace

std::optional<QString> VersionRecord::string(const QString &key) const
{
    for (const auto &[name, value] : strings)
        if (name == key)
            return value;
    return std::nullopt;
}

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
    if (record.isLibrary)
        record.strings.emplace_back(QStringLiteral("OLESelfRegister"), QString());
    return record;
}

QByteArray versionResourceBytes(const VersionRecord &record)
{
    QByteArray fixed;
    put(fixed, kSignature);
    put(fixed, kStructureVersion);
    put(fixed, high(record.fileVersion));
    put(fixed, low(record.fileVersion));
    put(fixed, high(record.productVersion));
    put(fixed, low(record.productVersion));
    put(fixed, kFlagsMask);
    put<std::uint32_t>(fixed, 0);  // flags: a release build
    put<std::uint32_t>(fixed, 0);  // operating system: none of the ones the field knows
    put(fixed, record.isLibrary ? kLibrary : kProgram);
    put<std::uint32_t>(fixed, 0);  // subtype
    put<std::uint32_t>(fixed, 0);  // date
    put<std::uint32_t>(fixed, 0);

    QByteArray bytes;
    putBlock(bytes, QStringLiteral("VS_VERSION_INFO"), fixed, kFixedInfoSize, false, [&](QByteArray &out) {
        putBlock(out, QStringLiteral("StringFileInfo"), {}, 0, true, [&](QByteArray &out) {
            putBlock(out, tableKey(record), {}, 0, true, [&](QByteArray &out) {
                // Values end with a zero; an empty value is left out (its length is 0).
                for (const auto &[key, value] : record.strings) {
                    QByteArray text;
                    if (!value.isEmpty())
                        putText(text, value);
                    putBlock(out, key, text, std::uint16_t(text.size() / 2), true);
                }
            });
        });
        putBlock(out, QStringLiteral("VarFileInfo"), {}, 0, true, [&](QByteArray &out) {
            QByteArray translation;
            put(translation, record.language);
            put(translation, record.codePage);
            putBlock(out, QStringLiteral("Translation"), translation, 4, false);
        });
    });
    return bytes;
}

std::optional<VersionRecord> readVersionResource(const QByteArray &bytes)
{
    qsizetype end = 0;
    const std::optional<Block> root = readBlock(bytes, 0, &end);
    if (!root || root->key != QLatin1String("VS_VERSION_INFO") || root->value.size() != kFixedInfoSize)
        return std::nullopt;
    std::array<std::uint8_t, kFixedInfoSize> fixed;
    std::copy(root->value.cbegin(), root->value.cend(), fixed.begin());
    auto dword = [&](int index) { return qFromLittleEndian<std::uint32_t>(fixed.data() + 4 * index); };
    if (dword(0) != kSignature)
        return std::nullopt;
    VersionRecord record;
    record.fileVersion = {std::uint16_t(dword(2) >> 16), std::uint16_t(dword(2)), std::uint16_t(dword(3) >> 16),
                          std::uint16_t(dword(3))};
    record.productVersion = {std::uint16_t(dword(4) >> 16), std::uint16_t(dword(4)), std::uint16_t(dword(5) >> 16),
                             std::uint16_t(dword(5))};
    record.isLibrary = dword(9) == kLibrary;
    bool translated = false;
    QString table;
    for (const Block &child : root->children) {
        if (child.key == QLatin1String("VarFileInfo")) {
            for (const Block &var : child.children) {
                if (var.key == QLatin1String("Translation") && var.value.size() >= 4) {
                    record.language = qFromLittleEndian<std::uint16_t>(var.value.constData());
                    record.codePage = qFromLittleEndian<std::uint16_t>(var.value.constData() + 2);
                    translated = true;
                }
            }
        } else if (child.key == QLatin1String("StringFileInfo") && child.children.size() == 1) {
            table = child.children.front().key;
            for (const Block &string : child.children.front().children)
                record.strings.emplace_back(string.key, textOf(string.value));
        }
    }
    // The string table is named after the language and code page it is written in.
    if (!translated || table.compare(tableKey(record), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return record;
}

} // namespace com
