// The frame loop's clock and pacing.
//
// GetTimeSeconds follows the high-resolution counter, resynchronised to the millisecond timer whenever the two
// drift apart by more than 2 ms, and never goes back (a timer read below the last one is no time passed; only a
// step across 2^32 is a wrap). Pacing sleeps the rest of the frame in whole milliseconds
// when at least 300 microseconds and less than one frame time have passed since the last stamp.
#pragma once
#include <cstdint>

// Where the clock reads time; tests replace it.
struct TimeSource {
    uint32_t (*millis)();       // millisecond timer, wraps at 2^32
    int64_t (*counter)();       // high-resolution counter
    int64_t frequency;          // counter ticks per second (0: no counter)
    bool periodAvailable;       // the 5 ms timer period could be set
    void (*sleep)(uint32_t ms) = nullptr;  // the pacing sleep; null: the platform's sleep
};

TimeSource SystemTimeSource();
void SetTimeSource(const TimeSource& source);

// true when at least one of the timer period and the counter is available.
bool InitTimer();
double GetTimeSeconds();

inline constexpr int32_t kFrameTime60 = 1000000 / 60;  // 16666 microseconds
inline constexpr int32_t kFrameTime30 = 1000000 / 30;  // 33333
inline constexpr int32_t kMinimumPacingMicros = 300;

// Kind 1: 60 frames a second; any other kind: 30. Returns the new frame time in microseconds.
int32_t SetFrameRate(int kind);
int32_t GetFrameTime();

// Milliseconds to sleep at the end of a pass that took `elapsedMicros` since the last stamp (0: no sleep).
uint32_t PacingSleepMillis(int64_t elapsedMicros, int32_t frameTimeMicros);

// Pacing of the frame loop: the stamp, the sleep and the fresh stamp.
void TakePacingStamp();
void PaceFrame();
// Off: PaceFrame keeps its stamps but never sleeps, so frames run back to back. Game logic counts frames, so the
// game plays the same, only faster than real time (the end-to-end test, through DUN_FRAME_PACING=0). On at start.
void SetPacingSleeps(bool on);
// Whether frames are paced to the frame rate (false for DUN_FRAME_PACING=0).
bool ArePacingSleepsOn();
// Off when the environment variable DUN_FRAME_PACING is "0", on otherwise.
void InitFramePacingFromEnvironment();

void SetFastLoopFlag();
void ClearFastLoopFlag();
int IsFastLoopActive();
