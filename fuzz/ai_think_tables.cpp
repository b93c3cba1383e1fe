// Fuzzes the reading of Lua think tables: the input is the Lua source of an AI runtime data set, run in a state
// without file, system or loading functions and with a budget of instructions and memory; then every use-mode table
// and every think table that "platoons" names is read into a think record, and the stack must be as before.
#include "data/ai/ai_think_data.h"
#include "support/fuzz_support.h"

#include <lua.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr std::size_t kMemoryBudget = 32u << 20;

struct Budget {
    std::size_t used = 0;
};

void* BudgetAlloc(void* ud, void* block, std::size_t oldSize, std::size_t newSize) {
    Budget& budget = *static_cast<Budget*>(ud);
    const std::size_t old = block != nullptr ? oldSize : 0;
    if (newSize == 0) {
        std::free(block);
        budget.used -= old;
        return nullptr;
    }
    if (newSize > old && budget.used + (newSize - old) > kMemoryBudget) return nullptr;
    void* grown = std::realloc(block, newSize);
    if (grown != nullptr) budget.used = budget.used - old + newSize;
    return grown;
}

void StopLongRuns(lua_State* state, lua_Debug*) { luaL_error(state, "instruction budget spent"); }

void OpenSafeLibraries(lua_State* state) {
    const luaL_Reg libraries[] = {{"_G", luaopen_base},
                                  {LUA_TABLIBNAME, luaopen_table},
                                  {LUA_STRLIBNAME, luaopen_string},
                                  {LUA_MATHLIBNAME, luaopen_math}};
    for (const luaL_Reg& library : libraries) {
        luaL_requiref(state, library.name, library.func, 1);
        lua_pop(state, 1);
    }
    for (const char* name : {"load", "loadfile", "dofile", "collectgarbage"}) {
        lua_pushnil(state);
        lua_setglobal(state, name);
    }
    // Finalisers run with hooks off, so the instruction budget could not stop one that loops: none may be set.
    luaL_dostring(state,
                  "local set = setmetatable\n"
                  "setmetatable = function(t, m)\n"
                  "  if type(m) == 'table' and rawget(m, '__gc') ~= nil then error('no finalisers') end\n"
                  "  return set(t, m)\n"
                  "end\n");
}

int ReadTables(lua_State* state) {
    rask::mt::AiThinkData record;
    const int top = lua_gettop(state);
    for (const char* name : {"default_only", "flag_only", "thru_turn_only", "not_exist_only", "arrived_only"}) {
        lua_getglobal(state, name);
        rask::mt::ReadThinkRecord(state, -1, record);
        lua_pop(state, 1);
    }
    lua_getglobal(state, "platoons");
    if (lua_istable(state, -1)) {
        lua_pushnil(state);
        for (int n = 0; n < 16 && lua_next(state, -2) != 0; ++n) {
            const char* name = lua_tostring(state, -1);
            if (name != nullptr) {
                lua_getglobal(state, name);
                rask::mt::ReadThinkRecord(state, -1, record);
                lua_pop(state, 1);
            }
            lua_pop(state, 1);
        }
    }
    lua_pop(state, 1);
    if (lua_gettop(state) != top) std::abort();
    for (int i = 0; i < 3; ++i) {
        if (record.Label(i) != nullptr && record.Label(i)[0] == '\0') std::abort();
    }
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::SilenceDiagnostics();
    Budget budget;
    lua_State* state = lua_newstate(BudgetAlloc, &budget);
    if (state == nullptr) return 0;
    OpenSafeLibraries(state);
    lua_sethook(state, StopLongRuns, LUA_MASKCOUNT, 200000);
    if (luaL_loadbufferx(state, reinterpret_cast<const char*>(data), size, "=input", "t") == LUA_OK &&
        lua_pcall(state, 0, 0, 0) == LUA_OK) {
        lua_sethook(state, StopLongRuns, LUA_MASKCOUNT, 200000);
        lua_pushcfunction(state, ReadTables);
        lua_pcall(state, 0, 0, 0);
    }
    lua_close(state);
    return 0;
}
