// The record is a tree of blocks: length, value length, type, key, padding to a DWORD,
// the value, then the children, each on a DWORD boundary. The string table sits two
// levels down: root, "StringFileInfo", one table per language and code page, whose
// children are the entries, each a text value.
#include "platform/resource/VersionRecord.h"

#include "platform/resource/ByteReader.h"
#include "platform/resource/Resources.h"

#include <optional>

namespace {

constexpr WORD VERSION_RECORD_ID = 1;
constexpr WORD BLOCK_TEXT = 1;
constexpr std::size_t BLOCK_HEADER_SIZE = 6;

struct VERSION_BLOCK {
    std::size_t nStart{0};
    std::size_t nEnd{0};
    WORD wValueLength{0};
    WORD wType{0};
    std::u16string key;
    std::size_t nValue{0};    // where the value starts
    std::size_t nChildren{0}; // where the first child starts
};

std::size_t AlignedDWord(std::size_t n) { return (n + 3) & ~std::size_t(3); }

// The block starting at nStart, inside [nStart, nLimit); nullopt if it does not fit.
std::optional<VERSION_BLOCK> ReadBlock(std::span<const BYTE> record, std::size_t nStart, std::size_t nLimit) {
    CByteReader r(record, nStart);
    VERSION_BLOCK block;
    block.nStart = nStart;
    const WORD wLength = r.Word();
    block.wValueLength = r.Word();
    block.wType = r.Word();
    block.key = r.Text();
    r.AlignDWord();
    block.nEnd = nStart + wLength;
    block.nValue = r.Pos();
    const std::size_t nValueBytes = block.wType == BLOCK_TEXT ? 2u * block.wValueLength : block.wValueLength;
    block.nChildren = AlignedDWord(block.nValue + nValueBytes);
    if (r.Failed() || wLength < BLOCK_HEADER_SIZE || block.nEnd > nLimit || block.nValue > block.nEnd)
        return std::nullopt;
    return block;
}

// The child of parent with the given key, or with any key when key is empty.
std::optional<VERSION_BLOCK> FindChild(std::span<const BYTE> record, const VERSION_BLOCK& parent,
                                       std::u16string_view key) {
    for (std::size_t nAt = parent.nChildren; nAt < parent.nEnd;) {
        const std::optional<VERSION_BLOCK> child = ReadBlock(record, nAt, parent.nEnd);
        if (!child) return std::nullopt;
        if (key.empty() || child->key == key) return child;
        nAt = AlignedDWord(child->nEnd);
    }
    return std::nullopt;
}

} // namespace

std::u16string ReadVersionString(std::span<const BYTE> record, std::u16string_view key) {
    const std::optional<VERSION_BLOCK> root = ReadBlock(record, 0, record.size());
    if (!root || key.empty()) return {};
    const std::optional<VERSION_BLOCK> strings = FindChild(record, *root, u"StringFileInfo");
    if (!strings) return {};
    const std::optional<VERSION_BLOCK> table = FindChild(record, *strings, u"");
    if (!table) return {};
    const std::optional<VERSION_BLOCK> entry = FindChild(record, *table, key);
    if (!entry || entry->wType != BLOCK_TEXT) return {};
    return CByteReader(record.subspan(0, entry->nEnd), entry->nValue).Text();
}

std::u16string FindVersionString(std::u16string_view key) {
    return ReadVersionString(FindResource(RT_VERSION, VERSION_RECORD_ID), key);
}
