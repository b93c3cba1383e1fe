// The world-map screen for tests of its callers that run no effects: the screen's location animation waits for its
// package (nothing loads it), so the screen runs until a test closes it with a result of its choice.
#pragma once
#include <cstdint>

#include "draw2d/effect/effect_slots.h"
#include "intermission/records/world_map_screen.h"
#include "script/providers/world_map.h"

namespace testsupport {

// No screen, no effect slot or load left over.
inline void ResetWorldMapScreen() {
    DestroyWorldMap();
    ResetEffectSystem();
}

// The current screen's effects gone and the screen closing with `result`, reported by its next update.
inline void CloseWorldMapWith(int32_t result) {
    WorldMapManager* screen = GetWorldMapScreen();
    if (screen == nullptr) return;
    ResetEffectSystem();
    screen->lookupPending = 0;
    screen->mainSlot = -1;
    screen->linkedSlot = -1;
    screen->closing = 1;
    screen->result = result;
}

}  // namespace testsupport
