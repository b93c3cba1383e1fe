// The effect slots as the map sequence uses them: its banners, line markers and the take-off effect. By default the
// effect player (draw2d/effect/effect_slots.h); a test installs a layer of its own to record and steer them.
#pragma once

struct MapEffectLayer {
    // Starts an effect (mode 1 at a screen position; with `atWorld`, a map effect at a world position); slot or -1.
    int (*start)(int id, float x, float y, float z, bool atWorld);
    int (*inUse)(int slot);
    void (*setFrameStep)(int slot, int step);
    int (*state)(int slot);
    int (*countPlaying)(int id);
    // The slot does not play its own sound cue.
    void (*muteSound)(int slot);
    // The slot's frame index; -1 for a free slot.
    int (*frame)(int slot);
};

const MapEffectLayer& GetMapEffectLayer();
// Null: the effect player again.
void SetMapEffectLayer(const MapEffectLayer* layer);
