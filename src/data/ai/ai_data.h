// The Lua state that holds the running stage's AI script. The event layer loads the script into it at stage set-up;
// the think-data loader calls the script's "GetAiDataFromLuaFile" there.
#pragma once
#include <memory>

struct lua_State;

namespace vela::mt {
class LuaMisc;
}

namespace rask::mt {

class AI_Data {
public:
    // Created on first use with its own LuaMisc and a new state.
    static AI_Data* Instance();
    // The state, creating the singleton when needed.
    static lua_State* GetLuaState();
    // Deletes it and so closes the state (event-layer teardown, AI shut-down).
    static void DestroyInstance();

    AI_Data();
    virtual ~AI_Data();
    AI_Data(const AI_Data&) = delete;
    AI_Data& operator=(const AI_Data&) = delete;

private:
    std::unique_ptr<vela::mt::LuaMisc> misc_;
    lua_State* state_ = nullptr;
};

}  // namespace rask::mt
