// Test control and observation of the unit-development rules stand-in.
#pragma once
#include <cstdint>

namespace standin {

// What the battle handed the damage total since the last reset.
struct AchievementRecord {
    int32_t damageTotal = 0;
};
const AchievementRecord& Achievements();

// Clears the damage total and sets every tactical bonus to 0.
void ResetUnitDevRules();
void SetTacBonuses(int32_t sp, int32_t will, int32_t recovery, int32_t tensionMove);
// The map-entry tension bonus (0 after a reset).
void SetTacTensionBonus(int32_t tension);

}  // namespace standin
