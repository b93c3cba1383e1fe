// SC_EVENT_BATTLE_B: the battle table read into a scripted battle, the battle preparation state set up from its
// request and the battle calculated with its forced outcomes, then the steps that lead to the battle animation
// (the battle BGM, a fade to black, the main sequence's battle animation state).
#pragma once
#include <cstdint>

#include "script/flow/event_battle.h"

struct lua_State;

int ScEventBattle(lua_State* state);

// The table at stack position `index` into the script (version at least 100, one to five actions); false when it
// cannot be read.
bool ReadEventBattleTable(lua_State* state, int index, EventBattleScript& script);
// BuildRequest, then the battle preparation state and the battle calculation; false (nothing set up) when the
// request cannot be built.
bool PrepareEventBattle(EventBattleScript& script);
// The scripted battle of the last SC_EVENT_BATTLE_B.
const EventBattleScript& GetEventBattleScript();
