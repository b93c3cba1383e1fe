/*
 * Reads and updates the mode byte in the game progress and derives the clear bonus from it.
 * UpdateGameModeFromScenario switches between modes 0 and 1 as the scenario counter moves, while
 * mode 2 stays put once set. GetScenarioClearBonus pays only in that mode, and it writes its
 * outputs after the last check has passed.
 */
#include "rules/script_rules/game_mode.h"

#include "app/progress/game_progress.h"
#include "data/records/data_model_state.h"
#include "data/scenario/scenario_table.h"

#include <cstring>
#include <iterator>

namespace {

// Scenarios whose bonus is already taken once their game flag is set.
struct UsedBonusRow {
    const char* scenarioId;
    int flag;
};
constexpr UsedBonusRow kUsedBonusFlags[] = {{"003", 96}, {"058", 565}, {"067b", 641}};

constexpr uint8_t kModeWithBonus = 2;

}  // namespace

uint8_t GetGameModeByte() { return GetGameProgress().gameMode; }

bool IsGameModeKind(int32_t kind) {
    const uint8_t mode = GetGameModeByte();
    switch (kind) {
    case 0: return true;
    case 1: return mode == 1;
    case 2: return mode == 0;
    case 3: return mode == 2;
    case 4: return mode != 1;
    case 5: return mode != 0;
    case 6: return mode != 2;
    default: return false;
    }
}

void UpdateGameModeFromScenario() {
    GameProgress& progress = GetGameProgress();
    if (progress.gameMode == 2) return;
    const ScenarioRecord* record = FindScenarioRecord("_now_");
    // The validity test stands first because the comparison after it reads the record.
    const bool reached =
        IsScenarioRecordValid(record) && GetDataModelState().scenarioCounter >= record->byte1;
    progress.gameMode = reached ? 1 : 0;
}

int32_t GetPlaythroughLap() { return GetDataModelState().lapValue; }

bool GetScenarioClearBonus(int32_t& money, int32_t& chips) {
    if (GetGameModeByte() != kModeWithBonus) return false;
    const char* current = GetGameProgress().currentScenario;
    for (const UsedBonusRow& row : kUsedBonusFlags) {
        // The compare is bounded by the field's size, yet still needs the whole id: "067" does not
        // match "067b".
        if (std::strncmp(current, row.scenarioId, sizeof GetGameProgress().currentScenario) == 0 &&
            GameFlagGet(row.flag) != 0) {
            return false;
        }
    }
    const int number = GetScenarioNumber("_now_");
    const ClearBonusRow* chosen = &ClearBonusTable[std::size(ClearBonusTable) - 1];
    // Relies on ascending limits: number 20 passes over 17 and stops at 40, giving 50000 and 150;
    // number 60 keeps the last row.
    for (const ClearBonusRow& row : ClearBonusTable) {
        if (row.scenarioLimit >= number) {
            chosen = &row;
            break;
        }
    }
    money = chosen->money;
    chips = chosen->chips;
    return true;
}
