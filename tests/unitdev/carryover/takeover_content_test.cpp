// The carry-over scene on the demo content: its layout carries the three pane callbacks, every scene text it asks
// for exists, and the list and count-editor windows draw over the demo skin on two pages, with a full selection and
// in the exit (the sanitizer build sees the panes' reads).
#include <gtest/gtest.h>

#include <vector>

#include "app/progress/game_progress.h"
#include "rules/providers/text_table.h"
#include "rules/parts/parts_stock.h"
#include "support/scene_texts.h"
#include "support/world_fixture.h"
#include "ui/dialogs/dialog_fixture.h"
#include "unitdev/carryover/takeover_scene.h"

namespace {

class TakeoverContentTest : public dialogtest::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        skin = BindDemoSkin();
        ASSERT_NE(skin, nullptr);
        testsupport::SetDemoSceneTexts();
        GetGameProgress() = GameProgress{};
    }
    void TearDown() override {
        testsupport::SetSceneTexts({});
        GetGameProgress() = GameProgress{};
        DialogFixture::TearDown();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) DrawTakeover();
    }

    testsupport::World world;
    KZT_Skin* skin = nullptr;
};

TEST_F(TakeoverContentTest, TheLayoutAndTextsExistAndEveryWindowDraws) {
    EXPECT_EQ(LayoutCallbacks(skin, "KZFK_D_Trader_C_Carry"), (std::vector<int>{1, 2, 3}));
    for (const char* key : {"Takeover_Notice_01", "Takeover_Notice_02", "Takeover_Notice_03", "Takeover_Notice_04",
                            "Takeover_Notice_05", "Takeover_Notice_07", "Takeover_Notice_09", "Takeover_Notice_10",
                            "Com_IsItOk", "Com_Bar11", "Com_LItemTag", "Com_RItemTag"}) {
        EXPECT_NE(TextTable::GetLine(key, 0, {}), nullptr) << key;
    }

    GetGameProgress().playthroughCount = 5;
    for (int32_t kind = 1; kind <= 14; ++kind) AddPartStock(kind, 3);
    ASSERT_TRUE(StartTakeover());
    Frames(8);  // the pop-in, then the list
    TakeoverScene& scene = GetTakeoverScene();
    ASSERT_GT(TakeoverPageCount(), 1);
    // A full selection of 25 across both columns of slots, on the second page.
    for (int32_t i = 0; i < scene.cursor.candidateCount && scene.cursor.total < scene.cursor.limit; ++i) {
        TakeoverCandidate* candidate = scene.list[static_cast<size_t>(i)];
        candidate->chosen = std::min(candidate->free, scene.cursor.limit - scene.cursor.total);
        UpdateTakeoverSelection(candidate);
        RecountTakeoverTotal();
    }
    EXPECT_EQ(scene.cursor.total, scene.cursor.limit);
    scene.cursor.page = 1;
    scene.cursor.y = 0;
    scene.cursor.current = scene.list[kTakeoverRowsPerPage];
    Frames(2);
    // The count editor's look, then the confirm and the exit over the list.
    Press(kActionOk);
    Frames(1);
    ClearInput();
    Frames(2);
    OpenTakeoverConfirm();
    Frames(2);
    StartTakeoverExit();
    int result = 0;
    for (int i = 0; i < 60 && result != -2; ++i) result = DrawTakeover();
    EXPECT_EQ(result, -2);
}

}  // namespace
