// The speed state of auto-advance: the chosen level (0 off, 1 to 4), the frames counted since the wait started and
// the wait of each level.
#pragma once
#include <array>
#include <cstdint>

template <class T>
class HeapSingleton;

// The auto-advance wait of a speed level: 0, 240, 180, 120, 60 frames for levels 0 to 4; 0 outside.
int32_t AutoRunWaitOfLevel(int32_t level);

namespace MtA {

inline constexpr int32_t kAutoRunLevelCount = 5;
inline constexpr int32_t kAutoRunTopLevel = kAutoRunLevelCount - 1;

class CAutoRunSpeed {
public:
    // Results of Tick.
    static constexpr int32_t kTickTimeUp = 1;
    static constexpr int32_t kTickWaiting = 2;
    static constexpr int32_t kTickIdle = 3;

    // Created on first use.
    static CAutoRunSpeed* Instance();
    static CAutoRunSpeed* Existing();
    static void DestroyInstance();
    virtual ~CAutoRunSpeed() = default;

    // Active at level 0, elapsed max(elapsed, 0), the wait table reset.
    void Start(int32_t elapsed);
    // Inactive, not paused, level 0, elapsed 0.
    void Stop();
    // level + 1, 4 wrapping to 0; level - 1, 0 wrapping to 4. Both return the new level.
    int32_t StepUp();
    int32_t StepDown();
    // False (and the level unchanged) for a level outside 0..4.
    bool SetLevel(int32_t level);

    // Idle while inactive or at level 0; else the count goes on unless paused, then waiting until it reaches the
    // wait of the level, time up from then on.
    int32_t Tick();
    // Active, level 1 to 4 and elapsed at least the wait of the level.
    bool IsTimeUp() const;

    // Ignored while inactive.
    void SetElapsed(int32_t elapsed);
    void SetPaused(bool paused) { paused_ = paused; }

    bool IsActive() const { return active_; }
    bool IsPaused() const { return paused_; }
    int32_t Level() const { return level_; }
    int32_t Elapsed() const { return elapsed_; }
    // The wait of the current level, frames.
    int32_t Wait() const { return waits_[static_cast<std::size_t>(level_)]; }

private:
    friend class HeapSingleton<CAutoRunSpeed>;
    CAutoRunSpeed();
    void ResetWaits();

    bool active_ = false;
    bool paused_ = false;
    int32_t level_ = 0;
    int32_t elapsed_ = 0;
    std::array<int32_t, kAutoRunLevelCount> waits_{};
};

}  // namespace MtA
