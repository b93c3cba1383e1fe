// The two screen fades of the encyclopedia's pages, one shared sequencer: the close fade (out over 60 frames, the
// caller's callback, back in over 3) that ends a page, and the switch fade (out in 1 frame, back in over 60, then the
// callback) that brings in the index. The page object steps it at the start of each of its frames.
#pragma once
#include <cstdint>

template <class T>
class HeapSingleton;

namespace MtA::Ency {

class Fading {
public:
    using Callback = void (*)(void* object);

    // The screen's fade colour: opaque black.
    static constexpr uint32_t kFadeColour = 0xFF000000u;
    static constexpr int32_t kCloseOutFrames = 60;
    static constexpr int32_t kCloseInFrames = 3;
    static constexpr int32_t kSwitchOutFrames = 1;
    static constexpr int32_t kSwitchInFrames = 60;

    static Fading* Instance();
    static void DestroyInstance();
    virtual ~Fading() = default;

    // Each is ignored while a fade runs.
    void StartClose(void* object, Callback callback);
    void StartSwitch(void* object, Callback callback);
    // When the running stage's fade has finished, moves on -> whether a fade still runs.
    bool Step();

    bool FadingIn() const { return fadingIn_ != 0; }
    bool FadingOut() const { return fadingOut_ != 0; }

private:
    friend class HeapSingleton<Fading>;
    Fading() = default;
    void Reset();
    static void CloseFadeBack(Fading& fading);
    static void SwitchFadeBack(Fading& fading);
    static void CallAndReset(Fading& fading);
    static void ResetStage(Fading& fading);

    uint8_t fadingIn_ = 0;
    uint8_t fadingOut_ = 0;
    bool (*test_)() = nullptr;
    void (*completion_)(Fading&) = nullptr;
    void* object_ = nullptr;
    Callback callback_ = nullptr;
};

}  // namespace MtA::Ency
