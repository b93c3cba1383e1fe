// The map sequence's effect layer over the effect player.
#include "map/sequence/map_effect_layer.h"

#include "draw2d/effect/effect_slots.h"

namespace {

constexpr uint8_t kMapEffectMode = 11;

int StartOnPlayer(int id, float x, float y, float z, bool atWorld) {
    const int slot = StartEffect(id, atWorld ? 0 : 1, x, y, z, 1, 0, 0, -1, 0, nullptr, 1.0f, 255, 255, 255, 255);
    // The mode is not an argument of the start, so it is written into the slot afterwards; a
    // negative slot means nothing started and must not be looked up.
    if (atWorld && slot >= 0) GetEffectSlot(slot)->mode = kMapEffectMode;
    return slot;
}

void MuteOnPlayer(int slot) {
    if (EffectSlot* effect = GetEffectSlot(slot); effect != nullptr) effect->noStartSound = 1;
}

constexpr MapEffectLayer kEffectPlayerLayer = {StartOnPlayer,  IsEffectSlotInUse,   SetEffectFrameStep, GetEffectState,
                                               CountEffectsPlaying, MuteOnPlayer, GetEffectFrame};

const MapEffectLayer* g_mapEffectLayer = &kEffectPlayerLayer;

}  // namespace

const MapEffectLayer& GetMapEffectLayer() { return *g_mapEffectLayer; }
// The pointer is kept, not a copy, so an installed layer must outlive its use. Null maps to the
// default, which is why GetMapEffectLayer can dereference without a check.
void SetMapEffectLayer(const MapEffectLayer* layer) { g_mapEffectLayer = layer != nullptr ? layer : &kEffectPlayerLayer; }
