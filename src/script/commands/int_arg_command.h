// The commands that take one integer argument: those that act on it and push nothing, and the queries that push
// their answer.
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

// Reads argument 1, empties the stack, then pushes the query's answer for the argument as the one value.
template <typename Query>
int PushQueryOfIntArg(lua_State* state, Query query) {
    const int32_t value = ScriptIntArg(state, 1);
    EndScriptArgs(state);
    return PushScriptInt(state, query(value));
}
