// The factory shop run frame by frame through its own step, as the top menu runs it: buy mode opens, a line-up part
// is bought, the product list is visited and left once the effect backdrop is ready, and the shop is left.
#include <gtest/gtest.h>

#include <string>

#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "app/progress/game_progress.h"
#include "app/sound/sound_manager.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/effect/effect_slots.h"
#include "rules/providers/im_flags.h"
#include "intermission/scenekit/scene_window_set.h"
#include "intermission/topmenu/effect_backdrop.h"
#include "map/overlays/selection_effects.h"
#include "rules/parts/parts_stock.h"
#include "support/effect_data.h"
#include "support/fresh_progress.h"
#include "ui/dialogs/general_dialog.h"
#include "unitdev/shop/factory_shop.h"

namespace {

std::string BackdropEffects() {
    std::string s = "preload 0\n";
    for (int id = 252; id <= 268; ++id) {
        s += "effect " + std::to_string(id) + "\nframes 600\nsprite 0-599 0 0 4 4 untextured\n";
    }
    return s;
}

class FactoryShopFramesTest : public draw2dtest::Draw2DTest {
protected:
    static void SetUpTestSuite() { DestroyGLibInstance(); }
    void SetUp() override {
        Draw2DTest::SetUp();
        std::string error;
        ASSERT_TRUE(testsupport::WriteEffectArchives(BackdropEffects(), data_.Path(), error)) << error;
        testsupport::DataFolder::RestartFileLayer();
        LoadEffectArchive();
        ResetSelectionEffects();
        EffectBackdrop::Reset();
        for (ProgressRuleEntry& entry : GetGameProgress().ruleEntries) entry = ProgressRuleEntry{255, {}};
        ClearAllImFlags();
        ResetShopEntries();
        ResetFactoryShop();
        ResetGeneralDialogs();
        GetSoundManager().Shutdown();
        Frame(-1, false);
    }
    void TearDown() override {
        CloseFactoryShop();
        ResetFactoryShop();
        ResetShopEntries();
        ResetGeneralDialogs();
        ClearAllImFlags();
        EffectBackdrop::Reset();
        ReleaseEffectPackages();
        ClearEffectAnimPackages();
        ResetEffectSystem();
        ResetSelectionEffects();
        GetSoundManager().Shutdown();
        Draw2DTest::TearDown();
    }
    // One frame of the shop with the action pressed (-1 none); the backdrop pumped as the main loop does.
    static int32_t Frame(int action, bool step = true) {
        InputManager& input = GetInputManager();
        input.enabled = 1;
        input.held = 0;
        input.triggered = input.repeated = action >= 0 ? uint64_t{1} << action : 0;
        MouseState& mouse = GetMouseState();
        mouse.buttonsClicked = 0;
        mouse.moved = 0;
        mouse.wheel = 0;
        EffectBackdrop::Pump();
        LoadEffectPackagesNow();
        const int32_t result = step ? StepFactoryShop() : 0;
        input.triggered = input.repeated = 0;
        return result;
    }
    static int32_t Current() { return GetFactoryShopWindows().Current(); }
    // Frames with the action until the current window changes (false when it never does).
    static bool Until(int action, int32_t leaves) {
        for (int i = 0; i < 60; ++i) {
            Frame(action);
            if (Current() != leaves) return true;
        }
        return false;
    }

    testsupport::FreshProgressRecords progress;
};

TEST_F(FactoryShopFramesTest, BuyAPartVisitTheProductListAndLeave) {
    BuildShopLineup();  // the built-in line-up: part 44 for 101 TacP first
    AddChips(150, 0);
    OpenFactoryBuy();
    ASSERT_EQ(Current(), kShopWinBuyList);
    for (int i = 0; i < 3; ++i) Frame(kActionUp);  // line-up row 12
    ASSERT_EQ(GetFactoryShopState().selected, &GetShopLineupEntry(0));
    ASSERT_TRUE(Until(kActionOk, kShopWinBuyList));
    ASSERT_EQ(Current(), kShopWinBuyQuestion);
    ASSERT_TRUE(Until(kActionOk, kShopWinBuyQuestion));
    EXPECT_EQ(GetChips(), 49);
    EXPECT_EQ(GetPartStockCount(44), 1);
    ASSERT_TRUE(Until(-1, kShopWinBuyNotices));
    EXPECT_EQ(Current(), kShopWinBuyList);

    Frame(kActionSpecial2);
    ASSERT_EQ(Current(), kShopWinProductHost);
    for (int i = 0; i < 200 && !EffectBackdrop::IsReady(); ++i) Frame(-1);
    ASSERT_TRUE(EffectBackdrop::IsReady());
    ASSERT_TRUE(Until(kActionCancel, kShopWinProductHost));
    EXPECT_EQ(Current(), kShopWinBuyList);
    EXPECT_TRUE(GetFactoryShopWindows().IsShown(kShopWinPartDetails));

    int32_t result = 0;
    for (int i = 0; i < 10 && result == 0; ++i) result = Frame(kActionCancel);
    EXPECT_EQ(result, -2) << "the player leaves the shop";
}

}  // namespace
