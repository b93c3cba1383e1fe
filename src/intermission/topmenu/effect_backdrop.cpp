/*
 * Runs the shared effect group through a four-state cycle held in one file-level variable. Begin
 * and Stop only start a transition; Pump carries it out step by step and must be called repeatedly
 * for the group to become ready or idle again.
 */
#include "intermission/topmenu/effect_backdrop.h"

#include "intermission/seams/tac_state.h"
#include "map/overlays/selection_effects.h"

namespace {
EffectBackdrop::State g_state = EffectBackdrop::kIdle;
constexpr int32_t kVariantCount = 5;
}  // namespace

int32_t EffectBackdrop::Begin() {
    switch (g_state) {
    case kIdle:
        g_state = kStarting;
        ResetSelectionEffects();
        SetEffectSelection(GetTacStage());
        return 0;
    case kStarting:
        return 2;
    case kReady:
        return 1;
    default:
        return -1;
    }
}

void EffectBackdrop::StartOrStep() {
    if (g_state == kIdle) {
        Begin();
    } else if (g_state == kReady) {
        DrawSelectionEffects();
    }
}

void EffectBackdrop::Pump() {
    if (g_state == kStarting) {
        if (LoadSelectionEffectStep() == 1) g_state = kReady;
    } else if (g_state == kStopping) {
        if (ReleaseSelectionEffectStep() == 1) g_state = kIdle;
    }
}

int32_t EffectBackdrop::Stop() {
    if (g_state != kReady) return -1;
    g_state = kStopping;
    BeginReleaseSelectionEffects();
    return 0;
}

bool EffectBackdrop::IsReady() { return g_state == kReady; }
bool EffectBackdrop::IsSteady() { return IsEffectSwitchIdle(); }

int32_t EffectBackdrop::SelectVariant(int32_t v) {
    // The stage is compared here and updated below, so repeating a request for the same variant
    // returns -1 and does not restart the switch.
    if (g_state != kReady || v < 0 || v >= kVariantCount || v == GetTacStage() || !IsEffectSwitchIdle()) return -1;
    SwitchEffectSelection(v);
    SetTacStage(GetTacState(), v);
    return 0;
}

// Only the state is reset; no effects are released here.
void EffectBackdrop::Reset() { g_state = kIdle; }
EffectBackdrop::State EffectBackdrop::GetState() { return g_state; }
