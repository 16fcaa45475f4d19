/*
 * Reads a version resource in two steps. readBlock first turns the nested blocks into a tree,
 * checking every length against the bytes and the enclosing block; readVersionResource then picks
 * the fixed numbers, the translation and the strings out of that tree by key. A fault at any depth
 * discards the whole result, so callers get a complete record or none.
 */
#include "com/VersionRecord.h"

#include "core/LittleEndian.h"

namespace com {

namespace {

// A block as read back; its value and children are slices of the resource.
struct Block {
    QString key;
    std::uint16_t valueLength = 0;
    bool text = false;
    QByteArray value;
    std::vector<Block> children;
};

// Reads the block at `start` and, by recursion, its children. `end` is set only on success, to the
// block's end before padding; the caller rounds it up to reach the next block. The depth limit
// bounds the recursion on nested input: a string sits at depth 3, below root, StringFileInfo and
// table.
std::optional<Block> readBlock(const forms::LittleEndianReader &bytes, qsizetype start, qsizetype *end, int depth = 0)
{
    auto word = [&](qsizetype at) { return bytes.at<std::uint16_t>(std::uint64_t(at)).value_or(0); };
    if (depth > 4 || start % 4 != 0 || bytes.size() - start < 6)
        return std::nullopt;
    const qsizetype length = word(start);
    // The length includes its own six-byte header. This minimum also means every child moves the
    // loop below forward.
    if (length < 6 || length > bytes.size() - start)
        return std::nullopt;
    const qsizetype limit = start + length;
    Block block;
    block.valueLength = word(start + 2);
    block.text = word(start + 4) == 1;
    qsizetype at = start + 6;
    for (;;) {
        // The key's closing zero must lie inside the block.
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
        // Rounds up to a multiple of four. The root's key ends at 6 + 32 = 38, so its value starts
        // at 40. If rounding passes the limit, the difference below is negative and the value is
        // refused.
        at = (at + 3) & ~qsizetype(3);
        if (valueBytes > limit - at)
            return std::nullopt;
        block.value = *bytes.bytesAt(std::uint64_t(at), std::uint64_t(valueBytes));
        at += valueBytes;
    }
    while (true) {
        at = (at + 3) & ~qsizetype(3);
        if (at >= limit)
            break;
        qsizetype childEnd = 0;
        std::optional<Block> child = readBlock(bytes, at, &childEnd, depth + 1);
        // The child was checked only against the whole resource, so it could still reach beyond
        // its parent.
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
    forms::LittleEndianReader units(value);
    QString text;
    // Stops at the closing zero or, if there is none, at the end of the value.
    while (const auto c = units.next<std::uint16_t>()) {
        if (*c == 0)
            break;
        text += QChar(*c);
    }
    return text;
}

} // namespace

std::optional<QString> VersionRecord::string(const QString &key) const
{
    // Keys match case-sensitively, and the first of several equal keys wins.
    for (const auto &[name, value] : strings)
        if (name == key)
            return value;
    return std::nullopt;
}

QString VersionRecord::tableKey() const
{
    // Four digits each, padded with zeros: 0x0804 and 1200 give "080404B0".
    return QStringLiteral("%1%2").arg(language, 4, 16, QLatin1Char('0')).arg(codePage, 4, 16, QLatin1Char('0')).toUpper();
}

std::optional<VersionRecord> readVersionResource(const QByteArray &bytes)
{
    qsizetype end = 0;
    const std::optional<Block> root = readBlock(forms::LittleEndianReader(bytes), 0, &end);
    if (!root || root->key != QLatin1String("VS_VERSION_INFO") || root->value.size() != kFixedInfoSize)
        return std::nullopt;
    const forms::LittleEndianReader fixed(root->value);
    // The size check above keeps indexes 0 to 12 in range, so the result can be dereferenced.
    auto dword = [&](int index) { return *fixed.at<std::uint32_t>(4 * std::uint64_t(index)); };
    if (dword(0) != kFixedInfoSignature)
        return std::nullopt;
    VersionRecord record;
    // Each 32-bit field holds two parts, the high half first: 0x00010002 reads as 1, 2.
    record.fileVersion = {std::uint16_t(dword(2) >> 16), std::uint16_t(dword(2)), std::uint16_t(dword(3) >> 16),
                          std::uint16_t(dword(3))};
    record.productVersion = {std::uint16_t(dword(4) >> 16), std::uint16_t(dword(4)), std::uint16_t(dword(5) >> 16),
                             std::uint16_t(dword(5))};
    record.isLibrary = dword(9) == kFileTypeLibrary;
    // The record's defaults already form a valid table name, so a matching name alone wouldn't
    // prove that a translation was read. The comparison waits until after the loop because the two
    // blocks may come in either order.
    bool translated = false;
    QString table;
    for (const Block &child : root->children) {
        if (child.key == QLatin1String("VarFileInfo")) {
            for (const Block &var : child.children) {
                const forms::LittleEndianReader translation(var.value);
                if (var.key == QLatin1String("Translation") && var.value.size() >= 4) {
                    record.language = *translation.at<std::uint16_t>(0);
                    record.codePage = *translation.at<std::uint16_t>(2);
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
    if (!translated || table.compare(record.tableKey(), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    return record;
}

} // namespace com
