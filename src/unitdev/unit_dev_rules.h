// What unit development gives the unit rules: the tactical-customisation bonuses, the damage total, and (through
// unlock_tracking.h) the triggers of the achievement and unlock tracking.
#pragma once
#include <cstdint>

#include "data/coordinator.h"
#include "unitdev/progress/unlock_tracking.h"

namespace rask::mt {
class TagDun;
}

// Tactical customisation: SP (3) and Will (2) at each phase start, HP and EN recovery percent (10).
int32_t GetTacSpBonus();
int32_t GetTacWillBonus();
int32_t GetTacRecoveryBonus();
// 1 when the tension option is acquired (tension at map entry), else 0.
int32_t GetTacTensionBonus();
// 1 when the squad's tension earns the extra movement cell (sets the squad's latch); 0 for a null squad.
int32_t GetTensionMoveBonus(rask::mt::TagDun* tag);

// The damage total += amount (amounts at or below 0 add nothing); it stays below 0x50000000.
void AddDamageTotal(int32_t amount);
