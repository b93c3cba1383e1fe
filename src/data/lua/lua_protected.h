// Runs a piece of reading code against a Lua state in protected mode, so that a script that raises an error from a
// metamethod or runs Lua out of memory fails the read instead of ending the program.
#pragma once

#include "data/lua/lua_misc.h"

#include <lua.hpp>

namespace vela::mt {

// Calls body(state, data) as a protected Lua call. Body finds on its stack only a copy of the caller's value at
// `argument` (at index 1), or nothing when `argument` is 0. Returns whether it ran to its end. The state's stack is
// left as it was found.
template <class Data>
bool RunProtected(lua_State* state, void (*body)(lua_State*, Data&), Data& data, int argument = 0) {
    struct Call {
        void (*body)(lua_State*, Data&);
        Data* data;
    } call{body, &data};
    const int top = lua_gettop(state);
    if (argument != 0) argument = lua_absindex(state, argument);
    lua_pushcfunction(state, [](lua_State* s) -> int {
        Call* c = static_cast<Call*>(lua_touserdata(s, 1));
        lua_remove(s, 1);
        c->body(s, *c->data);
        return 0;
    });
    lua_pushlightuserdata(state, &call);
    if (argument != 0) lua_pushvalue(state, argument);
    const bool ran = LuaMisc::Call(state, argument != 0 ? 2 : 1, 0) == LUA_OK;
    lua_settop(state, top);
    return ran;
}

}  // namespace vela::mt
