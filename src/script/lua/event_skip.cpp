#include "data/lua/event_skip.h"

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "base/main_sequence_state.h"
#include "draw2d/screen_fade.h"
#include "map/sequence/map_sequence.h"
#include "script/event_layer_frame.h"
#include "data/event_running.h"

namespace {

struct SkipState {
    uint8_t skipping = 0;
    int32_t mode = kSkipModeNormal;
    uint8_t latch = 0;
    uint8_t suspended = 0;
    uint8_t releaseWait = 0;
    int32_t holdCounter = 0;
};

SkipState g_skip;

}  // namespace

bool IsEventSkipping() { return g_skip.skipping != 0; }

void StartEventSkip() {
    ClearDeferredMusic();
    g_skip.skipping = 1;
    SetSkipCover(true);
}

void EndEventSkip() {
    if (g_skip.skipping == 0) return;
    g_skip.skipping = 0;
    SetSkipCover(false);
    if (RestoreDeferredMusic() && GetScreenFadeState() == kScreenFadeHeld) {
        const FadeColor held = GetScreenFadeColor();
        StartScreenFade(held, FadeColor{0.0f, 0.0f, 0.0f, 0.0f}, kSkipEndFadeFrames, 0.0f, 0);
    }
}

void ClearEventSkip() {
    g_skip.skipping = 0;
    ClearDeferredMusic();
}

int32_t GetSkipMode() {
    // A battle's defeat sequence on the map is skipped as an event is.
    if (IsEventRunning() || (GetMainSequence() == kSeqMapLoop && IsMapDefeatSequenceRunning())) return g_skip.mode;
    g_skip.holdCounter = 0;
    return kSkipModeNormal;
}

void PollSkipInput() {
    if (g_skip.suspended != 0) return;
    g_skip.mode = kSkipModeNormal;
    InputManager& input = GetInputManager();
    if (g_skip.releaseWait != 0) {
        if (input.IsHeld(kActionAnyInput)) return;
        g_skip.releaseWait = 0;
    }
    if (g_skip.latch != 0) {
        g_skip.mode = kSkipModeSkip;
        return;
    }
    if (input.IsHeld(kActionCancel)) {
        if (++g_skip.holdCounter > kSkipHoldFrames) {
            g_skip.latch = 1;
            return;
        }
    } else {
        g_skip.holdCounter = 0;
    }
    if (input.IsHeld(kActionSkip)) g_skip.mode = kSkipModeFast;
}

void ResetSkipState() {
    g_skip.mode = kSkipModeNormal;
    g_skip.latch = 0;
    g_skip.suspended = 0;
    g_skip.releaseWait = 0;
}

void LatchSkipReleaseWait() {
    g_skip.latch = 0;
    g_skip.releaseWait = 1;
}

void ClearSkipLatch() { g_skip.latch = 0; }

void SuspendSkipInput() { g_skip.suspended = 1; }
void ResumeSkipInput() { g_skip.suspended = 0; }

SkipStateView GetSkipStateView() {
    return {g_skip.skipping, g_skip.mode, g_skip.latch, g_skip.suspended, g_skip.releaseWait, g_skip.holdCounter};
}

void ResetEventSkipState() { g_skip = SkipState{}; }
