#include "base/text_block.h"

namespace {

// Whether string index `index` lies in the offset table and names a string that starts in the block and ends with
// a zero byte inside it: it starts before `stringsEnd`, one past the block's last zero byte.
bool TextBlockStringInside(ByteReader& block, uint32_t tableOffset, uint32_t poolOffset, uint64_t stringsEnd,
                           uint64_t index) {
    const uint64_t slot = tableOffset + index * 4;
    if (slot + 4 > block.Size()) return false;
    const uint64_t start = poolOffset + uint64_t{block.U32At(static_cast<std::size_t>(slot), "string offset")};
    return start < stringsEnd;
}

}  // namespace

bool ReadTextBlockLayout(std::span<const uint8_t> block, TextBlockLayout& out) {
    out = TextBlockLayout{};
    if (block.size() < kTextBlockHeaderSize) return false;
    const uint8_t* bytes = block.data();
    ByteReader r(block, "text block");
    const uint32_t poolOffset = r.U32At(kTextBlockPoolField, "string pool offset");
    const uint32_t tableOffset = r.U32At(kTextBlockOffsetTableField, "string table offset");
    const uint32_t entryOffset = r.U32At(kTextBlockEntryTableField, "entry table offset");
    const uint32_t entryCount = r.U32At(kTextBlockEntryCountField, "entry count");
    if (poolOffset > block.size() || tableOffset > block.size()) return false;
    if (uint64_t{entryOffset} + uint64_t{entryCount} * kTextBlockEntrySize > block.size()) return false;

    uint64_t stringsEnd = block.size();
    while (stringsEnd > 0 && bytes[stringsEnd - 1] != 0) --stringsEnd;

    for (uint32_t i = 0; i < entryCount; ++i) {
        const uint8_t* entry = bytes + entryOffset + static_cast<std::size_t>(i) * kTextBlockEntrySize;
        if (!TextBlockStringInside(r, tableOffset, poolOffset, stringsEnd, TextEntryKey(entry))) return false;
        const uint64_t lineCount = TextEntryLineCount(entry);
        const uint64_t firstLine = TextEntryFirstLine(entry);
        // The last line's index must lie in the table before any line is looked at; that also bounds the loop.
        if (lineCount > 0 && tableOffset + (firstLine + lineCount) * 4 > block.size()) return false;
        for (uint64_t n = 0; n < lineCount; ++n) {
            if (!TextBlockStringInside(r, tableOffset, poolOffset, stringsEnd, firstLine + n)) return false;
        }
    }
    out.pool = reinterpret_cast<const char*>(bytes + poolOffset);
    out.offsetTable = bytes + tableOffset;
    out.entries = bytes + entryOffset;
    out.entryCount = entryCount;
    return true;
}
