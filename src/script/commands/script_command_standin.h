// The command of every script command family not built yet.
#pragma once

struct lua_State;

// Stand-in: empties the stack and returns nothing; never suspends.
int StandInScriptCommand(lua_State* state);
