// The shared fade of the end-of-action and combo marks and their drawing above a squad.
#include "map/effects/mark_fade.h"

#include "draw2d/texture_group.h"
#include "map/camera/map_camera_matrices.h"
#include "data/providers/map_effect_state.h"
#include "map/geometry/map_geometry.h"
#include "map/overlays/status_icon_draw.h"
#include "data/providers/unit_map_effects.h"

namespace {

constexpr float kMarkAlphaStep = 0.1f;
// The mark's textures within the mark texture group (the status icon sheet that holds them) and its billboard.
constexpr int32_t kActionEndMarkTexture = 2;
constexpr int32_t kComboMarkTexture = 6;
constexpr float kMarkSize = 0.6f;
constexpr float kMarkPush = 0.39f;

// A reset for a second squad restarts the fade the first squad is still showing, so the marks have
// to run one after another.
MarkFade g_markFade;

}  // namespace

MarkFade& GetMarkFade() { return g_markFade; }

void ResetMarkFade(int32_t digit) { g_markFade = MarkFade{0.0f, 0, 0, 255, digit}; }

// After a reset, phase 0 takes one call because alpha is already 0, growing takes about ten, the
// hold takes 40 and the fade-out ends on its 16th call: 255 - 15 * 16 leaves 15, and the next step
// falls below 1.
bool StepMarkFade() {
    MarkFade& fade = g_markFade;
    switch (fade.phase) {
        case 0:
            fade.alpha -= kMarkAlphaStep;
            if (fade.alpha <= 0.0f) {
                fade.alpha = 0.0f;
                fade.phase = 1;
            }
            return true;
        case 1:
            fade.alpha += kMarkAlphaStep;
            if (fade.alpha >= 1.0f) {
                fade.alpha = 1.0f;
                fade.hold = kMarkHoldFrames;
                fade.phase = 2;
            }
            return true;
        case 2:
            if (--fade.hold <= 0) fade.phase = 3;
            return true;
        default:
            fade.fadeValue -= kMarkFadeStep;
            if (fade.fadeValue >= 1) return true;
            fade.fadeValue = 0;
            return false;
    }
}

void DrawActionEndMark(const TagMapState& state) {
    int32_t texture = 0;
    // Steps 51 and 53 are the running marks; the step before each resets the fade, so nothing is
    // drawn until that has happened.
    if (state.pendingAction == 51) {
        texture = kActionEndMarkTexture;
    } else if (state.pendingAction == 53) {
        texture = kComboMarkTexture;
    } else {
        return;
    }
    const MarkFade& fade = g_markFade;
    BindTextureGroupTexture(GetMarkTextureGroup(), texture);
    float position[3] = {};
    mapfx::GetDrawingPosition(state, position);
    const MapVector world = PixelToWorld(position[0], position[2]);
    const float offset = static_cast<float>(state.layerHeight);
    float height = position[1] - offset * 0.01f;
    // A positive layer height gets half of the deduction back: 20 takes 0.2 - 0.1 = 0.1 off the
    // height, while -20 adds the full 0.2.
    if (state.layerHeight > 0) height += offset * 0.005f;
    SetBillboardTransform(world.x, height, world.z, kMarkSize * fade.alpha, kMarkPush, false);
    DrawStatusIcon(fade.fadeValue, false, fade.digit);
}
