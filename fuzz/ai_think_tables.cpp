// Fuzzes the game's reading of Lua think tables: the input is the Lua source of an AI runtime data set, put in the
// data folder in its place beside the demo's configuration files. It runs in a state of the game's own kind, as the
// stage's AI script would, and the game's walks read it: the platoon tables ("GetAiDataFromLuaFile", then
// "found_matched_platoon_data" for a few think ids) and the use-mode tables. Every loaded record must be one of the
// loader's five, and a label is never empty.
#include "base/exe_paths.h"
#include "data/ai/ai_by_lua.h"
#include "data/lua/lua_misc.h"
#include "support/fuzz_support.h"

#include <lua.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

namespace {

// The configuration files once; the data folder named again on every run, since other targets of the replay
// program point it elsewhere.
void PrepareAiDataFolder() {
    setenv("DUN_DATA_DIR", fuzzsupport::ScratchFolder().c_str(), 1);
    GetExeDirectory();
    static bool done = false;
    if (done) return;
    done = true;
    constexpr const char* kAiConfiguration =
        "function make_ai_behavior_file_name(key) return 'ai_behavior_' .. key .. '.lua' end\n";
    constexpr const char* kMtConfiguration = "PathOf_AI_Lua_Pool = 'CommonData\\\\MtData\\\\lua_pool'\n"
                                             "function expand_path(base, pool) return base .. pool end\n";
    for (const auto& [name, fallback] : {std::pair{"ai_configuration.lua", kAiConfiguration},
                                         std::pair{"mt_configuration.lua", kMtConfiguration}}) {
        fuzzsupport::WritePoolFile(name, fuzzsupport::DemoPoolFile(name, fallback));
    }
}

void CheckLoaded(rask::mt::AI_ByLua& loader) {
    rask::mt::AiThinkData* const* list = loader.GetThinkRecordList();
    for (int n = 0; list != nullptr && list[n] != nullptr; ++n) {
        if (n >= rask::mt::kAiThinkRecordCount) std::abort();
        bool ours = false;
        for (int i = 0; i < rask::mt::kAiThinkRecordCount; ++i) ours = ours || list[n] == &loader.Record(i);
        if (!ours) std::abort();
        for (int i = 0; i < 3; ++i) {
            if (list[n]->Label(i) != nullptr && list[n]->Label(i)[0] == '\0') std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::SilenceDiagnostics();
    PrepareAiDataFolder();
    fuzzsupport::WritePoolFile("rask1_AI_RuntimeDataSet.lua", std::string(reinterpret_cast<const char*>(data), size));
    rask::mt::AI_ByLua loader;
    vela::mt::LuaMisc misc;
    lua_State* state = misc.NewState();
    if (state == nullptr) return 0;
    if (vela::mt::LuaMisc::RunFile(state, rask::mt::kAiRuntimeDataSetPath) == LUA_OK) {
        const int top = lua_gettop(state);
        for (int32_t thinkId : {0, 1, 3}) {
            loader.GetAiDataFromLuaFile(thinkId, state);
            if (lua_gettop(state) != top) std::abort();
            CheckLoaded(loader);
        }
    }
    loader.ReadUseModeTables();
    CheckLoaded(loader);
    return 0;
}
