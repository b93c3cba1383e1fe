// Reading effect packages: header, animation data, sprites, cue lists and the sub-entry table around them.
#include "draw2d/effect/effect_package.h"

#include "app/files/pack_entry_table.h"
#include "base/byte_reader.h"

#include <algorithm>

namespace {

// Where the sprite records start: the first multiple of 16 at or past b + 4.
int64_t SpritesAt(int64_t tableBytes) { return (tableBytes + 4 + 15) / 16 * 16; }

}  // namespace

// A span shorter than 32 bytes yields the defaults, whose -1 values mean no child, no window and
// no start sound. The one size check covers each fixed offset below, the last being 26.
EffectHeader ReadEffectHeader(std::span<const uint8_t> h) {
    EffectHeader out;
    if (h.size() < static_cast<std::size_t>(kEffectHeaderSize)) return out;
    ByteReader in(h, "effect header");
    out.bits = in.U16At(0);
    out.startDelay = in.I16At(2);
    out.flags = in.U16At(4);
    out.zoomDelay = in.I16At(12);
    out.screenMode = in.U8At(15);
    out.childId = in.I16At(16);
    out.childOrder = in.I16At(18);
    out.windowStart = in.I16At(20);
    out.windowEnd = in.I16At(22);
    out.startSound = in.I16At(24);
    out.startCue = in.U8At(26);
    return out;
}

// Zoom value 25 gives 65536 and each step above it takes off 450.56, so 26 gives 65085 with the
// fraction cut towards zero.
int32_t EffectCameraZoom(int zoomValue) { return static_cast<int32_t>(65536.0 - (zoomValue - 25) * 450.56); }

int CopyEffectCues(std::span<const uint8_t> list, std::span<EffectCue> out) {
    if (out.empty()) return 0;
    // One element is held back for the end marker, so the write after the loop stays in range. An
    // incomplete pair at the tail is ignored: a 10-byte list holds two pairs.
    const std::size_t room = out.size() - 1;
    ByteReader in(list, "effect cue list");
    std::size_t n = 0;
    for (; n < room && (n + 1) * 4 <= list.size(); ++n) {
        const int16_t frame = in.I16At(n * 4);
        if (frame == -1) break;
        out[n] = EffectCue{frame, in.U16At(n * 4 + 2)};
    }
    out[n] = EffectCue{-1, 0};
    return static_cast<int>(n);
}

EffectSprite ReadEffectSprite(std::span<const uint8_t> r) {
    EffectSprite s{};
    if (r.size() < static_cast<std::size_t>(kEffectSpriteSize)) return s;
    ByteReader in(r, "effect sprite");
    // Colours lie 4 bytes apart from byte 0. Corners are interleaved x, y pairs from byte 24, so
    // corner 3 sits at 36 and 38.
    for (std::size_t k = 0; k < 4; ++k) {
        s.colors[k] = in.U32At(k * 4);
        s.cornerX[k] = in.I16At(24 + k * 4);
        s.cornerY[k] = in.I16At(26 + k * 4);
    }
    s.explicitStencil = in.U8At(16);
    s.depth = in.I16At(40);
    s.u = in.I16At(42);
    s.v = in.I16At(44);
    s.width = in.I16At(46);
    s.height = in.I16At(48);
    s.flags = in.U16At(50);
    s.blend = in.U8At(52);
    s.explicitStencilOn = in.U8At(53);
    s.textureIndex = in.U8At(55);
    return s;
}

// Keeps a view of the bytes without copying them, so they must outlive the object. Each early
// return leaves it invalid and without sprites.
EffectAnimation::EffectAnimation(std::span<const uint8_t> data) : data_(data) {
    if (data.size() < 4) return;
    ByteReader in(data, "effect animation");
    const auto b = static_cast<int32_t>(in.U32At(0));
    // The sum is taken in 64 bits because b comes from the data and could overflow 32. One frame
    // needs two table values, hence at least 4 bytes.
    if (b < 4 || b % 2 != 0 || static_cast<int64_t>(b) + 4 > static_cast<int64_t>(data.size())) return;
    tableBytes_ = b;
    const int64_t at = SpritesAt(b);
    // With b = 30 the records start at 48. If the data ends inside the padding, the start is held
    // at its size, so the count becomes 0 and not negative.
    spritesAt_ = static_cast<int32_t>(std::min<int64_t>(at, static_cast<int64_t>(data.size())));
    spriteCount_ = static_cast<int32_t>((static_cast<int64_t>(data.size()) - spritesAt_) / kEffectSpriteSize);
    valid_ = true;
}

