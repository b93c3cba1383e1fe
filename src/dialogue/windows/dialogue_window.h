// The message window of a dialogue: shown or hidden, it slides in over 250 ms when opened and draws its frame
// through hook 1 every frame it is shown, moved down by the slide while that runs.
#pragma once
#include "dialogue/windows/command_view.h"
#include "dialogue/windows/linear_animation.h"

#include <cstdint>
#include <memory>

namespace MtA {

class DialogueWindow {
public:
    static constexpr uint32_t kAnimating = 1u << 0;
    static constexpr uint32_t kShown = 1u << 1;
    static constexpr int kFrameShift = 2;
    static constexpr uint32_t kFrameMask = 0xFFFFu << kFrameShift;
    // Length of the open slide.
    static constexpr uint32_t kSlidePeriodMs = 250;
    // Open variants: 1 is the story-demo window's large slide while the story-demo position flag is clear.
    static constexpr int32_t kOpenLarge = 1;
    static constexpr int32_t kOpenSmall = 2;

    DialogueWindow() = default;
    virtual ~DialogueWindow() = default;

    void Build(DialogueWindowHook hook1, DialogueWindowHook hook2, DialogueWindowHook hook3);
    // Starts the slide from its first frame; the shown flag is not touched. False when the curve cannot be made.
    virtual bool Open(int32_t variant);
    // The animating flag.
    virtual bool IsAnimating() const { return (flags_ & kAnimating) != 0; }
    // Once a frame while presented: advances the slide and draws the frame (hook 1) unless the view says not to
    // draw. False while hidden.
    bool Update(const MessageCommandView& view);
    // Hook 2 when shown, settled and drawing; the shown flag.
    bool RunHook2(const MessageCommandView& view);
    // True when shown and settled (hook 3 called unless the view says not to draw or there is none).
    bool RunHook3(const MessageCommandView& view);

    bool IsShown() const { return (flags_ & kShown) != 0; }
    void SetShown(bool shown);
    uint32_t Flags() const { return flags_; }
    uint32_t FrameCounter() const { return (flags_ & kFrameMask) >> kFrameShift; }

private:
    void SetFrameCounter(uint32_t frame);
    void SetAnimating(bool on);

    uint32_t flags_ = 0;
    std::unique_ptr<ns_Mt::CLinearAnimation> slide_;
    DialogueWindowHook hook1_ = nullptr;
    DialogueWindowHook hook2_ = nullptr;
    DialogueWindowHook hook3_ = nullptr;
};

}  // namespace MtA
