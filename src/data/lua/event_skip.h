// The event skip flag and the skip modes. The flag is set for a whole skipped scene: blocking script commands finish
// at once while it is set. The modes, polled from the input each frame, shorten waits that have started: 0 normal,
// 1 fast-forward (waits count ten frames a frame), 2 skip (waits end). Main thread only.
#pragma once
#include <cstdint>

inline constexpr int32_t kSkipModeNormal = 0;
inline constexpr int32_t kSkipModeFast = 1;
inline constexpr int32_t kSkipModeSkip = 2;

// Frames "Cancel" must be held before the skip latches (it latches on the frame after these).
inline constexpr int32_t kSkipHoldFrames = 8;
// The fade from the held colour after a skipped scene whose music starts again.
inline constexpr int kSkipEndFadeFrames = 15;

bool IsEventSkipping();
// Forgets the deferred BGM, sets the flag and turns the skip cover on.
void StartEventSkip();
// With the flag set: clears it, turns the skip cover off and plays the deferred BGM; when music started and the
// screen fade holds its end colour, fades from that colour to transparent black. Without the flag: nothing.
void EndEventSkip();
// Clears the flag and forgets the deferred BGM.
void ClearEventSkip();

// The mode while an event runs; otherwise 0, and the hold counter restarts. (The map loop's own skip, main sequence
// 58 with the map sequence in 16 or 53, waits for the map layer to give its sequence state.)
int32_t GetSkipMode();
// The per-frame input step, after the main sequence's state step.
void PollSkipInput();
// Mode 0; latch, suspension and release wait cleared (the hold counter stays).
void ResetSkipState();
// Clears the latch and waits for every input to be released before the skip input counts again.
void LatchSkipReleaseWait();
// Clears the latch only (an event's start).
void ClearSkipLatch();
void SuspendSkipInput();
void ResumeSkipInput();

// The whole skip state as the tests read it.
struct SkipStateView {
    uint8_t skipping;
    int32_t mode;
    uint8_t latch;
    uint8_t suspended;
    uint8_t releaseWait;
    int32_t holdCounter;
};
SkipStateView GetSkipStateView();
// Start-up and tests: everything cleared.
void ResetEventSkipState();
