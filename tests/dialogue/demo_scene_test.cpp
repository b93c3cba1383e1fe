// The demo stage's map dialogue read the way a scene reads it: built from the stage package's "dlgev" chunk by the
// Lua set-up, published by the scenario executor, loaded and walked by the source-data manager.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/progress/game_progress.h"
#include "contentkit/stage_archive_writer.h"
#include "data/scenario/data_setup_by_lua.h"
#include "data/scenario/scenario_executor.h"
#include "dialogue/source/ev_src_data_manager.h"
#include "script/stage_package.h"
#include "support/data_folder.h"
#include "support/stage_archive_fixture.h"

namespace {

class DemoSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        const std::string demo = std::string(std::getenv("DUN_TEST_SOURCE_DIR")) + "/content/demo";
        std::string error;
        std::vector<contentkit::StageSource> stages;
        ASSERT_TRUE(contentkit::ReadDemoStages(demo, stages, error)) << error;
        ASSERT_TRUE(testsupport::WriteStageArchive(folder_.Path(), stages));
        ASSERT_TRUE(folder_.Dir().WriteFile("CommonData/MtData/lua_pool/Rask1_Utility.lua",
                                            ReadFile(demo + "/lua_pool/Rask1_Utility.lua")));
    }
    void TearDown() override { Reset(); }
    static void Reset() {
        CEvSrcDataManager::DestroyInstance();
        vela::mt::DataSetupByLuaCsFile::DestroyInstance();
        rask::mt::DestroyScenarioExecutor();
        DestroyStagePackages();
        std::memset(&GetGameProgress(), 0, sizeof(GameProgress));
    }
    static std::string ReadFile(const std::string& path) {
        std::string text;
        if (FILE* file = std::fopen(path.c_str(), "rb")) {
            char buffer[4096];
            for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
            std::fclose(file);
        }
        return text;
    }
    // The scenario executor's first step for dialogue 1 of the demo stage loads the stage's "dlgev" chunk; the scene
    // then loads the dialogue, which the Lua set-up builds from the chunk.
    static bool LoadDialogue() {
        EXPECT_TRUE(rask::mt::ScenarioExecutor::Instance()->Step({"002a", 0, 1, 1}));
        EXPECT_TRUE(testsupport::PumpStagePackages());
        return CEvSrcDataManager::Instance()->LoadFromTable(nullptr, 0, 1, false);
    }
    testsupport::DataFolder folder_;
};

TEST_F(DemoSceneTest, TheOpeningDialogueTakesTheBranchesOfTheGameState) {
    GetGameProgress().protagonistVariant = 1;
    ASSERT_TRUE(LoadDialogue());
    CEvSrcDataManager& scene = *CEvSrcDataManager::Instance();
    const EvSrcRecord* line = scene.Current();
    EXPECT_EQ(EvSrcTypeOf(line), 0);
    EXPECT_EQ(EvSrcParam(*line, 2), 1) << "face";
    EXPECT_STREQ(vela::mt::CommandValueText(*line, 4), "PL_FIXED");
    EXPECT_STREQ(line->text, "Mira「Units, move out.」");
    const auto keywords = vela::mt::DataSetupByLuaCsFile::Instance()->GetKeywordIds(line->keywords);
    EXPECT_EQ(std::vector<int32_t>(keywords.begin(), keywords.end()), (std::vector<int32_t>{3, 4}));

    // The walk a script engine makes: flag 12 is clear, so the second case; the first protagonist's block.
    std::vector<std::string> shown;
    for (const EvSrcRecord* record = scene.Next(); record != nullptr && EvSrcTypeOf(record) != kEvSrcEnd;) {
        const int32_t type = EvSrcTypeOf(record);
        if (type == kEvSrcOpenGroup) {
            ASSERT_TRUE(scene.OpenGroup());
        } else if (type == kEvSrcCase) {
            ASSERT_TRUE(scene.SelectCase());
        } else if (type == kEvSrcEndCase) {
            ASSERT_TRUE(scene.EndCase());
        }
        if (type == kEvSrcProtagonistBlock) scene.TestProtagonist();
        if (type <= 14 && scene.Current()->text != nullptr) shown.emplace_back(scene.Current()->text);
        record = scene.Next();
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Mira「Keep the formation tight.」", "Mira「Take the bridge first.」",
                                               "Mira「Lead on, commander.」", "Advance now?"}));
}

TEST_F(DemoSceneTest, ASkipStopsAtTheChoice) {
    ASSERT_TRUE(LoadDialogue());
    CEvSrcDataManager& scene = *CEvSrcDataManager::Instance();
    ASSERT_TRUE(scene.SkipToStop(nullptr, 3));
    ASSERT_TRUE(scene.IsReplaying());
    scene.EndReplay();
    EXPECT_EQ(EvSrcTypeOf(scene.Current()), 10);
    EXPECT_EQ(scene.Current()->value6, 2) << "two options";
}

}  // namespace
