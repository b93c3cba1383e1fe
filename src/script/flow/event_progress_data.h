// The event layer's part of the progress data (GameProgress::eventBlock, saved and restored with it): the bytes of
// stage rules 0 and 1, the eight scenario points (each 0 to 255), then the 50 bonus slots of 16 bytes each
// (script/bonus/bonus_slots.h).
#pragma once
#include <cstdint>

inline constexpr int kStageRuleBytesAt = 0;
inline constexpr int kScenarioPointsAt = 2;
inline constexpr int32_t kScenarioPointCount = 8;
inline constexpr int kBonusSlotsAt = 16;

// Scenario point n (0..7); 0 for another index.
int32_t GetScenarioPoint(int32_t index);
// Point n += amount, kept within 0..255; nothing for another index.
void AddScenarioPoint(int32_t index, int32_t amount);
