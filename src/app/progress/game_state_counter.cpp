#include "app/progress/game_state_counter.h"

#include <algorithm>

#include "app/progress/game_progress.h"

// The record may come from save data: a value outside the range reads as its nearest end.
int32_t GetGameStateCounter() { return std::clamp(GetGameProgress().windowValue, 0, kStageBattleCountMax); }

void CountStageBattle() {
    int32_t& count = GetGameProgress().windowValue;
    count = std::clamp(count + 1, 0, kStageBattleCountMax);
}
