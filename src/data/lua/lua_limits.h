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
//
// Memory: a state made with BudgetedAlloc holds at most its budget's limit. An allocation past it fails, which Lua
// raises as a "not enough memory" error in the script that asked (after a full collection), so one C call such as
// string.rep cannot take the game's memory either.
#pragma once
#include <cstddef>
#include <cstdint>

struct lua_State;

namespace vela::mt {

enum class LuaLibrarySet : uint8_t { Data, Stage };

// The memory one state holds; `used` starts at 0 for a new state and is back at 0 once it is closed.
struct LuaMemoryBudget {
    std::size_t limit = 0;
    std::size_t used = 0;
};

// The allocator to hand lua_newstate with a LuaMemoryBudget as its user data: new size 0 frees the block; a growth
// past the budget's limit fails (null) and leaves the block as it was.
void* BudgetedAlloc(void* budget, void* block, std::size_t oldSize, std::size_t newSize);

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
