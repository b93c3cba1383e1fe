// The auto-advance object: once switched on, a message line moves on by itself after the wait of the chosen speed
// level (1 to 4; 0 is off). Only what the saved auto-run setting uses is here.
#pragma once
#include <cstdint>

namespace MtA {

// Where the auto-advance indicator sits, given when it is built.
struct AutoRunIndicatorPlacement {
    float x = 0;
    float y = 0;
    float depth = 0;
    float sweepEnd = 0;
};

// Map events.
AutoRunIndicatorPlacement GetAutoRunIndicatorPlacementA();
// Story demos.
AutoRunIndicatorPlacement GetAutoRunIndicatorPlacementB();

class AutoRun {
public:
    static AutoRun* Instance();
    static void DestroyInstance();
    virtual ~AutoRun() = default;

    // Active at level 0 with elapsed max(elapsed, 0); the first speed step makes it count.
    void Start(int32_t elapsed);
    // Off: inactive, level 0, elapsed 0.
    void Stop();
    bool IsActive() const { return active_; }
    // While active: level + 1, 4 wrapping to 0; the new level (0 when inactive).
    int32_t SpeedUp();
    // The level while active, else 0.
    int32_t GetSpeedLevel() const { return active_ ? level_ : 0; }
    // Frames counted since the wait started while active, else 0.
    int32_t GetElapsed() const { return active_ ? elapsed_ : 0; }

    // What the script engine tells the object about the line being shown (no indicator or wait here).
    void Pause() { paused_ = true; }
    bool IsPaused() const { return paused_; }
    void HideIndicator() {}
    void UndimIndicator() {}
    void SetWaitForText(const char*) {}
    void SetElapsed(int32_t elapsed) { elapsed_ = elapsed; }
    // Asked at the end of a map dialogue left in auto mode.
    void SetRequested() { requested_ = true; }
    void ClearRequested() { requested_ = false; }
    bool IsRequested() const { return requested_; }

private:
    AutoRun() = default;
    bool active_ = false;
    int32_t level_ = 0;
    int32_t elapsed_ = 0;
    bool paused_ = false;
    bool requested_ = false;
};

}  // namespace MtA
