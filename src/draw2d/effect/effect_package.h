// The effect package of one effect animation, as it lies in its archive entry: a table of sub-entries holding the
// 32-byte header, the animation data (frame table and 56-byte sprite records) back to back, then, as the header's
// bits say, texture descriptors of set 1 and set 2, the global cue list and the slot cue table.
//
// Packages are file input: the reader checks the header, the frame table and every sub-entry against the entry
// before anything is bound, and the frame and cue readers stay inside the data they are given.
#pragma once
#include <cstdint>
#include <span>

inline constexpr int kEffectHeaderSize = 32;
inline constexpr int kEffectSpriteSize = 56;
// The sprites of one frame that are drawn; a frame with more is cut.
inline constexpr int kEffectSpriteListCapacity = 1024;
inline constexpr uint16_t kEffectNoSoundSheet = 600;

// The header's fields (little-endian in the package).
struct EffectHeader {
    uint16_t bits = 0;        // bit 0 texture set 1, bit 1 texture set 2, bit 6 global cue list, bits 7..15 zoom value
    int16_t startDelay = 0;   // low 14 bits
    uint16_t flags = 0;       // bits 0..10 sound sheet (600 none), bit 12 slot cue table, bit 13 camera zoom
    int16_t zoomDelay = 0;
    uint8_t screenMode = 0;
    int16_t childId = -1;
    int16_t childOrder = 0;
    int16_t windowStart = -1;
    int16_t windowEnd = 0;
    int16_t startSound = -1;
    uint8_t startCue = 0;

    bool HasSet1() const { return (bits & 0x1) != 0; }
    bool HasSet2() const { return (bits & 0x2) != 0; }
    bool HasGlobalCues() const { return (bits & 0x40) != 0; }
    bool HasSlotCues() const { return (flags & 0x1000) != 0; }
    bool HasCameraZoom() const { return (flags & 0x2000) != 0; }
    uint16_t SoundSheet() const { return flags & 0x7ff; }
    int ZoomValue() const { return bits >> 7; }
};
EffectHeader ReadEffectHeader(std::span<const uint8_t> header);
// Byte offset of the flag word in the header (the event layer's silence clears its slot-cue bit).
inline constexpr int kEffectHeaderFlagsOffset = 4;
// Byte offset of the screen-mode byte in the header (a setter of the player writes it).
inline constexpr int kEffectHeaderScreenModeOffset = 15;

// The camera zoom a package asks for with zoom value v: trunc(65536 - (v - 25) x 450.56).
int32_t EffectCameraZoom(int zoomValue);

// One cue: at `frame`, play `cue`. Frame -1 ends a list.
struct EffectCue {
    int16_t frame;
    uint16_t cue;
};

// Copies a cue list from package bytes into `out`: at most out.size() - 1 pairs, stopping at the end marker, and
// always ending with one. Returns the pairs copied before the marker.
int CopyEffectCues(std::span<const uint8_t> list, std::span<EffectCue> out);

// One sprite record.
struct EffectSprite {
    uint32_t colors[4];  // corners 0..3, bytes R, G, B, A
    uint8_t explicitStencil;
    int16_t cornerX[4], cornerY[4];  // top-left, top-right, bottom-left, bottom-right
    int16_t depth;
    int16_t u, v, width, height;
    uint16_t flags;  // bit 0 set 2, 1 inset, 2 untextured, 3-4 stencil, 5 mirror v, 6 mirror h, 8-10 screen-fixed
    uint8_t blend;
    uint8_t explicitStencilOn;
    uint8_t textureIndex;
};
EffectSprite ReadEffectSprite(std::span<const uint8_t> record);

// The animation data: i32 b, b / 2 i16 frame-table values, padding to a multiple of 16 at or past b + 4, sprites.
class EffectAnimation {
public:
    EffectAnimation() = default;
    explicit EffectAnimation(std::span<const uint8_t> data);
    // The header of the data and its frame table lie inside it, and b is even and positive.
    bool IsValid() const { return valid_; }
    // b, the frame table's size in bytes (0 when invalid).
    int32_t TableBytes() const { return valid_ ? tableBytes_ : 0; }
    int32_t SpriteCount() const { return spriteCount_; }
    // The sprites of frame f: [first, first + count), cut at kEffectSpriteListCapacity. A frame outside the table or
    // whose range runs backwards or past the sprite records has none.
    bool FrameSprites(int frame, int32_t& first, int32_t& count) const;
    EffectSprite Sprite(int32_t n) const;

private:
    std::span<const uint8_t> data_;
    int32_t tableBytes_ = 0;
    int32_t spritesAt_ = 0;
    int32_t spriteCount_ = 0;
    bool valid_ = false;
};

// A package entry taken apart. Every span lies inside the entry.
struct EffectPackageView {
    EffectHeader header;
    // Sub-entries 0 and 1 as one block (the header, then the animation data).
    std::span<const uint8_t> headerAndAnimation;
    std::span<const uint8_t> animation;
    // Texture descriptors and their byte offsets in the entry (the key of their textures' names).
    std::span<const uint8_t> set1Descriptor, set2Descriptor;
    uint32_t set1Key = 0, set2Key = 0;
    std::span<const uint8_t> globalCues, slotCues;
};

enum class EffectPackageError {
    kNone,
    kNotATable,        // the entry is no sub-entry table
    kBadHeader,        // sub-entry 0 is not 32 bytes
    kNotBackToBack,    // sub-entry 1 does not follow sub-entry 0
    kBadAnimation,     // the frame table does not fit the animation data
    kMissingSubEntry,  // a sub-entry the header announces is missing
};
// Takes a package entry apart; kNone when every check passed.
EffectPackageError ReadEffectPackage(std::span<const uint8_t> entry, EffectPackageView& out);
const char* EffectPackageErrorText(EffectPackageError error);
