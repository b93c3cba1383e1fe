/*
 * Runs each fade as a small state machine: a start method sets the fade-out, a test to poll and a
 * completion, and Step calls the completion once the test holds. That completion starts the fade
 * back with its own test and completion, and the last one clears everything, which lets the next
 * start through.
 */
#include "encyclopedia/pages/page_fading.h"

#include "data/heap_singleton.h"
#include "dialogue/backgrounds/screen_fades.h"
#include "dialogue/engine/scene_services.h"

namespace MtA::Ency {

Fading* Fading::Instance() { return HeapSingleton<Fading>::Get(); }

void Fading::DestroyInstance() { HeapSingleton<Fading>::Destroy(); }

void Fading::Reset() {
    fadingIn_ = fadingOut_ = 0;
    test_ = nullptr;
    completion_ = nullptr;
    object_ = nullptr;
    callback_ = nullptr;
}

void Fading::ResetStage(Fading& fading) { fading.Reset(); }

// The callback runs while fadingIn_ is still set, so a start made from inside it is ignored.
void Fading::CallAndReset(Fading& fading) {
    if (fading.callback_ != nullptr) fading.callback_(fading.object_);
    fading.Reset();
}

// The callback runs here, between the two fades; ResetStage later clears it without a second call.
void Fading::CloseFadeBack(Fading& fading) {
    if (fading.callback_ != nullptr) fading.callback_(fading.object_);
    FadeBackFromColour(kFadeColour, kCloseInFrames);
    fading.fadingIn_ = 1;
    fading.fadingOut_ = 0;
    fading.test_ = &IsFadeDone;
    fading.completion_ = &Fading::ResetStage;
}

void Fading::SwitchFadeBack(Fading& fading) {
    FadeBackFromColour(kFadeColour, kSwitchInFrames);
    fading.fadingIn_ = 1;
    fading.fadingOut_ = 0;
    fading.test_ = &IsFadeDone;
    fading.completion_ = &Fading::CallAndReset;
}

void Fading::StartClose(void* object, Callback callback) {
    if (fadingIn_ != 0 || fadingOut_ != 0) return;
    object_ = object;
    callback_ = callback;
    FadeOutToColour(kFadeColour, kCloseOutFrames);
    fadingOut_ = 1;
    fadingIn_ = 0;
    test_ = &IsFadeHeld;
    completion_ = &Fading::CloseFadeBack;
}

void Fading::StartSwitch(void* object, Callback callback) {
    if (fadingIn_ != 0 || fadingOut_ != 0) return;
    object_ = object;
    callback_ = callback;
    FadeOutToColour(kFadeColour, kSwitchOutFrames);
    fadingOut_ = 1;
    test_ = &IsFadeHeld;
    completion_ = &Fading::SwitchFadeBack;
}

bool Fading::Step() {
    if ((fadingIn_ != 0 || fadingOut_ != 0) && test_ != nullptr && test_() && completion_ != nullptr) completion_(*this);
    // Read after the completion, so the call that ends the last stage already returns false.
    return fadingIn_ != 0 || fadingOut_ != 0;
}

}  // namespace MtA::Ency
