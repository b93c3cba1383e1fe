#include "data/windows/progress_values.h"

#include "app/progress/game_progress.h"

#include <algorithm>

namespace {

constexpr int32_t kShownMoneyMax = 99999999;
constexpr int32_t kShownTurnMax = 999;
constexpr int32_t kShownDnPointMax = 99;

// Where the record keeps the bytes that have no named field of their own (ours): the cursor-memory option is option
// byte 7 (offset 666), the progress block byte and the battle-scene byte are stage bytes 0 and 2.
constexpr int kCursorMemoryOption = 7;
constexpr int kProgressBlockStageByte = 0;
constexpr int kBattleSceneStageByte = 2;

}  // namespace

int32_t GetMoneyCapped() { return std::min(GetGameProgress().money, kShownMoneyMax); }
int32_t GetMoneyEarnedCapped() { return std::min(GetGameProgress().stageMoneyGain, kShownMoneyMax); }
int32_t GetProgressCounter4() { return GetGameProgress().dataModelValue; }
int32_t GetDnPointCountCapped() { return std::min<int32_t>(GetGameProgress().pointCounter, kShownDnPointMax); }
int32_t GetDnPointStatus() {
    const int32_t status = GetGameProgress().pointCounterByte;
    return status == 2 ? 0 : status;
}
bool IsCursorMemoryEnabled() { return GetGameProgress().options[kCursorMemoryOption] != 0; }
void SetCursorMemoryOption(int32_t value) { GetGameProgress().options[kCursorMemoryOption] = static_cast<uint8_t>(value); }
int32_t GetGameStateFlagByteB() { return GetGameProgress().stageBytes[kBattleSceneStageByte]; }
void SetGameStateFlagByteB(int32_t value) {
    GetGameProgress().stageBytes[kBattleSceneStageByte] = static_cast<uint8_t>(value);
}
int32_t GetProgressBlockByte() { return GetGameProgress().stageBytes[kProgressBlockStageByte]; }
int32_t GetTurnNumberCapped() { return std::min<int32_t>(GetGameProgress().stageTurn, kShownTurnMax); }
int32_t GetTotalTurnsCapped() { return std::min<int32_t>(GetGameProgress().totalTurn, kShownTurnMax); }
int32_t GetTacP() { return GetChips(); }
// No record of the game keeps a scenario progress byte: the map side panel's image follows the DN point status
// (docs/unspecified.md).
int32_t GetScenarioProgressByte() { return 0; }
int8_t GetGameStateFlagByte() { return static_cast<int8_t>(GetComboCount()); }
bool IsGameFlag207Set() { return GameFlagGet(207) != 0; }
bool IsGameFlag648Set() { return GameFlagGet(648) != 0; }

bool FeatureOffA() { return false; }
bool FeatureOffB() { return false; }
bool FeatureOffWrapped() { return FeatureOffA(); }
bool UnitPredicateFalse(vela::mt::Coordinator*) { return false; }
