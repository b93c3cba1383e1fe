// The soft reset: every scene change that leaves the current flow. A reason (1 to 11) is posted; the next frame's
// trigger switches the main sequence to state 11, where the reset waits for movies, effect loads and file loads to
// drain, tears every layer's scene state down, resets the progress record as the reason asks and re-enters the
// main sequence at the state the reason selects. While the lock is set no reason is taken.
#pragma once
#include <cstdint>

// Reasons.
inline constexpr uint32_t kResetToTitle = 1;          // reset chord, errors, language change, back to title
inline constexpr uint32_t kResetGameClear = 2;
inline constexpr uint32_t kResetNextPlaythrough = 4;
inline constexpr uint32_t kResetGameOver = 5;
inline constexpr uint32_t kResetBonusA = 7;
inline constexpr uint32_t kResetGameOverBonus = 8;
inline constexpr uint32_t kResetBonusB = 9;
inline constexpr uint32_t kResetGameOverBonusTable = 10;
inline constexpr uint32_t kResetLoadedImage = 11;

// Ignored while locked, while the main state is 11, 28, 29 or 35, and for values outside 1..11; otherwise it
// replaces a reason already pending.
void PostSoftResetReason(uint32_t reason);
void StoreSoftResetLock(int32_t value);
// Start-up: locked until the boot sequence opens it, nothing pending.
void ResetSoftResetForStart();
// Makes the data model again when a soft reset's teardown destroyed it and nothing has made it since (a new game
// from the title after a soft reset reads pilot and robot keys and takes its repeat point from the unit slots; a
// scenario's start calls this first). Nothing happens in a world that had no data model.
void RemakeDataModelAfterSoftReset();
// Once a frame among the main sequence's services.
void SoftResetTrigger();
// The step of main state 11.
void SoftReset();

int32_t GetSoftResetLock();
uint32_t GetSoftResetReason();
int32_t GetSoftResetSubState();
