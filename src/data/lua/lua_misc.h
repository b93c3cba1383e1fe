// The small owner of Lua states that every Lua-data loader of the data model uses: it makes states with the
// standard libraries opened and closes all of them when it is deleted, so a loader's state lives exactly as long as
// the object that made it.
#pragma once
#include <cstdint>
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

    // A new state with the standard libraries opened, kept until the object is deleted; null when Lua could not
    // allocate one.
    lua_State* NewState();
    int32_t StateCount() const { return static_cast<int32_t>(states_.size()); }

    // Runs the script of `path` (written the system's way, "/CommonData/..."): first from the Lua script pack
    // (`WrapDabrin::RunPackedScript`), else from the file of that path under the data folder, found with any
    // letter case. Only source text is loaded, never precompiled chunks. Returns 0 on success, else the Lua status
    // of the failed load or run. The state's stack is left as it was found.
    static int32_t RunFile(lua_State* state, const char* path);

private:
    std::vector<lua_State*> states_;
};

}  // namespace vela::mt
