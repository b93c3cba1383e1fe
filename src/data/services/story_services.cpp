#include "data/services/story_services.h"

#include "app/progress/game_progress.h"
#include "data/master/runtime_build.h"
#include "data/pilot_names.h"
#include "data/scenario/data_setup_by_lua.h"

namespace {

// The name lookup answers the first record for an unknown id: only the pilot's own record counts.
const char* NameText(int32_t pilotId, int field) {
    if (pilotId == -1) return nullptr;
    const PilotNameRecord* record = FindPilotNameRecord(pilotId);
    return record != nullptr && record->pilotId == pilotId ? record->texts[field] : nullptr;
}

// Message commands are kinds 0 to 14; their fourth value is the speaker's person code.
constexpr int64_t kLastMessageKind = 14;

}  // namespace

const char* GetPilotNameTextA(int32_t pilotId) { return NameText(pilotId, 0); }
const char* GetPilotNameTextB(int32_t pilotId) { return NameText(pilotId, 1); }
const char* GetPilotNameTextC(int32_t pilotId) { return NameText(pilotId, 2); }

bool GameFlagIsSet(int32_t n) { return GameFlagGet(n) != 0; }
int32_t GameFlagGetForward(int32_t n) { return GameFlagGet(n); }
void SetGameFlagForward(int32_t n) { GameFlagSet(n); }

int32_t GetCachedPilotIdOfRecord(const vela::mt::ScriptCommandRecord* record) {
    if (record == nullptr || record->kind < 0 || record->kind > kLastMessageKind) return -1;
    const char* code = vela::mt::CommandValueText(*record, 4);
    return code == nullptr ? -1 : GetCachedPilotIdByCode(code);
}

// The clear count is the first playthrough byte of the system progress (the highest lap count reached).
int32_t GetClearCount() { return GetSystemProgress().playthroughData[0]; }

bool IsGameEverCleared() { return GetClearCount() != 0; }
