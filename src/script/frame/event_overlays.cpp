// The event layer's frame drawing, run by the event manager once a frame while it serves events.
#include "script/event_view.h"

#include "draw2d/effect/effect_slots.h"
#include "script/effects/script_effects.h"
#include "map/providers/enemy_pieces.h"
#include "script/frame/event_covers.h"
#include "script/frame/game_control.h"

namespace {

constexpr int kWallEffectSlotGroup = 2;

}  // namespace

void DrawEventOverlays() {
    DrawEventCovers();
    StepGameControl();
    if (IsScriptWallEffectOn()) UpdateEffectSlots(kWallEffectSlotGroup);
    UpdateScriptEffects();
    UpdateAllEnemyPieces();
}
