/*
 * Checks how a stage data number and a language are turned into a pack path and an entry index. A
 * table of cases first calls the locator with an explicit language, then a second test lets it
 * take the language from the settings byte. The last test writes the demo packs into a data
 * folder, restarts the file layer, and compares every entry it loads with the bytes the demo
 * builder makes for that number. The language byte is shared by the whole process, so the tests
 * that change it save it first and put it back at the end.
 */
#include "app/files/stage_data_path.h"

#include "base/memory.h"
#include "draw2d/language_files.h"
#include "app/progress/game_progress.h"
#include "contentkit/stage_data_content.h"
#include "data/hints/hint_texts.h"
#include "data/scenario/scenario_table.h"
#include "rules/robots/robot_ability_texts.h"
#include "script/flowchart/flow_chart_nodes.h"
#include "support/data_folder.h"
#include "support/stage_data_fixture.h"
#include "data/providers/message_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

struct LocatorCase {
    const char* what;
    int number;
    // May lie outside the known languages: the rows with 7 and -1 expect the same JP folder as
    // language 0.
    int language;
    const char* path;  // null: refused
    // Compared only when a path is expected; the refused rows carry a 0 that is not looked at.
    int32_t index;
};

TEST(StageDataPathTest, TheCommonPackWinsThenTheLanguageThenTheRegion) {
    // Language packs and region packs choose their folders separately. Language 3 reads its
    // language pack from TW and language 4 from HK, yet both read the region pack from CN.
    const LocatorCase cases[] = {
        {"common pack, language 0", kStageDataScenarioTableEntry, 0, "DATA\\teskdata\\CMN\\WPACK_PC_CMN.CPK", 0},
        {"common pack, language 3", kStageDataScenarioTableEntry, 3, "DATA\\teskdata\\CMN\\WPACK_PC_CMN.CPK", 0},
        {"language pack", kMessageStageDataEntry, 1, "DATA\\teskdata\\EN\\WPACK_P4_LN_EN.CPK", 0},
        {"language pack, second entry", kRobotAbilityTextStageEntry, 4, "DATA\\teskdata\\HK\\WPACK_P4_LN_HK.CPK", 1},
        {"language 3 falls back to the Chinese region", kStageDataBonusRecords, 3,
         "DATA\\teskdata\\CN\\WPACK_P4_RG_CN.CPK", 0},
        {"language 4 shares that region", kStageDataBonusRecords, 4, "DATA\\teskdata\\CN\\WPACK_P4_RG_CN.CPK", 0},
        {"language 2 has its own region", kStageDataBonusRecords, 2, "DATA\\teskdata\\HG\\WPACK_P4_RG_HG.CPK", 0},
        {"language 7 acts as 0", kMessageStageDataEntry, 7, "DATA\\teskdata\\JP\\WPACK_P4_LN_JP.CPK", 0},
        {"a negative language acts as 0", kStageDataBonusRecords, -1, "DATA\\teskdata\\JP\\WPACK_P4_RG_JP.CPK", 0},
        {"flow chart synopsis", kStageDataFlowChartSynopsis, 1, "DATA\\teskdata\\EN\\WPACK_P4_LN_EN.CPK", 2},
        {"flow chart nodes", kStageDataFlowChartNodes, 2, "DATA\\teskdata\\HG\\WPACK_P4_LN_HG.CPK", 3},
        {"first flow chart image", 10, 0, "DATA\\teskdata\\JP\\WPACK_P4_LN_JP.CPK", 4},
        {"last flow chart image", 14, 4, "DATA\\teskdata\\HK\\WPACK_P4_LN_HK.CPK", 8},
        {"hint titles", kStageDataHintTexts, 3, "DATA\\teskdata\\TW\\WPACK_P4_LN_TW.CPK", 9},
        {"no pack holds the number", 3, 0, nullptr, 0},
        {"nor the numbers between the tables and the images", 8, 0, nullptr, 0},
        {"nor 9", 9, 0, nullptr, 0},
        {"below the tables", -1, 0, nullptr, 0},
        {"past the tables", kStageDataNumberCount, 0, nullptr, 0},
        {"far past the tables", 1 << 20, 0, nullptr, 0},
    };
    for (const LocatorCase& c : cases) {
        StageDataPath out{};
        // Marks that no row expects, so an untouched record can be told from a written one: a
        // found entry 0 must replace the 77, and a refusal must leave both the 77 and the 'x'.
        out.entryIndex = 77;
        out.path[0] = 'x';
        const bool found = BuildStageDataPathFor(c.number, c.language, &out);
        EXPECT_EQ(found, c.path != nullptr) << c.what;
        if (c.path != nullptr) {
            EXPECT_STREQ(out.path, c.path) << c.what;
            EXPECT_EQ(out.entryIndex, c.index) << c.what;
            EXPECT_EQ(out.flags, 0u) << c.what;
        } else {
            EXPECT_EQ(out.entryIndex, 77) << c.what << ": a refusal leaves the record alone";
            EXPECT_EQ(out.path[0], 'x') << c.what;
        }
    }
}

