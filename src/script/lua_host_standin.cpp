// Stand-in: no Lua host exists and no script buffers are loaded.
#include "script/lua_host.h"

void ResetLuaHost() {}
void LoadEventScriptBuffers() {}
