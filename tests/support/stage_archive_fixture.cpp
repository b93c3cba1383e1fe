/*
 * Writes stage archives and Lua packs into a data folder, then runs the loading steps that bring
 * them into a Lua state. The writers end in WriteStageArchive, which restarts the file layer so
 * the new archive is read. Package loads advance only while something pumps them, which
 * PumpStagePackages does in place of the frame loop. ReleaseSceneWorld and the StageScriptsFolder
 * destructor take down what the loaded stages leave behind.
 */
#include "support/stage_archive_fixture.h"

#include "app/files/file_loader.h"
#include "app/flow/game_language.h"
#include "app/progress/game_progress.h"
#include "contentkit/lua_chunk_pack_writer.h"
#include "data/providers/preloaded_scripts.h"
#include "data/event_manager.h"
#include "app/files/stage_package.h"
#include "data/scenario/data_setup_by_lua.h"
#include "data/scenario/scenario_executor.h"
#include "data/providers/broadcaster.h"
#include "data/providers/script_engines.h"
#include "script/script_messages.h"
#include "support/data_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <lua.hpp>

#include <array>
#include <cstdlib>
#include <cstring>

namespace testsupport {

bool WriteStageArchive(const std::string& dataFolder, const std::vector<contentkit::StageSource>& stages) {
    std::string error;
    const bool written = contentkit::BuildStageArchive(stages).WriteFile(
        dataFolder + "/" + contentkit::StageArchivePath(GetLanguageCode()), error);
    // Not fatal: the file layer is restarted even after a failed write, and the caller learns of
    // the failure from the return value.
    EXPECT_TRUE(written) << error;
    DataFolder::RestartFileLayer();
    return written;
}

contentkit::StageSource StageOf(const std::string& id, const std::vector<std::pair<std::string, std::string>>& entries) {
    EXPECT_LE(id.size(), 6u) << "stage ids hold at most 6 characters: " << id;
    contentkit::StageSource stage{id, {}};
    for (const auto& [name, text] : entries) stage.entries.push_back({name, {text.begin(), text.end()}, 2});
    return stage;
}

bool WriteStageScripts(const std::string& dataFolder, const std::vector<std::string>& ids) {
    std::string checks;
    // Starts at 1, so kind 0 gets no function. Each of the others becomes a global Lua function
    // that returns nil, and every stage id shares this same chunk text.
    for (int kind = 1; kind < kEventCheckKindCount; ++kind) {
        checks += "function " + std::string(EventCheckNames[kind]) + "() return nil end\n";
    }
    std::vector<contentkit::StageSource> stages;
    for (const std::string& id : ids) stages.push_back(StageOf(id, {{"stage", checks}}));
    return WriteStageArchive(dataFolder, stages);
}

StageScriptsFolder::StageScriptsFolder(const std::vector<std::string>& ids) { WriteStageScripts(folder_.Path(), ids); }

// The body runs before folder_ is destroyed, so the event manager and the packages are gone while
// the folder still exists.
StageScriptsFolder::~StageScriptsFolder() {
    DestroyEventManager();
    DestroyStagePackages();
}

bool WriteDemoStageScripts(const std::string& dataFolder) {
    const std::string demo = std::string(std::getenv("DUN_TEST_SOURCE_DIR")) + "/content/demo";
    std::string error;
    std::array<std::string, 9> chunks;
    std::vector<contentkit::StageSource> stages;
    // The chain stops at the first step that fails, so error holds that step's message.
    if (!contentkit::ReadDemoLuaChunkSources(demo, chunks, error) ||
        !contentkit::BuildLuaChunkPack(chunks).WriteFile(dataFolder + "/" + contentkit::kLuaChunkPackFile, error) ||
        !contentkit::ReadDemoStages(demo, stages, error, GetLanguageCode())) {
        ADD_FAILURE() << error;
        return false;
    }
    if (!WriteStageArchive(dataFolder, stages)) return false;
    // Preloading comes after WriteStageArchive, whose restart of the file layer lets it read the
    // pack written above.
    PreloadLuaChunks();
    DestroyStagePackages();
    return true;
}

bool LoadStageIntoState(lua_State* state, const char* stageId) {
    // The common chunks run before the stage is requested, so their definitions are in the state
    // when the stage's own chunks load.
    if (RunPreloadedChunk(state, kPreloadedChunkStageRequire) != LUA_OK ||
        RunPreloadedChunk(state, kPreloadedChunkCommonEvent) != LUA_OK || !RequestStageAutoLoads(stageId, true)) {
        ADD_FAILURE() << "the common chunks or the stage request of " << stageId << " failed";
        return false;
    }
    LoadStageChunk(stageId, "preset", state);
    LoadStageChunk(stageId, "stage", state);
    // The two chunk loads above are finished by this pumping, so the stage is ready only once it
    // returns true.
    if (!PumpStagePackages()) {
        ADD_FAILURE() << "the stage packages of " << stageId << " did not settle";
        return false;
    }
    return true;
}

bool PumpStagePackages(int frames) {
    for (int i = 0; i < frames; ++i) {
        // Asked before each pump: packages that are already settled return true without any
        // pumping, while a frames value of 0 returns false without asking.
        if (!UpdateStagePackageLoads(nullptr)) return true;
        PumpFileLoadOnce();  // the reader thread gets its time
    }
    return false;
}

void SetCurrentStage(const char* id) {
    GameProgress& g = GetGameProgress();
    // Zeroing the whole buffer and copying at most its size less one keeps the id terminated; a
    // longer id is cut, and no bytes of the previous id remain.
    std::memset(g.currentScenario, 0, sizeof g.currentScenario);
    std::strncpy(g.currentScenario, id, sizeof g.currentScenario - 1);
}

bool WriteSceneLuaUtility(const DataFolder& folder) {
    // Without the variable the path starts at the working directory. A file that cannot be opened
    // leaves the text empty, which is reported as a failure, and nothing is written.
    const char* source = std::getenv("DUN_TEST_SOURCE_DIR");
    std::ifstream in(std::string(source != nullptr ? source : ".") + "/content/demo/lua_pool/Rask1_Utility.lua");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_FALSE(text.str().empty()) << "the demo content's Lua utility chunk";
    return !text.str().empty() && folder.Dir().WriteFile("CommonData/MtData/lua_pool/Rask1_Utility.lua", text.str());
}

// The stage packages go last, after the executor, message layer and Lua set-up that ran on them.
// The event manager is not released here; StageScriptsFolder does that in its destructor.
void ReleaseSceneWorld() {
    ResetMessageCommands();
    rask::mt::DestroyScenarioExecutor();
    ShutDownMessageLayer();
    rask::mt::BroadCaster::Release();
    vela::mt::DataSetupByLuaCsFile::DestroyInstance();
    DestroyStagePackages();
}

}  // namespace testsupport
