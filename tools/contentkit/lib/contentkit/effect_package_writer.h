// Writer of effect packages (draw2d/effect/effect_package.h) from an editable source: header fields, frames of sprites and
// cue lists. The package's texture descriptors are "GNF " blocks naming the count of their set.
#pragma once
#include <cstdint>
#include <vector>

namespace contentkit {

struct EffectSpriteSource {
    // A rectangle in effect units about the effect's origin (screen pixels at scale 1).
    int16_t x = 0, y = 0, width = 0, height = 0;
    uint32_t color = 0xFFFFFFFFu;  // R, G, B, A from the high byte down
    int16_t depth = 0;
    int16_t u = 0, v = 0, uWidth = 0, vHeight = 0;
    uint16_t flags = 0;
    uint8_t blend = 1;
    uint8_t textureIndex = 0;
};

struct EffectSource {
    // Header.
    uint16_t bits = 0;
    int16_t startDelay = 0;
    uint16_t flags = 600;
    int16_t zoomDelay = 0;
    uint8_t screenMode = 3;
    int16_t childId = -1;
    int16_t childOrder = 0;
    int16_t windowStart = -1;
    int16_t windowEnd = 0;
    int16_t startSound = -1;
    uint8_t startCue = 0;
    // One list of sprites per frame.
    std::vector<std::vector<EffectSpriteSource>> frames;
    // Texture counts of set 1 and set 2 (used when the header's bits 0 and 1 ask for them).
    uint8_t set1Count = 0, set2Count = 0;
    // Cue lists as (frame, cue) pairs, the end marker added by the writer.
    std::vector<std::pair<int16_t, uint16_t>> globalCues, slotCues;
};

// The package as a sub-entry table. set1Key and set2Key receive the byte offsets of the texture descriptors within
// it (0 when absent), which name the set's textures in the effect texture archive.
std::vector<uint8_t> WriteEffectPackage(const EffectSource& source, uint32_t* set1Key = nullptr,
                                        uint32_t* set2Key = nullptr);

}  // namespace contentkit
