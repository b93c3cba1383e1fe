// The demo's stage scenes as the scene tests play them: the stage archive and the Lua utility that the scenario-event
// chunks read, written into a data folder; and everything a played scene leaves behind, dropped.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/flow/game_language.h"
#include "contentkit/stage_archive_writer.h"
#include "data/master/id_cache.h"
#include "data/scenario/data_setup_by_lua.h"
#include "data/scenario/scenario_executor.h"
#include "dialogue/engine/scene_engine_fixture.h"
#include "dialogue/source/ev_src_data_manager.h"
#include "dialogue/speaker_scene_reset.h"
#include "app/files/stage_package.h"
#include "support/stage_archive_fixture.h"

namespace testsupport {

inline std::string DemoContentFolder() { return std::string(std::getenv("DUN_TEST_SOURCE_DIR")) + "/content/demo"; }

// The scenario-event chunks' Lua utility copied into the data folder's Lua pool.
inline void CopyDemoLuaUtility(const std::string& dataFolder) {
    const std::filesystem::path utility = dataFolder + "/CommonData/MtData/lua_pool/Rask1_Utility.lua";
    std::filesystem::create_directories(utility.parent_path());
    std::ifstream in(DemoContentFolder() + "/lua_pool/Rask1_Utility.lua", std::ios::binary);
    std::ofstream(utility, std::ios::binary) << in.rdbuf();
    ASSERT_TRUE(std::filesystem::file_size(utility) > 0);
}

// The demo's stage archive (every stage package) and the Lua utility.
inline void WriteDemoStagesAndUtility(const std::string& dataFolder) {
    std::string error;
    std::vector<contentkit::StageSource> stages;
    ASSERT_TRUE(contentkit::ReadDemoStages(DemoContentFolder(), stages, error, GetLanguageCode())) << error;
    ASSERT_TRUE(WriteStageArchive(dataFolder, stages));
    CopyDemoLuaUtility(dataFolder);
}

// The scenario executor, the message layer and its scene state, the speakers, the id cache, the source data, the
// Lua set-up and the stage packages dropped.
inline void ResetDemoScene() {
    rask::mt::DestroyScenarioExecutor();
    ResetSceneEngineState();
    ResetSpeakerScene();
    nox1::mt::CacheIdInfo::DestroyInstance();
    CEvSrcDataManager::DestroyInstance();
    vela::mt::DataSetupByLuaCsFile::DestroyInstance();
    DestroyStagePackages();
}

}  // namespace testsupport
