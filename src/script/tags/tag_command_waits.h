// The continuations the squad commands yield with, and the argument helpers they share.
#pragma once
#include <cstdint>

#include "script/map_position.h"

struct lua_State;
struct ScriptContinuation;

// While the watched tag-control slot's squad (every slot's for all) animates.
extern const ScriptContinuation kTagCtrlIdleWait;
// While the watched squad animates; then it leaves the map (FinishWatchedWithdraw).
extern const ScriptContinuation kTagWithdrawWait;
// While any squad in play animates; then the unit lists are marked dirty.
extern const ScriptContinuation kTagsInPlayIdleWait;

// A packed cell argument (x times 65536 plus y).
MapPosition ScriptCellArg(lua_State* state, int index);
// A packed cell argument, or `fallback` when the script left it out.
MapPosition ScriptCellArgOr(lua_State* state, int index, MapPosition fallback);
