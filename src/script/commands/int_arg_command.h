// The commands that take one integer argument, act on it and push nothing.
#pragma once
#include <cstdint>

#include "script/commands/script_args.h"

// Reads argument 1, empties the stack, then runs the action with the argument; pushes nothing (0).
template <typename Action>
int RunWithIntArg(lua_State* state, Action action) {
    const int32_t value = ScriptIntArg(state, 1);
    EndScriptArgs(state);
    action(value);
    return 0;
}
