// The change to a new lap (playthrough) after the final scenario: the lap count and what survives it, the carry-over
// of money and TacP, and the round-bonus notice with the carry-over selection scene that the main sequence shows
// before the new game's mode selection.
#pragma once
#include <cstdint>

inline constexpr int kMaxLapCount = 99;
inline constexpr int32_t kLapMoneyCap = 1'000'000'000;
inline constexpr int32_t kLapChipsCap = 100'000'000;
// The game flag that tells the route: set for the first route.
inline constexpr int kRouteFlag = 67;

// The lap factors of money, TacP and kills for a lap count (0 for lap 0, 1.0 from lap 1 on).
float LapMoneyFactor(int lapCount);
float LapChipsFactor(int lapCount);
float LapKillsFactor(int lapCount);

// Lap count + 1 up to 99; the clear count raised to the lap count; the route-cleared byte of the route flag's route
// set; then the unlock checks.
void AdvanceLap();
// Money and TacP back to their companion counters, the player's robots rebuilt at level 0, the pilots reset, and
// every unit and pilot refreshed.
void ResetUnitsForNewLap();
// For every pilot slot with a definition and runtime data: skill slots emptied, and a marked pilot's kill record
// raised to its current kill count.
void ResetPilotsForNewLap();
// Main-sequence state 45: the second-lap flag, money and TacP from their companions times the lap factors (single
// precision, truncated, capped at 1,000,000,000 and 100,000,000), game flag 1 set, the notice reset.
void ApplyLapCarryOver();
// Main-sequence state 46, once per frame: false when the notice and the carry-over scene have ended.
bool StepRoundBonusNotice();
// The notice's state (0..4), for tests.
int GetRoundBonusNoticeState();
// Deletes a notice button still open (the soft reset's step and tests).
void ResetRoundBonusNotice();