TEST(StageDataPathTest, TheCurrentLanguageIsTheSettingsByte) {
    const uint8_t saved = GetSystemProgress().language;
    StageDataPath out{};
    GetSystemProgress().language = 1;
    ASSERT_TRUE(BuildStageDataPath(kMessageStageDataEntry, &out));
    EXPECT_STREQ(out.path, "DATA\\teskdata\\EN\\WPACK_P4_LN_EN.CPK");
    // An out-of-range settings byte gets the same fallback as an explicit language: 7 leads to the
    // JP pack.
    GetSystemProgress().language = 7;
    ASSERT_TRUE(BuildStageDataPath(kMessageStageDataEntry, &out));
    EXPECT_STREQ(out.path, "DATA\\teskdata\\JP\\WPACK_P4_LN_JP.CPK");
    // The output may be null: the answer still tells that a pack holds the number.
    EXPECT_TRUE(BuildStageDataPath(kStageDataBonusRecords, nullptr));
    GetSystemProgress().language = saved;
}

// The demo builder's packs hold, for every language, each number where the locator looks for it.
TEST(StageDataPathTest, TheDemoPacksHoldEveryNumberTheTablesList) {
    testsupport::DataFolder data;
    // The demo content is read from the source tree, so the test stops here unless the environment
    // names its root.
    const char* root = std::getenv("DUN_TEST_SOURCE_DIR");
    ASSERT_NE(root, nullptr);
    std::string error;
    ASSERT_TRUE(contentkit::WriteDemoStageDataPacks({std::string(root) + "/content/demo", data.Path()}, error))
        << error;
    // Comes after the packs are written and before the first load, so the file layer starts with
    // them in place.
    testsupport::DataFolder::RestartFileLayer();
    for (int language = 0; language < kStageDataLanguageCount; ++language) {
        // The literals 10 and 14 are the first and last flow chart images, entries 4 and 8 of the
        // language pack.
        for (const int number : {kMessageStageDataEntry, kStageDataBonusRecords, kRobotAbilityTextStageEntry,
                                 kStageDataScenarioTableEntry, kStageDataFlowChartNodes, kStageDataFlowChartSynopsis,
                                 kStageDataHintTexts, 10, 14}) {
            StageDataPath entry{};
            ASSERT_TRUE(BuildStageDataPathFor(number, language, &entry)) << number;
            uint32_t size = 0;
            // The block is a copy this test owns; it goes back through AlignedFree once its bytes
            // are compared.
            uint8_t* block = LoadArchiveEntryCopy(entry.path, entry.entryIndex, &size);
            ASSERT_NE(block, nullptr) << entry.path << " " << number;
            std::vector<uint8_t> expected;
            // The builder is given no language, so the packs of all languages must hold the same
            // bytes for a number.
            ASSERT_TRUE(contentkit::BuildDemoStageDataFile(std::string(root) + "/content/demo", number, expected,
                                                           error));
            EXPECT_EQ(std::vector<uint8_t>(block, block + size), expected) << entry.path << " " << number;
            AlignedFree(block);
        }
    }
    // The loaders find their files through the locator.
    const uint8_t saved = GetSystemProgress().language;
    // Set before both loaders, which are given no language here.
    GetSystemProgress().language = 1;
    LoadScenarioTable();
    EXPECT_GT(GetScenarioTable().size(), 0u);
    LoadRobotAbilityTexts(nullptr);
    EXPECT_STREQ(GetRobotAbilityNameRecord(0), "Ability 1");
    ResetScenarioTable();
    GetSystemProgress().language = saved;
    // Empty texts again (a missing pack would be the fatal load error).
    ASSERT_TRUE(testsupport::WriteStageData(data, {{kRobotAbilityTextStageEntry, {}}}, error)) << error;
    // Replaces the loaded ability texts, which would otherwise outlive this test.
    LoadRobotAbilityTexts(nullptr);
}

}  // namespace
