/*
 * Runs a window's opening slide from one packed flag word and one curve that Open rebuilds in
 * place. Open picks the key table and restarts the frame counter; Update turns the counter into a
 * time and the curve into a vertical offset for hook 1; hooks 2 and 3 wait for the slide to end.
 * Build must supply the hooks and SetShown the shown flag, since Open sets neither.
 */
#include "dialogue/windows/dialogue_window.h"

#include "data/scenario/sdemo_window_position.h"
#include "dialogue/state/global_stuff.h"

#include <array>
#include <cmath>

namespace MtA {
namespace {

// Phase -> pixels of the slide: the large one (512 pixels off at the start) and the small one (77).
constexpr std::array<LinearAnimationKey, 6> kLargeSlide = {{
    {0, 0.0f, 512.0f}, {1, 0.2f, 179.2f}, {2, 0.4f, 117.76f}, {3, 0.6f, 61.44f}, {4, 0.8f, 26.624f}, {5, 1.0f, 0.0f},
}};
constexpr std::array<LinearAnimationKey, 6> kSmallSlide = {{
    {0, 0.0f, 77.0f}, {1, 0.2f, 27.0f}, {2, 0.4f, 17.0f}, {3, 0.6f, 9.0f}, {4, 0.8f, 4.0f}, {5, 1.0f, 0.0f},
}};

// The time of a slide frame: frames of 1/60 s, whole milliseconds.
uint32_t SlideFrameTime(uint32_t frame) {
    // The factor lies just above 1000/60, so frame 15 gives 250.00002 and floors to 250, the full
    // period; one just below would floor to 249 and cost another frame.
    return static_cast<uint32_t>(std::floor(static_cast<double>(frame) * 16.666668));
}

}  // namespace

void DialogueWindow::Build(DialogueWindowHook hook1, DialogueWindowHook hook2, DialogueWindowHook hook3) {
    hook1_ = hook1;
    hook2_ = hook2;
    hook3_ = hook3;
}

void DialogueWindow::SetShown(bool shown) { flags_ = shown ? flags_ | kShown : flags_ & ~kShown; }

void DialogueWindow::SetAnimating(bool on) { flags_ = on ? flags_ | kAnimating : flags_ & ~kAnimating; }

void DialogueWindow::SetFrameCounter(uint32_t frame) {
    flags_ = (flags_ & ~kFrameMask) | ((frame << kFrameShift) & kFrameMask);
}

bool DialogueWindow::Open(int32_t variant) {
    const bool large = variant == kOpenLarge && !rask::mt::SDemoWindowPositionInfo::Instance()->GetPositionFlag();
    const std::span<const LinearAnimationKey> keys = large ? std::span(kLargeSlide) : std::span(kSmallSlide);
    const LinearAnimationSpec curve{static_cast<int32_t>(keys.size()), kSlidePeriodMs, false, keys, &slide_};
    // Build also answers true when the key arrays could not be allocated, so the key count is what
    // shows that failure.
    if (!curve.Build(0) || slide_->KeyCount() != curve.keyCount) {
        SetAnimating(false);
        return false;
    }
    SetAnimating(true);
    // Frame 0 would give time 0, which Evaluate reports as finished, so the slide would end on its
    // first step.
    SetFrameCounter(1);
    return true;
}

bool DialogueWindow::Update(const MessageCommandView& view) {
    if (!IsShown()) return false;
    if (GlobalStuff::Instance()->GetFastForward() != 0 || view.Has(MessageCommandView::kEndAnimation)) {
        SetAnimating(false);
    }
    if (IsAnimating()) {
        MessageCommandView moved = view;
        const uint32_t frame = FrameCounter();
        const ns_Mt::CLinearAnimation::Sample sample =
            slide_ != nullptr ? slide_->Evaluate(SlideFrameTime(frame)) : ns_Mt::CLinearAnimation::Sample{};
        // Replaces the view's own offset. Frame 1 of the large slide is 16 ms, phase 0.064, value
        // 405.504, so 405.
        if (sample.valid) moved.verticalOffset = static_cast<int32_t>(sample.value);
        if (sample.valid && !sample.finished) {
            SetFrameCounter(frame + 1);
        } else {
            SetAnimating(false);
        }
        // Only the draw is skipped: the counter has already moved, so the slide keeps its pace
        // while drawing is off.
        if (!view.Has(MessageCommandView::kNoDraw) && hook1_ != nullptr) hook1_(moved);
        return true;
    }
    if (!view.Has(MessageCommandView::kNoDraw) && hook1_ != nullptr) hook1_(view);
    return true;
}

bool DialogueWindow::RunHook2(const MessageCommandView& view) {
    if (IsShown() && !IsAnimating() && !view.Has(MessageCommandView::kNoDraw) && hook2_ != nullptr) hook2_(view);
    return IsShown();
}

bool DialogueWindow::RunHook3(const MessageCommandView& view) {
    if (!IsShown() || IsAnimating()) return false;
    if (!view.Has(MessageCommandView::kNoDraw) && hook3_ != nullptr) hook3_(view);
    return true;
}

}  // namespace MtA
