// The map loop: the step of main-sequence state 58.
#include "draw2d/providers/map_loop.h"

#include "app/boot/frame_clock.h"
#include "app/settings/sortie_markers.h"
#include "base/main_sequence_state.h"
#include "draw2d/effect/effect_slots.h"
#include "map/map_phase_context.h"
#include "map/sequence/map_sequence.h"
#include "data/providers/unit_map_effects.h"
#include "script/effects/script_effects.h"
#include "data/event_manager.h"
#include "script/map_event_services.h"

namespace {

constexpr int kEffectGroupFast = 11;
constexpr int kEffectGroupScreen = 0;
constexpr int kEffectGroupMap = 5;

}  // namespace

int MapLoop(double) {
    RunEffectScreenFlagOverride();
    // While the fast loop is active its own effect group is stepped in place of drawing the map
    // view; the rest of the frame runs the same in both cases.
    if (IsFastLoopActive() != 0) {
        UpdateEffectSlots(kEffectGroupFast);
    } else {
        DrawMapView();
    }
    DrawScriptBlurUnderScreenEffects();
    ResetEffectScreenFlag();
    UpdateEffectSlots(kEffectGroupScreen);
    DrawScriptBlurOverScreenEffects();
    // While the event layer is busy the state machine stands still, its frame counters included,
    // so a countdown resumes where it stopped. The overlay colours, unit effects and camera below
    // still step in that time.
    if (!IsEventLayerBusy()) MapSequence();
    StepMapOverlayColours();
    UpdateUnitMapEffects();
    UpdateEffectSlots(kEffectGroupMap);
    UpdateMapCamera();
    return 0;
}

int EnterMapLoop() {
    GetMapPhaseContext().mapActive = true;
    HideSortieMarkers();
    ResetMapOverlays();
    HideMapView();
    return SetMainSequence(kSeqMapLoop);
}

bool IsMapActive() { return GetMapPhaseContext().mapActive; }
