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
#include "unitdev/training/crystal_scene.h"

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
        // The TAC options list names the option under the crystal scene's cursor: the first, as a new game has it.
        GetCrystalSceneState() = CrystalSceneState{};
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

// Each window of both modes shown alone and drawn, with what it shows of its own: the buy list its rows and TacP; the
// part details the figure labels and the selected row's description; the robot details nothing for a part; the
// product list the products; the tac options their effect; the sell list and the sell count their parts and notices.
TEST_F(ShopDemoDrawTest, EachWindowShowsItsOwnPanes) {
    for (int32_t i = 0; i < 4; ++i) GameFlagSet(GetProductionRow(i)->metFlag);
    GameFlagSet(GetProductionRow(1)->purchasedFlag);
    GetGameProgress().chips = 900;
    OpenFactoryBuy();
    SceneWindowSet& windows = GetFactoryShopWindows();
    const auto alone = [&](SceneWindowSet& set, int32_t row) {
        set.HideAll();
        set.Show(row);
        recorder.Clear();
        set.DrawShown();
        return Text();
    };
    struct Row {
        int32_t row;
        const char* description;
    };
    for (const Row r : {Row{0, "Adds 500 to the robot's maximum HP."}, Row{12, "Restores up to 6000 HP of one robot."},
                        Row{14, "Refills the ammunition of one robot's weapons."}}) {
        SCOPED_TRACE(r.row);
        SelectShopBuyRow(r.row);
        const std::string list = alone(windows, kShopWinBuyList);
        EXPECT_EQ(list.rfind("900Hull Plate XVI800Armour Plating VIII", 0), 0u) << list;
        EXPECT_NE(list.find("Repair Kit111Energy Pack112Ammo Pack113"), std::string::npos) << list;
        EXPECT_EQ(list.find(r.description), std::string::npos) << list;
        const std::string details = alone(windows, kShopWinPartDetails);
        EXPECT_EQ(details.rfind("MoveHPENArmourMobilitySightReach", 0), 0u) << details;
        EXPECT_TRUE(details.ends_with(r.description)) << details;
        EXPECT_EQ(alone(windows, kShopWinRobotDetails), "") << "a part has no robot details";
        const std::string products = alone(windows, kShopWinProductList);
        EXPECT_EQ(products.rfind("Now in production.Hull Plate XVIArmour Plating VIIIServo Kit VISensor Unit XVII", 0),
                  0u)
            << products;
    }
    EXPECT_NE(alone(GetProductListWindows(), kProductListRowTacOptions)
                  .find("Each pilot of an active squad recovers 3 more SP at phase start."),
              std::string::npos);

    AddPartStock(7, 3);
    AddPartStock(9, 1);
    OpenFactorySell();
    const std::string sell = alone(windows, kShopWinSellList);
    EXPECT_EQ(sell.rfind("900", 0), 0u) << sell;
    EXPECT_NE(sell.find("Servo Kit II"), std::string::npos) << sell;
    EXPECT_NE(sell.find("Hull Plate III"), std::string::npos) << sell;
    EXPECT_TRUE(sell.ends_with("Choose a part to sell. Special 1 takes equipped copies off.")) << sell;
    const std::string count = alone(windows, kShopWinSellCount);
    EXPECT_NE(count.find("Servo Kit II"), std::string::npos) << count;
    EXPECT_NE(count.find("Choose how many to sell."), std::string::npos) << count;
    EXPECT_EQ(count.find("Choose a part to sell."), std::string::npos) << count;
}

}  // namespace
