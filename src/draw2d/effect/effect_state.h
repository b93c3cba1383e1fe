// The effect player's process-wide records shared by the slots (effect_player.cpp) and the loader
// (effect_loader.cpp): the 64 package records, the loader state and the slot array.
#pragma once
#include "app/files/file_loader.h"
#include "draw2d/effect/effect_slots.h"
#include "draw2d/texture_group.h"

#include <array>
#include <cstdint>

struct EffectAnimPackage {
    PendingTextureGroup set1;
    PendingTextureGroup set2;
    uint8_t* data = nullptr;  // owned copy of header and animation data (dynamically loaded packages)
    LoadResult kept;          // the kept load buffer of a preloaded package
    uint8_t* header = nullptr;
    const uint8_t* animation = nullptr;
    uint32_t animationSize = 0;
    int16_t id = -1;
    uint8_t ready = 0;
};

struct EffectZoomRequest {
    bool pending = false;
    int32_t phase = 0;  // 0 counting down, 1 waiting for the camera
    int32_t delay = 0;
    int32_t value = 0;
};

struct EffectLoaderState {
    int32_t state = kEffectLoaderIdle;
    int32_t requestingSlot = 0;
    EffectAnimPackage* package = nullptr;
    int16_t id = -1;
    bool texturesLoaded = false;
    bool synchronous = false;
    LoadResult load;
    EffectZoomRequest zoom;
};

namespace effect_internal {

std::array<EffectSlot, kEffectSlotCount>& Slots();
std::array<EffectAnimPackage, kEffectPackageCount>& Packages();
EffectLoaderState& Loader();
int32_t PreloadedCount();

// The package record holding id (-1: none).
int FindPackage(int id);
// Frees a dynamically loaded package: its data, textures and id.
void FreePackage(EffectAnimPackage& package);
// A slot's fields back to free.
void ClearSlot(EffectSlot& slot);
// Starts the loader for slot n (state 1).
void StartLoader(int slot, int package, int id);
// The child effect of a slot whose package is bound (false when it has none or the child plays by itself).
bool AttachChild(EffectSlot& slot);

}  // namespace effect_internal
