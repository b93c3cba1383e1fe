// Stand-in: the script pack is not loaded: no source is found by name and a run answers 3 (nothing run).
#include "script/preloaded_scripts.h"

#include "script/preloaded_scripts_standin.h"

namespace {
int32_t g_last = -1;
}

int32_t RunPreloadedScript(lua_State*, int32_t index) {
    g_last = index;
    return 3;
}

bool FindPreloadedScript(const char*, int32_t&) { return false; }

namespace standin {

int32_t LastPreloadedScript() { return g_last; }
void ResetPreloadedScripts() { g_last = -1; }

}  // namespace standin
