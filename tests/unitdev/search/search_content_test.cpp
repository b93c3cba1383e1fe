// The unit search on the demo content: its grid, result and map target layouts carry the pane callbacks the windows
// serve, the grid's item pitch comes from its layout, and every category's grid and result list draws over the demo
// skin (the sanitizer build sees the panes' reads).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/input/input_actions.h"
#include "contentkit/demo_master_data.h"
#include "contentkit/sys_text_content.h"
#include "data/coordinator.h"
#include "data/records/pilot_data.h"
#include "support/scene_texts.h"
#include "support/world_fixture.h"
#include "ui/dialogs/dialog_fixture.h"
#include "ui/task_manager.h"
#include "unitdev/search/search_grid_panes.h"
#include "unitdev/search/search_result_list.h"
#include "unitdev/search/search_result_panes.h"
#include "unitdev/search/unit_search_task.h"

namespace {

using vela::mt::Coordinator;

class SearchContentTest : public dialogtest::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        skin = BindDemoSkin();
        ASSERT_NE(skin, nullptr);
        RegisterUnitSearchTaskClass();
        for (size_t i : {size_t{0}, size_t{3}}) {
            const contentkit::DemoRosterUnit& member = contentkit::kDemoRoster[i];
            Coordinator* unit = world.MakeUnit(member.robotId, member.pilotId);
            ASSERT_NE(unit, nullptr);
            ASSERT_NE(unit->pilot, nullptr);
            units.Append(unit);
        }
    }
    void TearDown() override {
        CloseUnitSearch();
        units.Clear();
        results.Clear();
        DialogFixture::TearDown();
    }
    static void Frame(int action = -1) {
        ClearInput();
        if (action >= 0) Press(action);
        PollUnitSearchResult();
        ClearInput();
    }

    testsupport::World world;
    CoordinatorListMng units;
    CoordinatorListMng results;
    KZT_Skin* skin = nullptr;
};

TEST_F(SearchContentTest, TheLayoutsCarryTheirPanesAndTheGridTakesItsItemPitchFromTheLayout) {
    for (const char* key : {"KZFK_Kensaku_Kou_Seisin", "KZFK_Kensaku_Kou_Skill", "KZFK_Kensaku_Kou_Nouryku",
                            "KZFK_Kensaku_Sho_Seisin", "KZFK_Kensaku_Sho_Skill", "KZFK_Kensaku_Sho_Nouryku",
                            "KZFK_MapG_Kensaku_Seisin", "KZFK_MapG_Kensaku_Skill", "KZFK_MapG_Kensaku_Nouryku"}) {
        EXPECT_EQ(LayoutCallbacks(skin, key), (std::vector<int>{1, 2, 3})) << key;
    }
    const float absent = 40.0f * 2.0f / 1080.0f;
    EXPECT_FLOAT_EQ(GetLayoutTextPitch("KZFK_No_Such_Layout"), absent);
    // The demo grids space their item texts as the pointer's item boxes: 81, 51 and 48 design pixels.
    EXPECT_FLOAT_EQ(GetLayoutTextPitch("KZFK_Kensaku_Kou_Seisin"), 81.0f * 2.0f / 1080.0f);
    EXPECT_FLOAT_EQ(GetLayoutTextPitch("KZFK_Kensaku_Kou_Skill"), 51.0f * 2.0f / 1080.0f);
    EXPECT_FLOAT_EQ(GetLayoutTextPitch("KZFK_Kensaku_Kou_Nouryku"), 48.0f * 2.0f / 1080.0f);
}

TEST_F(SearchContentTest, EveryCategorysGridAndResultListDraws) {
    Coordinator* holder = units.First();
    holder->pilot->data->spirits[0] = SpiritSlot{8, 1, 20, {}};
    holder->pilot->data->learnedSpiritMask = 1;
    ASSERT_EQ(OpenUnitSearch(&units, &units, &results, nullptr), 1);
    auto* grid = static_cast<KZT_UIT_SearchMain*>(GetAuxTaskMng().FindTaskByKind(kSearchMainTaskKind));
    ASSERT_NE(grid, nullptr);
    Frame();
    for (int category = 0; category < 3; ++category) {
        SCOPED_TRACE(category);
        EXPECT_EQ(GetUnitSearchCategory(), category);
        Frame(kActionDown);
        Frame(kActionNextCatPage);
        Frame();
        EXPECT_NE(grid->itemPitch, 17.0f) << "the layout's pitch once drawn";
        // The result list of the category over both units, drawn a few frames.
        results.Clear();
        results.Append(units.First());
        results.Append(units.Last());
        SearchResultListParams params{FindSearchCategoryRow(category)->resultLayout, 0, &results};
        auto* list =
            static_cast<KZT_UIT_SearchResultList*>(OpenUITask(GetAuxTaskMng(), kSearchResultTaskKind, &params, nullptr));
        ASSERT_NE(list, nullptr);
        list->parent = grid;
        list->resultMode = 1;
        list->searchedItem = 0;
        list->SetKind(category);
        grid->SetStateFlags(3);
        Frame();
        Frame(kActionDown);
        Frame(kActionCancel);  // back to the grid
        EXPECT_EQ(GetAuxTaskMng().FindTaskByKind(kSearchResultTaskKind), nullptr);
        Frame(kActionNext);
    }
    // The map target selections' panes without an open selection draw their fixed parts only.
    DrawParam param;
    InitDrawParam(param);
    for (const char* key : {"KZFK_MapG_Kensaku_Seisin", "KZFK_MapG_Kensaku_Skill", "KZFK_MapG_Kensaku_Nouryku"}) {
        skin->DrawPartByName(key, &param, kSearchTargetPanes);
    }
}

// Every system text the search asks for, in every language; a key help has as many hints as keys.
TEST(SearchDemoTexts, EverySystemTextOfTheSearchExistsInEveryLanguage) {
    for (const char* language : contentkit::kSysTextLanguageFolders) {
        SCOPED_TRACE(language);
        std::map<std::string, std::size_t> lines = testsupport::DemoTextLineCounts(language, "main.txt");
        for (const char* key : {"BTKW_4Q", "BTKW_4BAR", "BTKW_SEARCHUNIT_CONFIRM", "BTKW_SEARCHSPIRITSIGN_BLANK",
                                "BTKW_SCM_ALLMARKCLEAR_1", "BTKW_SCM_ALLMARKCLEAR_2"}) {
            EXPECT_EQ(lines[key], 1u) << key;
        }
        for (const char* key : {"KHKW_SEARCH_SP", "KHKW_SEARCH_SKILL", "KHKW_SEARCH_RSLT_SP", "KHKW_SEARCH_RSLT_ETC",
                                "KHKW_SEARCH_RSLT_SP_IM", "KHKW_SEARCH_RSLT_SKILL_IM", "KHKW_SEARCH_RSLT_ETC_IM"}) {
            EXPECT_GT(lines[key], 0u) << key;
            EXPECT_EQ(lines[std::string(key) + "_HINTS"], lines[key]) << key;
        }
    }
}

}  // namespace
