/*
 * Draws the intermission background: a full-screen coloured quad with a held copy of an effect
 * stepped after it. StartIntermissionBackgroundEffect obtains the copy, and
 * ArmIntermissionBackground allows the next draw. Without a held effect the colour is still drawn.
 */
#include "intermission/topmenu/im_background.h"
#include "data/providers/im_resources.h"

#include "data/scenario/scenario_table.h"
#include "draw2d/effect/effect_slots.h"
#include "draw2d/renderer2d.h"
#include "draw2d/render_state_scope.h"

#include <array>

namespace {

struct BgColour {
    uint8_t r, g, b, a;
};
constexpr std::array<BgColour, 4> kBackgroundColours = {{
    {56, 64, 128, 255},
    {48, 48, 64, 255},
    {32, 114, 224, 255},
    {56, 64, 128, 255},
}};
constexpr int kBackgroundEffectId = 15;
constexpr int kFinalStageColour = 2;
constexpr int kUntexturedShaderKey = 1;
constexpr int kVirtualScreen1080 = 4;
constexpr float kScreenWidth = 1920.0f;
constexpr float kScreenHeight = 1080.0f;

// Each draw clears this, so further draws do nothing until the background is armed again. It
// starts at 1, so the first draw needs no arming.
uint8_t g_armed = 1;
EffectSlot g_effect{};
bool g_effectHeld = false;
ImBackgroundStats g_stats;

}  // namespace

void StartIntermissionBackgroundEffect() {
    const int n = StartEffect(kBackgroundEffectId, 1, 0.0f, 0.0f, -0.5f, 1, 0, 1, -1, 0, nullptr, 1.0f, 255, 255,
                              255, 255);
    if (n < 0) return;
    // The copy outlives the slot: only a preloaded package stays loaded for the whole run once its slot is
    // freed, so a copy of any other effect (or of a slot still waiting for its package) is not kept.
    const EffectSlot* slot = GetEffectSlot(n);
    if (slot != nullptr && slot->header != nullptr && kBackgroundEffectId < GetPreloadedEffectCount()) {
        g_effect = *slot;
        g_effectHeld = true;
    }
    // The slot is stopped whether or not a copy was kept; from here on only g_effect is used.
    StopEffectSlot(n, 0);
}

void ArmIntermissionBackground() { g_armed = 1; }

void DrawIntermissionBgAt(int colour) {
    if (g_armed == 0) return;
    g_armed = 0;
    RenderStateScope saved;
    saved.Save();
    ResetShadersIfChanged(kUntexturedShaderKey, 1);
    SetVirtualScreen(kVirtualScreen1080);
    // Scenario kind 5 overrides the caller's colour with entry 2. Otherwise an index outside 0 to
    // 3 falls back to 0, so 7 draws entry 0.
    if (GetScenarioKind("_now_") == 5) {
        colour = kFinalStageColour;
    } else if (colour < 0 || colour >= static_cast<int>(kBackgroundColours.size())) {
        colour = 0;
    }
    ++g_stats.frameCounter;
    // Parity is 1 on even counts: the first draw gives 0, the second 1. Calls skipped while
    // unarmed are not counted.
    g_stats.parity = (g_stats.frameCounter & 1u) == 0 ? 1u : 0u;
    ++g_stats.draws;
    g_stats.lastColour = colour;

    const BgColour& c = kBackgroundColours[static_cast<std::size_t>(colour)];
    SetDrawUntextured();
    SetColorOperation2D(0);
    if (Quad2D* quad = GetPrimitiveBuffer(4); quad != nullptr) {
        SetQuadRect(quad, 0.0f, 0.0f, kScreenWidth, kScreenHeight, 0.0f);
        quad->SetUvRect(0.0f, 0.0f, 1.0f, 1.0f);
        quad->SetColorBytes(c.r, c.g, c.b, c.a);
        SetScreenFitMode(2);
        DrawPrimitive2D(quad, kTopologyTriangleStrip, 4);
    }
    SetDrawTextured();
    if (g_effectHeld) StepEffectSlot(&g_effect);
    saved.Restore();
}

void DrawIntermissionBg() { DrawIntermissionBgAt(0); }

const ImBackgroundStats& GetImBackgroundStats() {
    // Copied on request, because the drawing code does not keep this field up to date.
    g_stats.effectHeld = g_effectHeld;
    return g_stats;
}

void ResetImBackgroundForTest() {
    g_armed = 1;
    g_effect = EffectSlot{};
    g_effectHeld = false;
    g_stats = ImBackgroundStats{};
}
