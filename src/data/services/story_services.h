// Small services the story layer calls: pilot name texts, the speaker of a message command, game-flag forwards and
// whether the game has ever been cleared.
#pragma once
#include <cstdint>

namespace vela::mt {
struct ScriptCommandRecord;
}

// The nickname, surname and given name texts of the pilot's name record; null when the pilot has no record or the
// text is missing.
const char* GetPilotNameTextA(int32_t pilotId);
const char* GetPilotNameTextB(int32_t pilotId);
const char* GetPilotNameTextC(int32_t pilotId);

// Game flag n as a bool, as read, and set.
bool GameFlagIsSet(int32_t n);
int32_t GameFlagGetForward(int32_t n);
void SetGameFlagForward(int32_t n);

// The pilot id of a message command's person code (its fourth value, a text), through the id cache; -1 for no
// command, a command that is no message (kinds 0 to 14 are) or a message without a code text. The back log and the
// message line ask the same question of their records under the two names.
int32_t GetCachedPilotIdOfRecord(const vela::mt::ScriptCommandRecord* record);
inline int32_t GetCodeIdOfRecordA(const vela::mt::ScriptCommandRecord* record) {
    return GetCachedPilotIdOfRecord(record);
}

// The clear count of the system progress: the highest lap reached (completed playthroughs).
int32_t GetClearCount();
// The clear count is not 0.
bool IsGameEverCleared();
