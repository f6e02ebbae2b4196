/*
 * Decodes the two nested formats of compiled resources: the flat run of entries in a .res file and
 * the tree of blocks in a version record. ReadRes steps from entry to entry and copies out each
 * one's data; the data of a version entry can then go to ReadVersionBlock, which recurses through
 * the blocks. The text and id readers advance an offset held by their caller, so fields must be
 * read in stored order. A failed bounds check gives up the whole result instead of returning part
 * of it.
 */
#include "CompiledResources.h"

#include "ResourceFiles.h"

namespace CompiledResources {
namespace {

using ResourceFiles::Le16;
using ResourceFiles::Le32;

// Rounds up to a multiple of four: 5 becomes 8, and 8 stays 8. The offset counts from the start of
// the whole array, so ReadBlock passes that array down rather than a slice, which would shift the
// padding.
qsizetype Aligned(qsizetype offset) { return (offset + 3) & ~qsizetype{3}; }

// A zero-terminated UTF-16 text at `offset`; moves `offset` past the terminator.
std::optional<QString> ReadText(const QByteArray& bytes, qsizetype& offset, qsizetype end) {
    QString text;
    while (offset + 2 <= end) {
        const char16_t unit = static_cast<char16_t>(Le16(bytes, offset));
        offset += 2;
        if (unit == 0) return text;
        text += QChar(unit);
    }
    // The text reached `end` without a terminator.
    return std::nullopt;
}

// A resource type or name: 0xFFFF and a number, or a text.
std::optional<QString> ReadId(const QByteArray& bytes, qsizetype& offset, qsizetype end) {
    // The bytes FF FF 02 00 become "#2".
    if (offset + 4 <= end && Le16(bytes, offset) == 0xFFFF) {
        const QString number = QStringLiteral("#%1").arg(Le16(bytes, offset + 2));
        offset += 4;
        return number;
    }
    return ReadText(bytes, offset, end);
}

std::optional<VersionBlock> ReadBlock(const QByteArray& bytes, qsizetype offset, qsizetype& length) {
    if (offset + 6 > bytes.size()) return std::nullopt;
    length = Le16(bytes, offset);
    const qsizetype end = offset + length;
    // Six bytes hold the three leading words. Refusing anything shorter also guarantees that the
    // loop over the children moves forward.
    if (length < 6 || end > bytes.size()) return std::nullopt;
    VersionBlock block;
    const qsizetype valueLength = Le16(bytes, offset + 2);
    block.isText = Le16(bytes, offset + 4) == 1;
    qsizetype at = offset + 6;
    const std::optional<QString> key = ReadText(bytes, at, end);
    if (!key) return std::nullopt;
    block.key = *key;
    at = Aligned(at);
    // A text value's length counts UTF-16 units, a binary value's counts bytes.
    const qsizetype valueBytes = block.isText ? valueLength * 2 : valueLength;
    if (at + valueBytes > end) return std::nullopt;
    block.value = bytes.mid(at, valueBytes);
    // Whatever is left of the block after the value is its children. A child's length leaves out
    // the padding behind it, so the position is aligned again after each one.
    at = Aligned(at + valueBytes);
    while (at < end) {
        qsizetype childLength = 0;
        std::optional<VersionBlock> child = ReadBlock(bytes, at, childLength);
        if (!child) return std::nullopt;
        block.children.push_back(std::move(*child));
        at = Aligned(at + childLength);
    }
    return block;
}

}  // namespace

std::optional<std::vector<Resource>> ReadRes(const QByteArray& bytes) {
    std::vector<Resource> resources;
    qsizetype offset = 0;
    while (offset < bytes.size()) {
        if (offset + 8 > bytes.size()) return std::nullopt;
        const qsizetype dataSize = Le32(bytes, offset), headerSize = Le32(bytes, offset + 4);
        const qsizetype headerEnd = offset + headerSize;
        if (headerSize < 16 || headerEnd + dataSize > bytes.size()) return std::nullopt;
        qsizetype at = offset + 8;
        const std::optional<QString> type = ReadId(bytes, at, headerEnd);
        // The name follows the type directly, so it is not tried when the type fails; the test of
        // `name` below then covers both.
        const std::optional<QString> name = type ? ReadId(bytes, at, headerEnd) : std::nullopt;
        at = Aligned(at);
        // Sixteen fixed bytes follow the padded names, with the language at 6.
        if (!name || at + 16 > headerEnd) return std::nullopt;
        // Data version (4 bytes) and memory flags (2) come before the language.
        const auto language = static_cast<uint16_t>(Le16(bytes, at + 6));
        // The marker entry has type 0 and no data; it is dropped wherever it occurs.
        if (!(dataSize == 0 && *type == QStringLiteral("#0"))) {
            resources.push_back({*type, *name, language, bytes.mid(headerEnd, dataSize)});
        }
        offset = Aligned(headerEnd + dataSize);
    }
    return resources;
}

std::optional<VersionBlock> ReadVersionBlock(const QByteArray& bytes) {
    qsizetype length = 0;
    return ReadBlock(bytes, 0, length);
}

// Searches direct children only and returns the first match, which lives as long as this block.
const VersionBlock* VersionBlock::Child(const QString& childKey) const {
    for (const VersionBlock& child : children) {
        if (child.key == childKey) return &child;
    }
    return nullptr;
}

// Stops at the first zero unit and ignores an odd last byte.
QString VersionBlock::Text() const {
    QString text;
    for (qsizetype i = 0; i + 1 < value.size(); i += 2) {
        const char16_t unit = static_cast<char16_t>(ResourceFiles::Le16(value, i));
        if (unit == 0) break;
        text += QChar(unit);
    }
    return text;
}

}  // namespace CompiledResources
