/*
 * Builds the stage script's Lua state from a LuaMisc that the heap singleton owns, and creates
 * both on the first request for the state.
 */
#include "data/ai/ai_data.h"

#include "data/heap_singleton.h"
#include "data/lua/lua_misc.h"

namespace rask::mt {

AI_Data::AI_Data() : misc_(std::make_unique<vela::mt::LuaMisc>()), state_(misc_->NewState()) {}

// Defined here because the header only forward-declares LuaMisc, and unique_ptr needs the complete
// type to delete it.
AI_Data::~AI_Data() = default;

AI_Data* AI_Data::Instance() { return HeapSingleton<AI_Data>::Get(); }
lua_State* AI_Data::GetLuaState() { return Instance()->state_; }
void AI_Data::DestroyInstance() { HeapSingleton<AI_Data>::Destroy(); }

}  // namespace rask::mt
