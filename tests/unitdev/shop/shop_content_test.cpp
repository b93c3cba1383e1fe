// The factory shop on the demo content: every layout its windows name exists with the pane callbacks it serves, and
// every window of buy mode, the product list (both rows), the preview list and sell mode draws over the demo skin
// and scene texts.
#include "unitdev/shop/factory_shop.h"
#include "unitdev/shop/shop_reset.h"

#include "app/progress/game_progress.h"
#include "data/progress_display.h"
#include "rules/providers/im_flags.h"
#include "intermission/scenekit/scene_window_set.h"
#include "intermission/topmenu/effect_backdrop.h"
#include "rules/parts/parts_stock.h"
#include "support/fresh_progress.h"
#include "support/scene_texts.h"
#include "support/world_fixture.h"
#include "ui/dialogs/dialog_fixture.h"
#include "unitdev/progress/production_unlocks.h"
#include "unitdev/shop/shop_entries.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks the factory shop's layouts and windows against the bound demo skin, on shop and progress
// state made fresh for each test. One test compares the pane callbacks the skin reports for each
// layout key. The other fills the progress and stock, opens buy mode and then sell mode, and draws
// the windows one at a time through their window sets.
class ShopContentTest : public dialogtest::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        skin = BindDemoSkin();
        // A fatal failure here ends SetUp and skips the test body, so the tests can use skin
        // without a null check. TearDown still runs.
        ASSERT_NE(skin, nullptr);
        testsupport::SetDemoSceneTexts();
        shoptest::FreshShop();
    }
    void TearDown() override {
        // The shop closes first, while the scene texts and the dialog fixture are still in place.
        shoptest::CloseShop();
        testsupport::SetSceneTexts({});
        DialogFixture::TearDown();
    }
    std::vector<int> Callbacks(const char* key) const { return LayoutCallbacks(skin, key); }
    // Every window shown alone and drawn once, with no input taken.
    static void DrawEachAlone(SceneWindowSet& windows, std::initializer_list<int32_t> rows) {
        for (const int32_t row : rows) {
            windows.HideAll();
            // HideAll comes first, so a failure belongs to the one row named in the message.
            windows.Show(row);
            EXPECT_FALSE(windows.DrawShown()) << "row " << row;
        }
    }

    // Members outlive TearDown, so world and progress still exist while the shop closes.
    testsupport::World world;
    testsupport::FreshProgressRecords progress;
    KZT_Skin* skin = nullptr;
};

TEST_F(ShopContentTest, EveryLayoutOfTheShopExistsWithItsPanes) {
    // Vector equality also checks length and order: TradeList_P must report 1, 2, 3, 5, and an
    // added 4 would fail.
    EXPECT_EQ(Callbacks("KZFK_D_Trader_A_Buy_Main"), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Callbacks("KZFK_D_Trader_A_Buy_Sub_a"), (std::vector<int>{1}));
    EXPECT_EQ(Callbacks("KZFK_D_Trader_A_Buy_Sub_b"), (std::vector<int>{1}));
    EXPECT_EQ(Callbacks("KZFK_DL_Hanyo_TradeList_P"), (std::vector<int>{1, 2, 3, 5}));
    EXPECT_EQ(Callbacks("KZFK_DL_Hanyo_TradeList_Z"), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(Callbacks("KZFK_DL_Select_D_Trader"), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Callbacks("KZFK_D_Trader_B_Sell"), (std::vector<int>{1, 2, 3}));
    for (const char* key : {"KZFK_DL_Hanyo_TradeList", "KZFK_DL_Hanyo_Question", "KZFK_DL_Hanyo_Caution",
                            "KZFK_DL_Hanyo_BonusCustom"}) {
        EXPECT_NE(skin->FindByName(2, key), nullptr) << key;
    }
}

TEST_F(ShopContentTest, EveryWindowDrawsInBothModes) {
    // Rows 0 to 3 are met and row 1 is also purchased, so both states are present when the lists
    // draw.
    for (int32_t i = 0; i < 4; ++i) GameFlagSet(GetProductionRow(i)->metFlag);
    GameFlagSet(GetProductionRow(1)->purchasedFlag);
    GetGameProgress().chips = 900;
    OpenFactoryBuy();
    SceneWindowSet& windows = GetFactoryShopWindows();
    // Three selections over six windows give 18 draws.
    for (const int32_t row : {0, 12, 14}) {
        SelectShopBuyRow(row);
        DrawEachAlone(windows, {kShopWinBuyList, kShopWinPartDetails, kShopWinRobotDetails, kShopWinProductHost,
                                kShopWinPreviewList, kShopWinProductList});
    }
    // The product list keeps its two rows in a window set of its own.
    DrawEachAlone(GetProductListWindows(), {kProductListRowProducts, kProductListRowTacOptions});

    AddPartStock(7, 3);
    AddPartStock(9, 1);
    OpenFactorySell();
    DrawEachAlone(windows, {kShopWinSellList, kShopWinSellCount});
    // Writes the count straight into the shop state, so the window draws again with two chosen.
    GetFactoryShopState().chosenCount = 2;
    DrawEachAlone(windows, {kShopWinSellCount});
}

}  // namespace
