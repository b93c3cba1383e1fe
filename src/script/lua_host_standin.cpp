// Stand-in: the Lua host keeps no per-game state of the bonus layer yet.
#include "script/lua_host.h"

void ResetLuaHost() {}
