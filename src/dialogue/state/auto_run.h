// The auto-advance object: once switched on, a message line moves on by itself after the wait of the chosen speed
// level (1 to 4; 0 is off). The script engine switches it on and off, restarts the wait for each new line and pauses
// it while it waits for something else; the window frames show the level.
#pragma once
#include <cstdint>
#include <memory>

#include "dialogue/state/auto_run_indicator.h"
#include "dialogue/state/auto_run_speed.h"

template <class T>
class HeapSingleton;

namespace ns_Mt {

// The plain form: an active flag and a wait counter that counts down; the speed and indicator operations do nothing.
class AutoRunVrk {
public:
    virtual ~AutoRunVrk() = default;

    // Once a frame; true on the frame the wait completes. Here: the counter counts down to 0.
    virtual bool Update(bool drawIndicator);
    // Here: active and the counter at 0.
    virtual bool IsTimeUp() const { return active_ && counter_ == 0; }
    virtual void SetCounter(int32_t frames) { counter_ = frames; }
    // Counter := max(60, 12 per two bytes of the text); true when positive. False (counter unchanged) for a null
    // text or one shorter than 2 bytes.
    virtual bool SetWaitForText(const char* text);
    virtual bool IsSpeedKeyTriggered() { return false; }
    virtual bool IsAutoActionTriggered() { return false; }
    virtual void Stop();
    virtual void Start(int32_t elapsed);
    virtual int32_t SpeedUp() { return 0; }
    virtual int32_t SpeedDown() { return 0; }
    virtual void DimIndicator() {}
    virtual void UndimIndicator() {}
    virtual bool IsRequested() const { return false; }
    virtual void SetRequested() {}
    virtual void ClearRequested() {}
    virtual void SetElapsed(int32_t) {}
    virtual void Pause() {}
    virtual void Resume() {}
    virtual void HideIndicator() {}
    virtual void ShowIndicator() {}
    virtual void StartIndicatorPulse() {}
    virtual void StartIndicatorSweep() {}
    virtual bool IsFasterTriggered() { return false; }
    virtual bool IsSlowerTriggered() { return false; }
    virtual bool WouldTurnOff(bool, bool) { return false; }
    virtual int32_t GetCounter() const { return counter_; }

    bool IsActive() const { return active_; }
    // Set by the message layer while a wait must be held; the script engine clears it and resumes.
    bool IsHeld() const { return held_; }
    void SetHeld(bool held) { held_ = held; }

protected:
    bool active_ = false;
    int32_t counter_ = 0;
    bool held_ = false;
};

}  // namespace ns_Mt

namespace MtA {

class AutoRun : public ns_Mt::AutoRunVrk {
public:
    // The singleton; creating it creates the speed state too.
    static AutoRun* Instance();
    // Deletes it with the speed state and the indicator.
    static void DestroyInstance();
    ~AutoRun() override;

    // False while inactive. Otherwise ticks the speed state, shows the indicator at the elapsed time when asked and
    // it exists, and answers true once: on the frame the wait of the level completes.
    bool Update(bool drawIndicator) override;
    // Active and the speed state's wait complete.
    bool IsTimeUp() const override;
    // The speed actions (Skip_Faster, Skip_Slower) and the auto action, triggered this frame while input is on.
    bool IsSpeedKeyTriggered() override;
    // False in a frame where a speed action triggered.
    bool IsAutoActionTriggered() override;
    // Off: inactive, counter 0, the speed state inactive, not paused, level 0, elapsed 0.
    void Stop() override;
    // Active at level 0 (not counting yet), elapsed max(elapsed, 0); creates the indicator if missing.
    void Start(int32_t elapsed) override;
    // While active: one level up (4 wraps to 0) or down (0 wraps to 4); at levels 1 to 4 the indicator's period
    // follows the level's wait. The new level; 0 while inactive.
    int32_t SpeedUp() override;
    int32_t SpeedDown() override;
    void DimIndicator() override { SetIndicatorFlag(AutoRunIndicator::kDimmed, true); }
    void UndimIndicator() override { SetIndicatorFlag(AutoRunIndicator::kDimmed, false); }
    bool IsRequested() const override { return requested_; }
    void SetRequested() override { requested_ = true; }
    void ClearRequested() override { requested_ = false; }
    // While active: the wait restarts at max(elapsed, 0) and so does the indicator's curve.
    void SetElapsed(int32_t elapsed) override;
    void Pause() override;
    void Resume() override;
    void HideIndicator() override { SetIndicatorFlag(AutoRunIndicator::kHidden, true); }
    void ShowIndicator() override { SetIndicatorFlag(AutoRunIndicator::kHidden, false); }
    void StartIndicatorPulse() override;
    // Over the current level's wait.
    void StartIndicatorSweep() override;
    bool IsFasterTriggered() override;
    bool IsSlowerTriggered() override;
    // Whether one step down (slower) or up (faster) would reach level 0; false while inactive or when both or
    // neither are given. The level is left as it was.
    bool WouldTurnOff(bool slower, bool faster) override;

    // The level while active, else 0.
    int32_t GetSpeedLevel() const;
    // Frames counted since the wait started while active, else 0.
    int32_t GetElapsed() const;
    bool IsPaused() const;
    // Null until an operation needs it.
    const AutoRunIndicator* Indicator() const { return indicator_.get(); }

private:
    friend class HeapSingleton<AutoRun>;
    AutoRun();
    AutoRunIndicator& EnsureIndicator();
    void SetIndicatorFlag(uint32_t flag, bool on);
    void FollowLevel(int32_t level);

    bool requested_ = false;
    std::unique_ptr<AutoRunIndicator> indicator_;
};

}  // namespace MtA
