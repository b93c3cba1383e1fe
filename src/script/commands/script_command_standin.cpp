// Stand-in: a script command whose family is not built yet does nothing: it empties its stack, returns no value and
// never suspends.
#include "script/commands/script_command_standin.h"

#include <lua.hpp>

int StandInScriptCommand(lua_State* state) {
    lua_settop(state, 0);
    return 0;
}
