// Reading effect packages: header, animation data, sprites, cue lists and the sub-entry table around them.
#include "draw2d/effect/effect_package.h"

#include "app/files/pack_entry_table.h"

#include <algorithm>

namespace {

uint16_t U16(std::span<const uint8_t> b, std::size_t at) {
    return at + 2 <= b.size() ? static_cast<uint16_t>(b[at] | b[at + 1] << 8) : 0;
}
int16_t I16(std::span<const uint8_t> b, std::size_t at) { return static_cast<int16_t>(U16(b, at)); }
uint32_t U32(std::span<const uint8_t> b, std::size_t at) {
    return at + 4 <= b.size() ? static_cast<uint32_t>(U16(b, at)) | static_cast<uint32_t>(U16(b, at + 2)) << 16 : 0;
}

// Where the sprite records start: the first multiple of 16 at or past b + 4.
int64_t SpritesAt(int64_t tableBytes) { return (tableBytes + 4 + 15) / 16 * 16; }

}  // namespace

EffectHeader ReadEffectHeader(std::span<const uint8_t> h) {
    EffectHeader out;
    if (h.size() < static_cast<std::size_t>(kEffectHeaderSize)) return out;
    out.bits = U16(h, 0);
    out.startDelay = I16(h, 2);
    out.flags = U16(h, 4);
    out.zoomDelay = I16(h, 12);
    out.screenMode = h[15];
    out.childId = I16(h, 16);
    out.childOrder = I16(h, 18);
    out.windowStart = I16(h, 20);
    out.windowEnd = I16(h, 22);
    out.startSound = I16(h, 24);
    out.startCue = h[26];
    return out;
}

int32_t EffectCameraZoom(int zoomValue) { return static_cast<int32_t>(65536.0 - (zoomValue - 25) * 450.56); }

int CopyEffectCues(std::span<const uint8_t> list, std::span<EffectCue> out) {
    if (out.empty()) return 0;
    const std::size_t room = out.size() - 1;
    std::size_t n = 0;
    for (; n < room && (n + 1) * 4 <= list.size(); ++n) {
        const int16_t frame = I16(list, n * 4);
        if (frame == -1) break;
        out[n] = EffectCue{frame, U16(list, n * 4 + 2)};
    }
    out[n] = EffectCue{-1, 0};
    return static_cast<int>(n);
}

EffectSprite ReadEffectSprite(std::span<const uint8_t> r) {
    EffectSprite s{};
    if (r.size() < static_cast<std::size_t>(kEffectSpriteSize)) return s;
    for (std::size_t k = 0; k < 4; ++k) {
        s.colors[k] = U32(r, k * 4);
        s.cornerX[k] = I16(r, 24 + k * 4);
        s.cornerY[k] = I16(r, 26 + k * 4);
    }
    s.explicitStencil = r[16];
    s.depth = I16(r, 40);
    s.u = I16(r, 42);
    s.v = I16(r, 44);
    s.width = I16(r, 46);
    s.height = I16(r, 48);
    s.flags = U16(r, 50);
    s.blend = r[52];
    s.explicitStencilOn = r[53];
    s.textureIndex = r[55];
    return s;
}

EffectAnimation::EffectAnimation(std::span<const uint8_t> data) : data_(data) {
    if (data.size() < 4) return;
    const auto b = static_cast<int32_t>(U32(data, 0));
    if (b < 4 || b % 2 != 0 || static_cast<int64_t>(b) + 4 > static_cast<int64_t>(data.size())) return;
    tableBytes_ = b;
    const int64_t at = SpritesAt(b);
    spritesAt_ = static_cast<int32_t>(std::min<int64_t>(at, static_cast<int64_t>(data.size())));
    spriteCount_ = static_cast<int32_t>((static_cast<int64_t>(data.size()) - spritesAt_) / kEffectSpriteSize);
    valid_ = true;
}

bool EffectAnimation::FrameSprites(int frame, int32_t& first, int32_t& count) const {
    first = 0;
    count = 0;
    if (!valid_ || frame < 0 || static_cast<int64_t>(frame) + 1 >= tableBytes_ / 2) return false;
    const int32_t begin = I16(data_, 4 + static_cast<std::size_t>(frame) * 2);
    const int32_t end = I16(data_, 4 + static_cast<std::size_t>(frame + 1) * 2);
    if (begin < 0 || end < begin || end > spriteCount_) return false;
    first = begin;
    count = std::min(end - begin, kEffectSpriteListCapacity);
    return true;
}

EffectSprite EffectAnimation::Sprite(int32_t n) const {
    if (n < 0 || n >= spriteCount_) return EffectSprite{};
    return ReadEffectSprite(data_.subspan(static_cast<std::size_t>(spritesAt_) +
                                              static_cast<std::size_t>(n) * kEffectSpriteSize,
                                          kEffectSpriteSize));
}

EffectPackageError ReadEffectPackage(std::span<const uint8_t> entry, EffectPackageView& out) {
    out = EffectPackageView{};
    const PackEntryTable table(entry);
    if (!table.IsValid()) return EffectPackageError::kNotATable;
    const std::span<const uint8_t> header = table.Entry(0);
    if (header.size() != static_cast<std::size_t>(kEffectHeaderSize)) return EffectPackageError::kBadHeader;
    const std::span<const uint8_t> animation = table.Entry(1);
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