bool EffectAnimation::FrameSprites(int frame, int32_t& first, int32_t& count) const {
    first = 0;
    count = 0;
    // Frame f runs from table value f to value f + 1, so the last value only closes a range: b = 8
    // holds 4 values and allows frames 0 to 2.
    if (!valid_ || frame < 0 || static_cast<int64_t>(frame) + 1 >= tableBytes_ / 2) return false;
    ByteReader in(data_, "effect frame table");
    const int32_t begin = in.I16At(4 + static_cast<std::size_t>(frame) * 2);
    const int32_t end = in.I16At(4 + static_cast<std::size_t>(frame + 1) * 2);
    if (begin < 0 || end < begin || end > spriteCount_) return false;
    first = begin;
    // StepEffectSlot fills a fixed index list of this capacity with count entries, without a check
    // of its own.
    count = std::min(end - begin, kEffectSpriteListCapacity);
    return true;
}

EffectSprite EffectAnimation::Sprite(int32_t n) const {
    if (n < 0 || n >= spriteCount_) return EffectSprite{};
    return ReadEffectSprite(data_.subspan(static_cast<std::size_t>(spritesAt_) +
                                              static_cast<std::size_t>(n) * kEffectSpriteSize,
                                          kEffectSpriteSize));
}

// The optional sub-entries have no fixed index but follow in order from 2: a header with only set
// 2 and slot cues has them at 2 and 3. A late failure leaves `out` partly filled, so use it only
// on kNone.
EffectPackageError ReadEffectPackage(std::span<const uint8_t> entry, EffectPackageView& out) {
    out = EffectPackageView{};
    const PackEntryTable table(entry);
    if (!table.IsValid()) return EffectPackageError::kNotATable;
    const std::span<const uint8_t> header = table.Entry(0);
    if (header.size() != static_cast<std::size_t>(kEffectHeaderSize)) return EffectPackageError::kBadHeader;
    const std::span<const uint8_t> animation = table.Entry(1);
    // The addresses must meet because headerAndAnimation spans both sub-entries from the header's
    // pointer.
    if (animation.empty() || animation.data() != header.data() + header.size()) {
        return EffectPackageError::kNotBackToBack;
    }
    if (!EffectAnimation(animation).IsValid()) return EffectPackageError::kBadAnimation;
    out.header = ReadEffectHeader(header);
    out.headerAndAnimation = std::span<const uint8_t>(header.data(), header.size() + animation.size());
    out.animation = animation;
    uint32_t n = 2;
    const auto take = [&](std::span<const uint8_t>& span) {
        span = table.Entry(n);
        ++n;
        return !span.empty();
    };
    const auto keyOf = [&](std::span<const uint8_t> span) {
        return static_cast<uint32_t>(span.data() - entry.data());
    };
    if (out.header.HasSet1()) {
        if (!take(out.set1Descriptor)) return EffectPackageError::kMissingSubEntry;
        out.set1Key = keyOf(out.set1Descriptor);
    }
    if (out.header.HasSet2()) {
        if (!take(out.set2Descriptor)) return EffectPackageError::kMissingSubEntry;
        out.set2Key = keyOf(out.set2Descriptor);
    }
    // The bit is tested first, so a list that the header does not announce uses up no index.
    if (out.header.HasGlobalCues() && !take(out.globalCues)) return EffectPackageError::kMissingSubEntry;
    if (out.header.HasSlotCues() && !take(out.slotCues)) return EffectPackageError::kMissingSubEntry;
    return EffectPackageError::kNone;
}

const char* EffectPackageErrorText(EffectPackageError error) {
    switch (error) {
    case EffectPackageError::kNone: return "no error";
    case EffectPackageError::kNotATable: return "the entry is no sub-entry table";
    case EffectPackageError::kBadHeader: return "the header is not 32 bytes";
    case EffectPackageError::kNotBackToBack: return "the animation data does not follow the header";
    case EffectPackageError::kBadAnimation: return "the frame table does not fit the animation data";
    case EffectPackageError::kMissingSubEntry: return "a sub-entry the header announces is missing";
    }
    return "unknown error";
}
