// Fuzzes the Lua set-up of scenario event data: the input is a stage package's "sdemo" chunk. It is run in the
// set-up's own state with the demo's utility file (when the source folder is known), and Run turns what its
// functions hand back into command records, which are then walked. The state is the game's own kind for data
// scripts (no file, system or debug library, a budget of instructions per call and a memory budget), so a chunk can
// neither touch the machine nor run or grow without end.
#include "data/scenario/data_setup_by_lua.h"
#include "data/lua/lua_misc.h"
#include "support/fuzz_support.h"

#include <lua.hpp>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The data folder holds the demo's utility file, read from the source folder when the replay names it.
void PrepareUtilityFolder() {
    static bool done = false;
    if (done) return;
    done = true;
    fuzzsupport::WritePoolFile("Rask1_Utility.lua", fuzzsupport::DemoPoolFile("Rask1_Utility.lua", ""));
    setenv("DUN_DATA_DIR", fuzzsupport::ScratchFolder().c_str(), 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::SilenceDiagnostics();
    PrepareUtilityFolder();
    using vela::mt::DataSetupByLuaCsFile;
    DataSetupByLuaCsFile::DestroyInstance();
    DataSetupByLuaCsFile* setup = DataSetupByLuaCsFile::Instance();
    lua_State* state = setup->GetLuaState();
    if (state == nullptr) return 0;

    // The chunk is run as the stage package runs a loaded entry: text only, under the set-up's budgets.
    if (luaL_loadbufferx(state, reinterpret_cast<const char*>(data), size, "sdemo", "t") == LUA_OK) {
        vela::mt::LuaMisc::Call(state, 0, 0);
    }
    lua_settop(state, 0);
    for (int32_t set = 1; set <= 3; ++set) {
        if (!setup->Run("fuzz", set, set == 3 ? 2 : 1)) continue;
        const vela::mt::ScriptCommandRecord* commands = setup->GetCommands();
        fuzzsupport::Sink(static_cast<std::size_t>(vela::mt::CountMessageCommands(commands)));
        for (const vela::mt::ScriptCommandRecord* c = commands; c != nullptr; ++c) {
            fuzzsupport::SinkText(c->text);
            fuzzsupport::Sink(setup->GetKeywordIds(c->keywords).size());
            if (c->kind == vela::mt::kScriptCommandEnd) break;
        }
    }
    lua_gc(state, LUA_GCCOLLECT, 0);
    setup->Trim(5);
    DataSetupByLuaCsFile::DestroyInstance();
    return 0;
}
