#include "data/windows/progress_values.h"

#include "app/progress/game_progress.h"

#include <algorithm>

namespace {

constexpr int32_t kShownMoneyMax = 99999999;
constexpr int32_t kShownTurnMax = 999;

}  // namespace

int32_t GetMoneyCapped() { return std::min(GetGameProgress().money, kShownMoneyMax); }
int32_t GetTurnNumberCapped() { return std::min<int32_t>(GetGameProgress().stageTurn, kShownTurnMax); }
int32_t GetTotalTurnsCapped() { return std::min<int32_t>(GetGameProgress().totalTurn, kShownTurnMax); }
int32_t GetTacP() { return GetChips(); }
int8_t GetGameStateFlagByte() { return static_cast<int8_t>(GetComboCount()); }
bool IsGameFlag207Set() { return GameFlagGet(207) != 0; }
bool IsGameFlag648Set() { return GameFlagGet(648) != 0; }

bool FeatureOffA() { return false; }
bool FeatureOffB() { return false; }
bool FeatureOffWrapped() { return FeatureOffA(); }
bool UnitPredicateFalse(vela::mt::Coordinator*) { return false; }
