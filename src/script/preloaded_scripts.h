// The preloaded sources of the Lua script pack: nine sources loaded with the pack, run by index or found by name.
#pragma once
#include <cstdint>

struct lua_State;

// Runs source `index` of the pack in the state as a chunk named by the pack; the run status (0 success).
int32_t RunPreloadedScript(lua_State* state, int32_t index);
// The index of the pack source named `path`; false when none.
bool FindPreloadedScript(const char* path, int32_t& index);
