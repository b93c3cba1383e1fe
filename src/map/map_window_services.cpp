/*
 * Answers small requests of the map windows by passing them on to the camera, the system skin, the
 * effect player and the squad list. It keeps no state of its own, and without a camera or a skin
 * the calls give a plain default or do nothing.
 */
#include "ui/providers/map_window_services.h"

#include "data/squads/tag_registry.h"
#include "draw2d/effect/effect_slots.h"
#include "map/camera/map_camera_ctrl.h"
#include "map/geometry/map_geometry.h"
#include "draw2d/providers/map_loop.h"
#include "rules/effects/tag_walk.h"
#include "rules/ranges/target_lists.h"

void GetMapCursorScreenPos(float& x, float& y) {
    // Without a camera there is no cursor pixel to convert, so the position is (0, 0).
    const MapCameraCtrl* camera = GetMapCamera();
    if (camera == nullptr) {
        x = 0.0f;
        y = 0.0f;
        return;
    }
    const ScreenPoint screen = PixelToScreen(camera->cursorPixelX, camera->cursorPixelY);
    x = screen.x;
    y = screen.y;
}

// Enabled gives {2, 3} when selected and {3, 3} when not; disabled gives {1, 3} and {1, 1}.
std::array<int32_t, 2> SubPart21StateValues(bool enabled, bool selected) {
    if (enabled) return {selected ? 2 : 3, 3};
    return selected ? std::array<int32_t, 2>{1, 3} : std::array<int32_t, 2>{1, 1};
}

void DrawSubPart21WithState(SkinRecord part, int32_t index, bool enabled, bool selected, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr) return;
    std::array<int32_t, 2> values = SubPart21StateValues(enabled, selected);
    skin->DrawSubPart21WithData(values.data(), 0, part, index, param);
}

void RequestMapViewHidden(bool hidden) {
    // The effect player's screen-flag override, applied each frame unless a playing effect holds its own flag.
    if (hidden) {
        ForceEffectScreenFlagOff();
    } else {
        ForceEffectScreenFlagOn();
    }
}

void ClearTagCandidateMarks() {
    ForEachTagOf(rask::mt::AllTagList(), [](rask::mt::TagDun* tag) {
        // Takes off the candidate bit alone, so the squad's other state flags are kept.
        tag->State().stateFlags &= ~kTargetCandidateMark;
        return false;
    });
}

void ClearTagCandidateMarksA() { ClearTagCandidateMarks(); }
