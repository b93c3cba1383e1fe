/*
 * Makes Lua states whose memory and instructions are capped, and runs scripts in them. A state's
 * allocator keeps writing to the heap-allocated budget made beside it, so that budget must stay at
 * one address until the state is closed. RunFile tries the script pack first, then a source file
 * whose chunk it sends through Call.
 */
#include "data/lua/lua_misc.h"

#include "base/exe_paths.h"
#include "data/lua/lua_limits.h"
#include "data/roster/wrap_dabrin.h"
#include "platform/os/paths.h"

#include <lua.hpp>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace vela::mt {

LuaMisc::~LuaMisc() {
    // Closing frees the state's blocks through BudgetedAlloc, so it has to happen here, before the
    // members and with them budgets_ are destroyed.
    for (lua_State* state : states_) lua_close(state);
}

lua_State* LuaMisc::NewState() {
    auto budget = std::make_unique<LuaMemoryBudget>(LuaMemoryBudget{kMemoryBudget});
    lua_State* state = lua_newstate(BudgetedAlloc, budget.get());
    if (state == nullptr) return nullptr;
    lua_atpanic(state, [](lua_State* s) -> int {
        const char* error = lua_tostring(s, -1);
        std::fprintf(stderr, "Lua: unprotected error: %s\n", error != nullptr ? error : "(not a string)");
        return 0;
    });
    if (!OpenLimitedLibraries(state, LuaLibrarySet::Data, kInstructionBudget)) {
        lua_close(state);
        return nullptr;
    }
    states_.push_back(state);
    budgets_.push_back(std::move(budget));
    return state;
}

int32_t LuaMisc::Call(lua_State* state, int arguments, int results) {
    return CallWithinBudget(state, arguments, results, kInstructionBudget);
}

int32_t LuaMisc::RunFile(lua_State* state, const char* path) {
    if (state == nullptr || path == nullptr) return LUA_ERRFILE;
    const int top = lua_gettop(state);
    if (WrapDabrin::Instance()->RunPackedScript(state, path) == LUA_OK) return LUA_OK;
    // Any result but LUA_OK leads on to the file, so whatever the attempt left on the stack is
    // dropped first.
    lua_settop(state, top);

    // Data paths are rooted at the data folder even when written with a leading separator.
    const char* relative = path;
    while (*relative == '/' || *relative == '\\') ++relative;
    if (std::strlen(GetExeDirectoryA()) + 1 + std::strlen(relative) + 1 > static_cast<std::size_t>(kMaxPath)) {
        return LUA_ERRFILE;
    }
    char dataPath[kMaxPath];
    BuildDataPath(relative, dataPath);
    const std::string file = plat::os::ResolvePath(dataPath);

    // A failed load or run leaves an error message on the stack; the settop below discards it, so
    // the caller learns of the failure by the status alone.
    int status = luaL_loadfilex(state, file.c_str(), "t");
    if (status == LUA_OK) status = Call(state, 0, 0);
    lua_settop(state, top);
    return status;
}

}  // namespace vela::mt
