// The stage's battle-message table (the Lua global "BTLMESS_TBL": a version entry of at least "100", then entries of
// 25 values) and the choice of its entry before a fight. An entry names the number the scripts ask for, eight game
// flag conditions, a game flag to set when chosen, the pilot and robot key strings of two fighters (anything not a
// string: any), an event that must not have started and one that must have. The chosen number's stage-local flag
// 128 + number marks the message as shown; an entry whose number, events or flag lie outside their ranges is never
// chosen.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "script/battleev/battle_event_context.h"

struct lua_State;

inline constexpr int32_t kBattleMessageValueCount = 25;
inline constexpr int32_t kBattleMessageCapacity = 64;
inline constexpr int32_t kBattleMessageShownFlagBase = 128;

struct BattleMessageEntry {
    int32_t number = -1;
    std::array<int32_t, 8> conditionFlags{-1, -1, -1, -1, -1, -1, -1, -1};
    std::array<int32_t, 8> conditionValues{};
    int32_t setFlag = -1;
    int32_t setValue = 0;
    int32_t firstPilotId = -1;
    int32_t firstRobotId = -1;
    int32_t secondPilotId = -1;
    int32_t secondRobotId = -1;
    int32_t eventNotStarted = -1;
    int32_t eventStarted = -1;
};

// The entries of the state's "BTLMESS_TBL" written to `out` (a trailing incomplete entry is dropped); -1 without a
// table of version 100 or more, else how many.
int32_t ReadBattleMessageTable(lua_State* state, std::span<BattleMessageEntry> out);

// The choice over the given entries for the battle of the source: 0 (and no choice) when more than one main
// participant squad (flags 19) is of the player group (sides 0 to 3); otherwise the first entry whose conditions
// all hold is chosen: the override is set for a second fighter of pilot -1 and robot 0x3270021A, the entry's game
// flag is set, and the number is remembered. Whether one was chosen.
bool ChooseBattleMessage(const BattleEventSource& source, std::span<const BattleMessageEntry> entries);
// The number of the last choice; -1 when the last choice found none.
int32_t GetChosenBattleMessage();

// What the battle presentation is told to show instead for the fighters of the override entry: four ids (-1 none);
// game flag 57 marks it as set.
inline constexpr int32_t kBattleMessageOverrideRobot = 0x3270021A;
inline constexpr int32_t kBattleMessageOverrideFlag = 57;
struct BattleMessageOverride {
    std::array<int32_t, 4> ids{-1, -1, -1, -1};
};
const BattleMessageOverride& GetBattleMessageOverride();
// The message commands clear it once the message has been shown: ids -1 and game flag 57 cleared.
void ClearBattleMessageOverride();
