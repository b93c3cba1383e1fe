// What a Lua state made by the game lets its scripts reach, and how long one call from the game may run.
//
// Libraries: data scripts get the base, string and table libraries; stage and event scripts get those and the
// coroutine, math and bit32 libraries and an `os` table holding only `time` and `clock`. Neither kind gets a file,
// module or debug library, `dofile`, `loadfile`, `collectgarbage`, `string.dump` or finalisers (which would run out of
// reach of the instruction budget); data scripts get no `load` at all and stage scripts a `load` (and `loadstring`)
// that takes source text only, since Lua 5.2 does not verify precompiled chunks.
//
// Instruction budget: every state keeps one budget that all its threads (coroutines included) spend. A call from the
// game (CallWithinBudget, ResumeWithinBudget) starts with the state's whole budget; a call made while another runs (a
// command of the game that calls back into Lua) spends what the outer call has left. A script that runs past it fails
// with an error like any other, which no pcall of its own can hold back: once spent, every further instruction fails
// too. Pattern matching (string.find, match, gmatch, gsub) runs inside one C call, out of the budget's reach: in both
// sets a match whose pattern could backtrack past 10^8 steps over its subject is refused with an error instead, and one
// let run is charged to the budget (an instruction for every 4 steps it could take).
#pragma once
#include <cstdint>

struct lua_State;

namespace vela::mt {

enum class LuaLibrarySet : uint8_t { Data, Stage };

// Opens the set's libraries into a new state and gives it a budget of `instructionsPerCall`; false when Lua could not
// allocate (the state is then left to the caller to close).
bool OpenLimitedLibraries(lua_State* state, LuaLibrarySet set, int64_t instructionsPerCall);

// lua_pcall (no message handler) and lua_resume under the state's budget. A state not set up by OpenLimitedLibraries
// gets `fallbackBudget` instructions for the call on the calling thread alone.
int32_t CallWithinBudget(lua_State* state, int arguments, int results, int64_t fallbackBudget);
int32_t ResumeWithinBudget(lua_State* thread, int arguments, int64_t fallbackBudget);

// True when the last call from the game into the state failed because it ran past its budget (states set up by
// OpenLimitedLibraries only).
bool RanPastBudget(lua_State* state);

}  // namespace vela::mt
