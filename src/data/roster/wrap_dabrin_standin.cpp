// Stand-in: the singleton exists and holds nothing; there is no Lua script pack, so no packed script runs.
#include "data/roster/wrap_dabrin.h"

#include "data/heap_singleton.h"

namespace vela::mt {

WrapDabrin* WrapDabrin::Instance() { return HeapSingleton<WrapDabrin>::Get(); }
void DestroyWrapDabrin() { HeapSingleton<WrapDabrin>::Destroy(); }

int32_t WrapDabrin::RunPackedScript(lua_State*, const char*) { return 3; }

}  // namespace vela::mt
