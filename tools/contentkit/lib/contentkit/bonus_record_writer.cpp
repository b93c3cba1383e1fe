/*
 * Serialises bonus records into one buffer and supplies two demo record lists.
 * BuildBonusRecordFile appends the header, grows the buffer with zeros to cover the records, then
 * patches each field at its fixed offset. Descriptions and titles collect in a separate pool that
 * is appended last, so the records carry offsets into it.
 */
#include "contentkit/bonus_record_writer.h"

#include "contentkit/le_bytes.h"

#include <algorithm>
#include <cstring>

namespace contentkit {

namespace {

constexpr uint32_t kBonusHeaderBytes = 16;

// Cuts the text to `width` - 1 bytes and writes no terminator itself: the field must already be
// zeroed, so that its last byte ends the text. An 8-byte field keeps 7 characters.
void PutBonusText(std::vector<uint8_t>& out, std::size_t at, const std::string& text, std::size_t width) {
    std::memcpy(out.data() + at, text.data(), std::min(text.size(), width - 1));
}

}  // namespace

std::vector<uint8_t> BuildBonusRecordFile(std::span<const BonusRecordEntry> records) {
    const uint32_t poolAt = kBonusHeaderBytes + kBonusRecordStride * static_cast<uint32_t>(records.size());
    std::vector<uint8_t> out;
    PutU32(out, static_cast<uint32_t>(records.size()));
    PutU32(out, kBonusRecordStride);
    PutU32(out, kBonusHeaderBytes);
    PutU32(out, poolAt);
    // Zeroes the whole record area first, since the writes below patch existing bytes and the
    // unwritten text tails must read as zero.
    out.resize(poolAt, 0);
    // The pool starts with an empty text, so that offset 0 means "none".
    std::vector<uint8_t> pool(1, 0);
    // Returns the text's start within the pool. For the demo's single record the description lands
    // at 1, after the leading zero, and its 53 characters and terminator put the title at 55.
    // Equal texts are stored again.
    const auto addText = [&pool](const std::string& text) {
        const auto at = static_cast<uint32_t>(pool.size());
        pool.insert(pool.end(), text.begin(), text.end());
        pool.push_back(0);
        return at;
    };
    for (std::size_t i = 0; i < records.size(); ++i) {
        const BonusRecordEntry& r = records[i];
        const std::size_t at = kBonusHeaderBytes + kBonusRecordStride * i;
        PutBonusText(out, at, r.id, 8);
        PutBonusText(out, at + 8, r.packageCode, 20);
        PatchU32(out, at + 28, static_cast<uint32_t>(r.flagA));
        PatchU32(out, at + 32, static_cast<uint32_t>(r.flagB));
        PatchU32(out, at + 36, static_cast<uint32_t>(r.storyNumber));
        PutBonusText(out, at + 40, r.packCode, 8);
        for (std::size_t m = 0; m < 4; ++m) PutBonusText(out, at + 48 + 8 * m, r.memberIds[m], 8);
        PatchU32(out, at + 80, static_cast<uint32_t>(r.clearMoney));
        PatchU32(out, at + 84, static_cast<uint32_t>(r.clearTacP));
        for (std::size_t w = 0; w < 4; ++w) PatchU32(out, at + 88 + 4 * w, r.clearParts[w]);
        PatchU32(out, at + 104, static_cast<uint32_t>(r.repeatMoney));
        PatchU32(out, at + 108, static_cast<uint32_t>(r.repeatTacP));
        PatchU32(out, at + 112, addText(r.description));
        // An empty title gets offset 0, while an empty description still adds a terminator and
        // gets an offset of its own.
        PatchU32(out, at + 116, r.title.empty() ? 0u : addText(r.title));
    }
    out.insert(out.end(), pool.begin(), pool.end());
    return out;
}

std::vector<BonusRecordEntry> DemoBonusRecords() {
    BonusRecordEntry side;
    side.id = "300";
    side.storyNumber = 1;
    side.clearMoney = 20000;
    side.clearTacP = 30;
    side.clearParts[0] = 0x6;  // part kinds 1 and 2
    side.repeatMoney = 5000;
    side.repeatTacP = 10;
    side.description = "A short side story between the second and third maps.";
    side.title = "Side Story";
    return {side};
}

std::vector<BonusRecordEntry> DemoBuiltinBonusRecords() {
    std::vector<BonusRecordEntry> records = DemoBonusRecords();
    // Relies on DemoBonusRecords putting record "300" first.
    records[0].packageCode = "300";
    BonusRecordEntry second;
    second.id = "301";
    second.packageCode = "301";
    second.storyNumber = 2;
    second.clearMoney = 10000;
    second.clearTacP = 20;
    second.repeatMoney = 2500;
    second.repeatTacP = 5;
    second.description = "A second side story, sold on its own.";
    second.title = "Side Story II";
    records.push_back(second);
    return records;
}

}  // namespace contentkit
