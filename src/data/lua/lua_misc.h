// The small owner of Lua states that every Lua-data loader of the data model uses: it makes states for data scripts
// and closes all of them when it is deleted, so a loader's state lives exactly as long as the object that made it.
//
// A data script is data: its state has the base, string and table libraries only (LuaLibrarySet::Data of
// data/lua/lua_limits.h: no load of any kind, no finalisers), a memory budget, and a budget of instructions for each
// call from the game.
#pragma once
#include "data/lua/lua_limits.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct lua_State;

namespace vela::mt {

class LuaMisc {
public:
    LuaMisc() = default;
    // Closes every state made by this object, in the order they were made.
    virtual ~LuaMisc();
    LuaMisc(const LuaMisc&) = delete;
    LuaMisc& operator=(const LuaMisc&) = delete;

    // Memory a state may hold, and Lua instructions one call from the game may run.
    static constexpr std::size_t kMemoryBudget = 32u << 20;
    static constexpr int kInstructionBudget = 200000;

    // A new state for data scripts (see above), kept until the object is deleted; null when Lua could not allocate
    // one.
    lua_State* NewState();
    int32_t StateCount() const { return static_cast<int32_t>(states_.size()); }

    // Runs the script of `path` (written the system's way, "/CommonData/..."): first from the Lua script pack
    // (`WrapDabrin::RunPackedScript`), else from the file of that path under the data folder, found with any
    // letter case. Only source text is loaded, never precompiled chunks. Returns 0 on success, else the Lua status
    // of the failed load or run. The state's stack is left as it was found.
    static int32_t RunFile(lua_State* state, const char* path);

    // lua_pcall with no message handler under the state's instruction budget (CallWithinBudget): a call from the game
    // gets a full budget, a call made by a C function that Lua called runs on the budget of the call around it. A
    // state made elsewhere gets kInstructionBudget for the call.
    static int32_t Call(lua_State* state, int arguments, int results);

private:
    std::vector<lua_State*> states_;
    std::vector<std::unique_ptr<LuaMemoryBudget>> budgets_;
};

}  // namespace vela::mt
