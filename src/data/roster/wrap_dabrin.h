// The wrapper of the data model's roster operations for the other layers.
#pragma once
#include <cstdint>

struct lua_State;

namespace vela::mt {

class WrapDabrin {
public:
    // Created on first use.
    static WrapDabrin* Instance();
    virtual ~WrapDabrin() = default;

    // Runs the script of `path` from the Lua script pack in `state`: its Lua status, or 3 when the pack holds no
    // script of that path.
    int32_t RunPackedScript(lua_State* state, const char* path);
};

// Deletes it; the next Instance makes a new one.
void DestroyWrapDabrin();

}  // namespace vela::mt
