/*
 * Collects skin records in per-kind byte tables and serialises them into a layout block and a
 * style block. Each adding method packs its fields in a fixed order, appends the record to its
 * table and returns the index by which later records refer to it, so points come before the images
 * that use them, and elements before the parts that hold them. Strings go into a shared pool and
 * are referred to by byte offset. The two build methods only read this state, so they belong after
 * the last addition, and both must see the same content because the style block repeats part
 * counts from the tables.
 */
#include "contentkit/skin_writer.h"

#include "contentkit/le_bytes.h"
#include "draw2d/skin/skin_format.h"

#include <bit>
#include <cstring>

namespace contentkit {

namespace {

// Stores the float's bit pattern unchanged: 1.0 goes out as the word 0x3F800000.
void PutF32(std::vector<uint8_t>& out, float v) { PutU32(out, std::bit_cast<uint32_t>(v)); }

// The kind only selects the record size, so it must match the table passed in. The index is taken
// before the insert: a table of 40 bytes with 20-byte records returns 2.
uint16_t Append(std::vector<uint8_t>& table, int kind, const std::vector<uint8_t>& record) {
    const auto index = static_cast<uint16_t>(table.size() / skinfmt::kRecordSize[static_cast<std::size_t>(kind)]);
    std::vector<uint8_t> padded = record;
    // Zero-fills a short record and cuts a long one, so the table stays a whole multiple of the
    // record size. Without this, the index division and later record positions would be off.
    padded.resize(skinfmt::kRecordSize[static_cast<std::size_t>(kind)], 0);
    table.insert(table.end(), padded.begin(), padded.end());
    return index;
}

}  // namespace

SkinBuilder::SkinBuilder() {
    // Entry 0 of the text pool is the empty string.
    textPool_.push_back(0);
}

// Returns the byte offset of a zero-terminated copy. After construction "JP" lands at offset 1 and
// takes three bytes, so the next string starts at 4. Equal strings are not merged; only empty ones
// share an offset, 0.
uint32_t SkinBuilder::PoolString(const std::string& text) {
    if (text.empty()) return 0;
    const auto offset = static_cast<uint32_t>(textPool_.size());
    textPool_.insert(textPool_.end(), text.begin(), text.end());
    textPool_.push_back(0);
    return offset;
}

// An image refers to its points as a first index and a count, so the points of one shape must be
// appended one after another with no other point of that kind between them.
uint16_t SkinBuilder::PointA(float x, float y) {
    std::vector<uint8_t> r;
    PutF32(r, x);
    PutF32(r, y);
    return Append(tables_[0], 0, r);
}
uint16_t SkinBuilder::PointB(float x, float y, uint32_t color) {
    std::vector<uint8_t> r;
    PutF32(r, x);
    PutF32(r, y);
    PutU32(r, color);
    return Append(tables_[1], 1, r);
}
uint16_t SkinBuilder::PointC(float x, float y, float u, float v) {
    std::vector<uint8_t> r;
    PutF32(r, x);
    PutF32(r, y);
    PutF32(r, u);
    PutF32(r, v);
    return Append(tables_[2], 2, r);
}
uint16_t SkinBuilder::PointD(float x, float y, uint32_t color, float u, float v) {
    std::vector<uint8_t> r;
    PutF32(r, x);
    PutF32(r, y);
    PutU32(r, color);
    PutF32(r, u);
    PutF32(r, v);
    return Append(tables_[3], 3, r);
}

// The first and count select a run of point records added earlier.
uint16_t SkinBuilder::Image(int kind, uint16_t first, uint16_t count, const SkinImageParams& params) {
    std::vector<uint8_t> r = {params.flags, 0, 0, 0};
    PutU16(r, first);
    PutU16(r, count);
    PutU16(r, params.drawBits);
    PutU8(r, params.textureBits);
    PutU8(r, params.bindByte);
    PutU32(r, params.outlineColor);
    PutF32(r, params.outlineWidth);
    // Odd kinds carry a trailing fill colour, making 24 bytes of fields against 20 for even kinds;
    // for an even kind the fill colour in the parameters is ignored.
    if (kind % 2 == 1) PutU32(r, params.fillColor);
    return Append(tables_[static_cast<std::size_t>(kind)], kind, r);
}

uint16_t SkinBuilder::Chip(uint16_t pointPair, uint16_t programId, uint16_t parameter, uint8_t flags) {
    std::vector<uint8_t> r = {flags, 0, 0, 0};
    PutU16(r, pointPair);
    PutU16(r, 0);
    PutU16(r, programId);
    PutU16(r, parameter);
    return Append(tables_[13], 13, r);
}

uint16_t SkinBuilder::Text(const SkinTextParams& params) {
    std::vector<uint8_t> r = {params.flags, 0, 0, 0};
    // Pools the strings while the record is being built, so the record holds offsets, not text. An
    // empty column becomes offset 0.
    for (const std::string& column : params.columns) PutU32(r, PoolString(column));
    // Keeps the column strings themselves too, one entry per call, in call order.
    textColumns_.push_back(params.columns);
    PutF32(r, params.x);
    PutF32(r, params.y);
    PutU32(r, params.color);
    PutU32(r, 0);
    PutU8(r, params.charSpacing);
    PutU8(r, params.lineSpacing);
    // The font index keeps its low four bits, so 0 to 15 survive and 17 would be stored as 1.
    PutU8(r, static_cast<uint8_t>(params.font & 0xf));
    // Alignment sits in the top two bits of its byte: 2 becomes 0x80.
    PutU8(r, static_cast<uint8_t>((params.alignment & 3) << 6));
    PutU8(r, params.outlineBits);
    PutU8(r, 0);
    PutU16(r, params.callbackId);
    PutU8(r, params.styleBits);
    PutU8(r, params.palette);
    PutU8(r, static_cast<uint8_t>(params.proportional));
    PutU8(r, static_cast<uint8_t>(params.proportionalColumn1));
    return Append(tables_[14], 14, r);
}

uint16_t SkinBuilder::Number(const SkinNumberParams& params) {
    std::vector<uint8_t> r = {params.flags, 0, 0, 0};
    PutF32(r, params.x);
    PutF32(r, params.y);
    PutU32(r, params.color);
    PutU8(r, params.spacing);
    PutU8(r, 0);
    PutU8(r, params.font);
    PutU8(r, params.palette);
    PutU8(r, params.outlineBits);
    PutU8(r, params.signBits);
    PutU8(r, params.digits);
    PutU8(r, 0);
    PutU16(r, static_cast<uint16_t>(params.value));
    PutU16(r, static_cast<uint16_t>(params.proportional));
    return Append(tables_[15], 15, r);
}

uint16_t SkinBuilder::SubPart(float x, float y, int targetKind, uint16_t targetIndex, uint8_t callback,
                              bool extended, uint8_t flags) {
    std::vector<uint8_t> r = {flags, 0, 0, 0};
    PutF32(r, x);
    PutF32(r, y);
    PutU16(r, targetIndex);
    PutU8(r, static_cast<uint8_t>(targetKind));
    PutU8(r, callback);
    // Extended sub-parts live in a table of their own, so the returned index counts within 18 or
    // 16, and the element that refers to it must name the same kind.
    const int kind = extended ? 18 : 16;
    return Append(tables_[static_cast<std::size_t>(kind)], kind, r);
}

uint16_t SkinBuilder::FrameInstance(float x0, float y0, float x1, float y1, uint16_t namedPart, uint16_t callback,
                                    uint8_t flags) {
    std::vector<uint8_t> r = {flags, 0, 0, 0};
    PutF32(r, x0);
    PutF32(r, y0);
    PutF32(r, x1);
    PutF32(r, y1);
    PutU16(r, namedPart);
    PutU16(r, callback);
    return Append(tables_[17], 17, r);
}

uint16_t SkinBuilder::Frame(float x0, float y0, float x1, float y1,
                            const std::array<std::array<uint16_t, 2>, 9>& ranges) {
    std::vector<uint8_t> r;
    PutF32(r, x0);
    PutF32(r, y0);
    PutF32(r, x1);
    PutF32(r, y1);
    // Nine pairs of first element and element count, one per slice, written in the order the
    // caller supplies.
    for (const auto& range : ranges) {
        PutU16(r, range[0]);
        PutU16(r, range[1]);
    }
    return Append(tables_[22], 22, r);
}

uint16_t SkinBuilder::Element(int kind, uint16_t index) {
    std::vector<uint8_t> r;
    PutU16(r, index);
    // Goes through a signed byte, so a negative kind keeps its two's complement form: -1 is stored
    // as 0xFF.
    PutU8(r, static_cast<uint8_t>(static_cast<int8_t>(kind)));
    PutU8(r, 0);
    return Append(tables_[19], 19, r);
}

// Turns a list of kind and index pairs into one contiguous run, returned as first element and
// count. The first index is read before appending; an empty list gives a count of 0. A part's
// whole list must be passed at once, since a run cannot have gaps.
std::array<uint16_t, 2> SkinBuilder::Elements(const std::vector<std::array<int, 2>>& kindIndex) {
    const uint16_t first = Count(19);
    for (const auto& e : kindIndex) Element(e[0], static_cast<uint16_t>(e[1]));
    return {first, static_cast<uint16_t>(kindIndex.size())};
}

uint16_t SkinBuilder::PartGroup(std::array<uint16_t, 2> run, uint8_t flags) {
    std::vector<uint8_t> r = {flags, 0, 0, 0};
    PutU16(r, run[0]);
    PutU16(r, run[1]);
    return Append(tables_[20], 20, r);
}

uint16_t SkinBuilder::ProgramPart(std::array<uint16_t, 2> run, uint16_t programId, uint16_t parameter,
                                  uint8_t flags) {
    std::vector<uint8_t> r = {flags, 0, 0, 0};
    PutU16(r, run[0]);
    PutU16(r, run[1]);
    PutU16(r, programId);
    PutU16(r, parameter);
    return Append(tables_[21], 21, r);
}

uint16_t SkinBuilder::NamedPart(std::array<uint16_t, 2> run, int16_t frame, uint8_t flags) {
    std::vector<uint8_t> r = {flags, 0, 0, 0};
    PutU16(r, run[0]);
    PutU16(r, run[1]);
    // The signed frame index keeps its bits, so -1 is written as 0xFFFF.
    PutU16(r, static_cast<uint16_t>(frame));
    return Append(tables_[23], 23, r);
}

// Entries keep the order of the calls, and a repeated name is added again, not replaced.
void SkinBuilder::Name(int dictionary, const std::string& name, uint32_t recordIndex) {
    names_[static_cast<std::size_t>(dictionary)].emplace_back(name, recordIndex);
}

uint16_t SkinBuilder::Raw(int table, const std::vector<uint8_t>& record) {
    return Append(tables_[static_cast<std::size_t>(table)], table, record);
}

uint16_t SkinBuilder::Count(int table) const {
    // The text pool is kept outside the record tables and has no record size, so its count is in
    // bytes.
    if (table == skinfmt::kTableTextPool) return static_cast<uint16_t>(textPool_.size());
    return static_cast<uint16_t>(tables_[static_cast<std::size_t>(table)].size() /
                                 skinfmt::kRecordSize[static_cast<std::size_t>(table)]);
}

std::vector<uint8_t> SkinBuilder::BuildLayout() const {
    std::vector<uint8_t> out;
    PutU32(out, 0);
    PutU32(out, 0);
    PutF32(out, designWidth);
    PutF32(out, designHeight);
    for (const auto& names : names_) PutU32(out, static_cast<uint32_t>(names.size()));
    const std::size_t offsets = out.size();
    // Reserves one word per table for its offset; the words are patched as each table is placed,
    // since positions are known only then.
    out.resize(out.size() + 4 * skinfmt::kTableCount, 0);
    // Name tables: record indices (24..26), key offsets (27..29) into the key pool (30).
    std::vector<uint8_t> keyPool;
    std::array<std::vector<uint8_t>, 3> records, keys;
    for (std::size_t d = 0; d < 3; ++d) {
        for (const auto& [name, index] : names_[d]) {
            PutU32(records[d], index);
            // Key offsets count from the start of the key pool, not of the block, and run on
            // across the dictionaries: names "a" and "bcd" get 0 and 2.
            PutU32(keys[d], static_cast<uint32_t>(keyPool.size()));
            keyPool.insert(keyPool.end(), name.begin(), name.end());
            keyPool.push_back(0);
        }
    }
    // Pads to a four-byte boundary before recording the offset, so the offset points at the
    // table's first byte and not at the padding. Offsets are measured from the start of the block,
    // and an empty table still gets one.
    auto place = [&](int table, const std::vector<uint8_t>& bytes) {
        while (out.size() % 4 != 0) out.push_back(0);
        PatchU32(out, offsets + 4 * static_cast<std::size_t>(table), static_cast<uint32_t>(out.size()));
        out.insert(out.end(), bytes.begin(), bytes.end());
    };
    for (int t = 0; t < 24; ++t) {
        place(t, t == skinfmt::kTableTextPool ? textPool_ : tables_[static_cast<std::size_t>(t)]);
    }
    for (int d = 0; d < 3; ++d) place(24 + d, records[static_cast<std::size_t>(d)]);
    for (int d = 0; d < 3; ++d) place(27 + d, keys[static_cast<std::size_t>(d)]);
    // The key pool is last, so it ends where the block ends.
    PatchU32(out, offsets + 4 * 30, static_cast<uint32_t>(out.size()));
    out.insert(out.end(), keyPool.begin(), keyPool.end());
    return out;
}

std::vector<uint8_t> SkinBuilder::BuildStyle() const {
    std::vector<uint8_t> out;
    // Record counts of the group, program and named-part tables.
    PutU32(out, Count(20));
    PutU32(out, Count(21));
    PutU32(out, Count(23));
    for (int i = 0; i < 4; ++i) PutU32(out, 0);
    PutF32(out, slantAngle);
    PutU32(out, 640);
    PutU32(out, 0);
    // The colours are written without a count, unlike the fonts below, so their number is fixed by
    // the array and not stated in the block.
    for (uint32_t color : colors) PutU32(out, color);
    for (int i = 0; i < 32; ++i) PutU32(out, 0);
    PutU32(out, static_cast<uint32_t>(fonts.size()));
    for (const SkinFontParams& font : fonts) {
        for (int16_t size : font.sizes) PutU16(out, static_cast<uint16_t>(size));
    }
    // The table after the fonts, which the skin remembers and does not read: empty.
    PutU32(out, 0);
    return out;
}

}  // namespace contentkit
