// The demo's add-on packs as the content kit writes them, scanned as the game scans them at start-up: the
// built-in records replace the records file's "300" (now naming the package of its stage) and their "301", for
// which the file holds no entry, is dropped; the stage package "300" is installed for the language and "301" is
// not; stage 300's script comes from its package.
#include "script/addons/content_scan.h"

#include "app/addons/addon_manager.h"
#include "app/flow/game_language.h"
#include "contentkit/addon_index_writer.h"
#include "contentkit/bonus_record_writer.h"
#include "data/providers/bonus_records.h"
#include "app/files/stage_data_path.h"
#include "app/files/stage_package.h"
#include "support/data_folder.h"
#include "support/stage_archive_fixture.h"
#include "support/stage_data_fixture.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstdlib>
#include <string>

namespace demo_addons_test {

class DemoAddonsTest : public testing::Test {
protected:
    void SetUp() override {
        const char* source = std::getenv("DUN_TEST_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        std::string error;
        ASSERT_TRUE(contentkit::WriteDemoAddonIndexes({std::string(source) + "/content/demo", folder_.Path()}, error))
            << error;
        // The records file the demo's stage data holds, which the packs' records are merged into.
        ASSERT_TRUE(testsupport::WriteStageData(
            folder_, {{kStageDataBonusRecords, contentkit::BuildBonusRecordFile(contentkit::DemoBonusRecords())}},
            error))
            << error;
        testsupport::DataFolder::RestartFileLayer();
        DestroyStagePackages();
        state_ = luaL_newstate();
        InitContentScan();
        ASSERT_TRUE(RegisterBonusRecordContentType());
        FinishPendingContentScan();
    }
    void TearDown() override {
        DestroyStagePackages();
        if (state_ != nullptr) lua_close(state_);
        DestroyAddonManager();
        ResetBonusScenarioRecords();
    }

    testsupport::DataFolder folder_;
    lua_State* state_ = nullptr;
};

TEST_F(DemoAddonsTest, TheBuiltInRecordsAndTheBonusStageComeFromTheDemosPacks) {
    const BonusScenarioRecord* side = FindBonusScenarioRecord("300");
    ASSERT_NE(side, nullptr);
    EXPECT_STREQ(side->packageCode, "300");
    EXPECT_STREQ(side->title, "Side Story");
    EXPECT_EQ(FindBonusScenarioRecord("301"), nullptr) << "the records file has no entry it could take";

    EXPECT_EQ(GetContentStatusByName(contentkit::kDemoBonusPackName), kContentLoaded);
    EXPECT_EQ(GetStagePackageStatus("300"), kContentLoaded) << "keyed 300@" << GetLanguageCode();
    EXPECT_NE(GetStagePackageStatus("301"), kContentLoaded);

    EXPECT_FALSE(LoadStageChunk("300", "stage", state_));
    ASSERT_TRUE(testsupport::PumpStagePackages());
    EXPECT_EQ(GetStagePackageEntryState("300", "stage"), kStageEntryReady);
    lua_getglobal(state_, "event_010");
    EXPECT_TRUE(lua_isfunction(state_, -1)) << "the stage's clear event";
    lua_pop(state_, 1);
    EXPECT_EQ(GetStagePackageCache()[0]->addonSource, 1);
}

}  // namespace demo_addons_test
