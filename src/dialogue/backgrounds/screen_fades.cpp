#include "dialogue/backgrounds/screen_fades.h"

#include "dialogue/encyclopedia_calls.h"
#include "dialogue/engine/scene_services.h"
#include "draw2d/screen_fade.h"

namespace {

// A packed colour (bytes from low to high R, G, B, A) as the 2D layer's fade colour.
FadeColor FadeColorOf(uint32_t colour) {
    const auto channel = [colour](int shift) { return static_cast<float>((colour >> shift) & 0xFFu) / 255.0f; };
    return FadeColor{channel(0), channel(8), channel(16), channel(24)};
}

constexpr FadeColor kClear{0.0f, 0.0f, 0.0f, 0.0f};

}  // namespace

void FadeOutToColour(uint32_t colour, int32_t frames) { StartScreenFade(kClear, FadeColorOf(colour), frames, 0.0f, 1); }

void FadeBackFromColour(uint32_t colour, int32_t frames) {
    if (!IsFadeHeld()) return;
    StartScreenFade(FadeColorOf(colour), kClear, frames, 0.0f, 0);
}

bool IsFadeHeld() { return ency_calls::IsFadeStateHeld(); }
bool IsFadeDone() { return ency_calls::IsFadeStateIdle(); }
void TickFade() { ency_calls::CountDownFadeState(); }
