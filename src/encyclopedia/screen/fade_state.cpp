/*
 * Counts a counter down to zero and derives, from the global screen fade's state and its kept
 * flag, whether the fade is at rest.
 */
#include "data/providers/fade_state.h"

#include "data/heap_singleton.h"
#include "draw2d/screen_fade.h"

namespace rask::mt {

FadeState* FadeState::Instance() { return HeapSingleton<FadeState>::Get(); }
void ReleaseFadeState() { HeapSingleton<FadeState>::Destroy(); }

void FadeState::CountDown() {
    if (*counter_ > 0) --*counter_;
}

bool FadeState::IsScreenFadeIdle() const {
    const int state = GetScreenFadeState();
    return state == kScreenFadeOff || (state == kScreenFadeHeld && IsScreenFadeKept());
}

// Stricter than IsScreenFadeIdle: an off fade passes here only while it is kept.
bool FadeState::IsScreenFadeHeld() const {
    const int state = GetScreenFadeState();
    return IsScreenFadeKept() && (state == kScreenFadeOff || state == kScreenFadeHeld);
}

}  // namespace rask::mt
