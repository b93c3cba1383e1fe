/*
 * Serialises one EffectSource into a package whose sub-entries are the header, the animation, then
 * whichever of the two texture descriptors and two cue lists the source's bits and flags ask for.
 * The helpers build the parts as separate byte vectors; WriteEffectPackage puts them in that
 * order, works out where the descriptors land and hands them to the table writer. A list filled
 * without its bit set is left out.
 */
#include "contentkit/effect_package_writer.h"

#include "contentkit/le_bytes.h"
#include "contentkit/pack_entry_table_writer.h"

namespace contentkit {
namespace {

// Always 32 bytes: the zero runs hold the later fields at their places.
std::vector<uint8_t> Header(const EffectSource& s) {
    std::vector<uint8_t> h;
    PutU16(h, s.bits);
    PutU16(h, static_cast<uint16_t>(s.startDelay));
    PutU16(h, s.flags);
    for (int i = 0; i < 6; ++i) PutU8(h, 0);
    PutU16(h, static_cast<uint16_t>(s.zoomDelay));
    PutU8(h, 0);
    PutU8(h, s.screenMode);
    PutU16(h, static_cast<uint16_t>(s.childId));
    PutU16(h, static_cast<uint16_t>(s.childOrder));
    PutU16(h, static_cast<uint16_t>(s.windowStart));
    PutU16(h, static_cast<uint16_t>(s.windowEnd));
    PutU16(h, static_cast<uint16_t>(s.startSound));
    PutU8(h, s.startCue);
    for (int i = 0; i < 5; ++i) PutU8(h, 0);
    return h;
}

// 0x11223344 becomes 0x44332211, which PutU32 stores as the bytes 11 22 33 44.
uint32_t ColorBytes(uint32_t rgba) {
    // R, G, B, A in memory: the little-endian word A << 24 | B << 16 | G << 8 | R.
    return (rgba >> 24 & 0xFFu) | (rgba >> 16 & 0xFFu) << 8 | (rgba >> 8 & 0xFFu) << 16 | (rgba & 0xFFu) << 24;
}

// A sprite is 56 bytes, its rectangle turned into corners in the order top left, top right, bottom
// left, bottom right. The sums are cut to 16 bits, so x + width and y + height must stay within
// int16_t.
void PutSprite(std::vector<uint8_t>& out, const EffectSpriteSource& s) {
    for (int k = 0; k < 4; ++k) PutU32(out, ColorBytes(s.color));
    for (int i = 0; i < 8; ++i) PutU8(out, 0);
    const int16_t right = static_cast<int16_t>(s.x + s.width);
    const int16_t bottom = static_cast<int16_t>(s.y + s.height);
    const int16_t corners[8] = {s.x, s.y, right, s.y, s.x, bottom, right, bottom};
    for (int16_t c : corners) PutU16(out, static_cast<uint16_t>(c));
    PutU16(out, static_cast<uint16_t>(s.depth));
    PutU16(out, static_cast<uint16_t>(s.u));
    PutU16(out, static_cast<uint16_t>(s.v));
    PutU16(out, static_cast<uint16_t>(s.uWidth));
    PutU16(out, static_cast<uint16_t>(s.vHeight));
    PutU16(out, s.flags);
    PutU8(out, s.blend);
    PutU8(out, 0);
    PutU8(out, 0);
    PutU8(out, s.textureIndex);
}

std::vector<uint8_t> Animation(const EffectSource& s) {
    std::vector<uint8_t> a;
    // The frame table: frame f's sprites are [table[f], table[f + 1]); one value past the last frame, and one more
    // so that b / 2 - 2 is the number of frames before the end test.
    const auto frames = static_cast<uint32_t>(s.frames.size());
    // Three frames with 1, 2 and 1 sprites give the table 0, 1, 3, 4, 4 and tableBytes 10, and 10
    // / 2 - 2 is 3. The size counts neither this 4-byte field nor the padding that brings the
    // sprites to a multiple of 16.
    const uint32_t tableBytes = (frames + 2) * 2;
    PutU32(a, tableBytes);
    // A running total in 16 bits: all frames together may hold at most 65535 sprites.
    uint16_t first = 0;
    for (const auto& frame : s.frames) {
        PutU16(a, first);
        first = static_cast<uint16_t>(first + frame.size());
    }
    PutU16(a, first);
    PutU16(a, first);
    while (a.size() % 16 != 0) PutU8(a, 0);
    for (const auto& frame : s.frames) {
        for (const EffectSpriteSource& sprite : frame) PutSprite(a, sprite);
    }
    return a;
}

std::vector<uint8_t> Descriptor(uint8_t count) {
    std::vector<uint8_t> d = {'G', 'N', 'F', ' ', 0, 0, 0, 0, 0, count, 0, 0, 0, 0, 0, 0};
    return d;
}

// The end marker is written even for an empty list. No cue may have frame -1, which is 0xFFFF as
// well.
std::vector<uint8_t> Cues(const std::vector<std::pair<int16_t, uint16_t>>& cues) {
    std::vector<uint8_t> c;
    for (const auto& [frame, cue] : cues) {
        PutU16(c, static_cast<uint16_t>(frame));
        PutU16(c, cue);
    }
    PutU16(c, 0xFFFF);
    PutU16(c, 0);
    return c;
}

}  // namespace

std::vector<uint8_t> WriteEffectPackage(const EffectSource& source, uint32_t* set1Key, uint32_t* set2Key) {
    std::vector<std::vector<uint8_t>> subs = {Header(source), Animation(source)};
    int set1At = -1;
    int set2At = -1;
    if ((source.bits & 0x1) != 0) {
        set1At = static_cast<int>(subs.size());
        subs.push_back(Descriptor(source.set1Count));
    }
    if ((source.bits & 0x2) != 0) {
        set2At = static_cast<int>(subs.size());
        subs.push_back(Descriptor(source.set2Count));
    }
    if ((source.bits & 0x40) != 0) subs.push_back(Cues(source.globalCues));
    if ((source.flags & 0x1000) != 0) subs.push_back(Cues(source.slotCues));
    // The table's data area starts after the 12-byte header and the count + 1 offsets.
    const auto dataAt = static_cast<uint32_t>(12 + (subs.size() + 1) * 4);
    // Valid only once subs is complete, since each further entry adds 4 to dataAt. With a 240-byte
    // animation and set 1 alone, the descriptor lies at 28 + 32 + 240 = 300; a voice list would
    // move it to 304.
    const auto offsetOf = [&](int index) {
        uint32_t at = dataAt;
        for (int i = 0; i < index; ++i) at += static_cast<uint32_t>(subs[static_cast<std::size_t>(i)].size());
        return at;
    };
    if (set1Key != nullptr) *set1Key = set1At >= 0 ? offsetOf(set1At) : 0;
    if (set2Key != nullptr) *set2Key = set2At >= 0 ? offsetOf(set2At) : 0;
    return WritePackEntryTable(subs);
}

}  // namespace contentkit
