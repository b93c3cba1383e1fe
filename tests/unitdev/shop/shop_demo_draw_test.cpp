// The factory shop over the demo skin with the demo's English texts, on the recording context: the buy list names a
// met product and hides a locked one behind "Com_Q5"; the sell list and the sell count show their notices.
#include "unitdev/shop/factory_shop.h"

#include "app/input/input_actions.h"
#include "app/progress/game_progress.h"
#include "intermission/scenekit/scene_window_set.h"
#include "rules/providers/text_table.h"
#include "rules/parts/parts_stock.h"
#include "support/demo_draw_fixture.h"
#include "support/fresh_progress.h"
#include "support/scene_texts.h"
#include "support/world_fixture.h"
#include "unitdev/progress/production_unlocks.h"
#include "unitdev/records/records_input.h"
#include "unitdev/shop/shop_reset.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

class ShopDemoDrawTest : public testsupport::DemoSkinDrawTest {
protected:
    void SetUp() override {
        DemoSkinDrawTest::SetUp();
        world.emplace();
        progress.emplace();
        testsupport::SetDemoSceneTexts();
        shoptest::FreshShop();
    }
    void TearDown() override {
        shoptest::CloseShop();
        testsupport::SetSceneTexts({});
        progress.reset();
        world.reset();
        DemoSkinDrawTest::TearDown();
    }
    // The shown windows drawn once, afresh.
    void Draw() {
        recorder.Clear();
        GetFactoryShopWindows().DrawShown();
    }
    static std::string SceneText(const char* key) { return TextTable::GetLine(key, 0, {}); }

    std::optional<testsupport::World> world;
    std::optional<testsupport::FreshProgressRecords> progress;
};

TEST_F(ShopDemoDrawTest, TheBuyListNamesMetProductsAndHidesLockedOnes) {
    GameFlagSet(GetProductionRow(0)->metFlag);
    GetGameProgress().chips = 1234;
    OpenFactoryBuy();
    const std::string name = GetShopProductEntry(0).name != nullptr ? GetShopProductEntry(0).name : "";
    ASSERT_FALSE(name.empty());
    Draw();
    EXPECT_TRUE(Drew(name)) << Text();
    EXPECT_TRUE(Drew(SceneText("Com_Q5"))) << "the locked products";
    EXPECT_TRUE(Drew("1234")) << "TacP";
}

TEST_F(ShopDemoDrawTest, TheSellListAndTheCountShowTheirNotices) {
    AddPartStock(7, 2);
    OpenFactorySell();
    Draw();
    EXPECT_TRUE(Drew(SceneText("ShopSell_Notice_01"))) << Text();
    recordstest::Press(kActionOk);
    ShopSellListInput();
    recordstest::ClearInput();
    ASSERT_TRUE(GetFactoryShopWindows().IsCurrent(kShopWinSellCount));
    Draw();
    EXPECT_TRUE(Drew(SceneText("ShopSell_Notice_02"))) << Text();
}

}  // namespace
