// The battles fought on the current stage, the game-state counter the tactical situation shows beside the kills. The
// progress record keeps it (windowValue), so every reset clears it.
#pragma once
#include <cstdint>

inline constexpr int32_t kStageBattleCountMax = 9999;

int32_t GetGameStateCounter();
// One more battle on this stage, up to kStageBattleCountMax.
void CountStageBattle();
