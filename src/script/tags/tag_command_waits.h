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

// The default camera speed index of the squad commands, no effect, the immediate withdrawal kind.
inline constexpr int32_t kTagCommandCam = 3;
inline constexpr int32_t kNoTagEffect = -1;
inline constexpr int32_t kWithdrawAtOnce = 2;
// The move flags' bits beyond the placement search's: a straight line, a kept facing; 1 or 0 for the move.
inline constexpr uint32_t kTagMoveStraight = 0x20;
inline constexpr uint32_t kTagMoveKeepFacing = 0x40;
constexpr int32_t TagMoveFlag(uint32_t flags, uint32_t bit) { return (flags & bit) != 0 ? 1 : 0; }

// A blocking command's end under the event skip flag: yields with the continuation that is done at once.
int FinishTagCommandAtOnce(lua_State* state);

// A packed cell argument (x times 65536 plus y).
MapPosition ScriptCellArg(lua_State* state, int index);
// A packed cell argument, or `fallback` when the script left it out.
MapPosition ScriptCellArgOr(lua_State* state, int index, MapPosition fallback);
