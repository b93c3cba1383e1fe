// The factory shop's panes on the recording context, read back through a fake glyph atlas (numbers only): the buy
// list's prices (too dear in the alert colour, dimmed while locked, none once bought), the sell count's total and
// chosen count, and the part details' terrain marks by the part's type.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/progress/game_progress.h"
#include "app/sound/sound_manager.h"
#include "contentkit/skin_source.h"
#include "data/master/runtime_build.h"
#include "data/progress_display.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/skin/skin_fixture.h"
#include "draw2d/text/text_fixture.h"
#include "draw2d/text/text_style.h"
#include "rules/providers/im_flags.h"
#include "intermission/scenekit/scene_window_set.h"
#include "intermission/topmenu/effect_backdrop.h"
#include "rules/parts/parts_stock.h"
#include "support/fresh_progress.h"
#include "support/recording_context_2d.h"
#include "support/world_fixture.h"
#include "unitdev/progress/production_unlocks.h"
#include "unitdev/shop/factory_shop.h"
#include "unitdev/shop/shop_reset.h"
#include "unitdev/shop/shop_panes.h"

namespace shoppanestest {
namespace {

const std::u32string kCodes = U"0123456789";
// Glyph colours as the passes leave them (vertex packing ABGR, channels scaled to FE): plain numbers and the alert
// colour (palette 1, E04040FF).
constexpr uint32_t kPlain = 0xFEFEFEFEu;
constexpr uint32_t kAlert = 0xFE3F3FDFu;

// Buy list: number 0 TacP, number 1 a row's price. Sell list (and count): number 0 the header, numbers 1..4 a row's
// sell value, count, unequipped and held.
constexpr const char* kSkin = R"(
design 1920 1080
color 0 FFFFFFFF
color 1 E04040FF
font 24 24 32 32 28 32 24 32
number NUM 0 0 font=0 digits=6
group BUY
  sub 0 -0.9 number NUM
  sub 0 -0.8 number NUM
end
named KZFK_D_Trader_A_Buy_Main
  sub 0 0 group BUY callback=1
end
group SELL
  sub 0 -0.9 number NUM
  sub 0 -0.5 number NUM
  sub 0.2 -0.5 number NUM
  sub 0.4 -0.5 number NUM
  sub 0.6 -0.5 number NUM
end
named KZFK_D_Trader_B_Sell
  sub 0 0 group SELL callback=1
end
)";

class ShopPanesTest : public draw2dtest::Draw2DTest {
protected:
    static void SetUpTestSuite() { DestroyGLibInstance(); }

    void SetUp() override {
        Draw2DTest::SetUp();
        texttest::LoadFakeAtlas(kCodes);
        ResetTextStyle();
        GetTextStyle().Reset();
        contentkit::SkinBuilder builder;
        std::string error;
        ASSERT_TRUE(contentkit::ParseSkinSource(kSkin, "test", builder, error)) << error;
        ASSERT_NE(skintest::Bind(builder), nullptr);
        world.emplace();
        progress.emplace();
        shoptest::FreshShop();
        GetSoundManager().Shutdown();
        Press(-1);
    }
    void TearDown() override {
        shoptest::CloseShop();
        GetSoundManager().Shutdown();
        Press(-1);
        progress.reset();
        world.reset();
        skintest::Unbind();
        DestroyFontManager();
        ResetTextStyle();
        GetTextStyle().Reset();
        Draw2DTest::TearDown();
    }
    static void Press(int action) {
        InputManager& input = GetInputManager();
        input.enabled = 1;
        input.held = 0;
        input.triggered = action >= 0 ? uint64_t{1} << action : 0;
        input.repeated = input.triggered;
    }
    // The glyphs of the shop's shown windows drawn once, by colour.
    std::map<uint32_t, std::u32string> Draw() {
        recorder.Clear();
        GetFactoryShopWindows().DrawShown();
        std::map<uint32_t, std::u32string> out;
        for (const texttest::DrawnGlyph& g : texttest::DrawnGlyphs(recorder, kCodes)) out[g.color] += g.code;
        return out;
    }

    testsupport::RecordingGraphicsContext2D recorder;
    std::optional<testsupport::World> world;
    std::optional<testsupport::FreshProgressRecords> progress;
};

TEST_F(ShopPanesTest, BuyPricesAreAlertedWhenTooDearAndGoneOnceBought) {
    // Products 0 (800), 1 (1000), 2 (1000, bought) and 3 (500) met; the others locked. The line-up keeps its
    // initial records (111, 112, 113).
    for (int32_t i = 0; i < 4; ++i) GameFlagSet(GetProductionRow(i)->metFlag);
    GameFlagSet(GetProductionRow(2)->purchasedFlag);
    GetGameProgress().chips = 900;
    OpenFactoryBuy();
    std::map<uint32_t, std::u32string> drawn = Draw();
    EXPECT_EQ(drawn[kPlain], U"900800500111112113") << "TacP, then the affordable rows in row order";
    EXPECT_EQ(drawn[kAlert], U"1000") << "only the met row TacP cannot pay for; the bought one shows no price";
    // Locked rows 4..11 of the page (500 800 1200 1200 1000 1200 800 800) are dimmed, the dear ones still marked:
    // two colours of their own.
    std::vector<std::u32string> dimmed;
    for (const auto& [colour, glyphs] : drawn) {
        if (colour != kPlain && colour != kAlert) dimmed.push_back(glyphs);
    }
    for (const std::u32string expected : {U"500800800800", U"1200120010001200"}) {
        EXPECT_NE(std::find(dimmed.begin(), dimmed.end(), expected), dimmed.end());
    }
}

TEST_F(ShopPanesTest, TheSellCountShowsTheTotalAndTheChosenCountOnItsRow) {
    BoostPartRow* parts = nullptr;
    BoostPartRow* end = nullptr;
    ASSERT_TRUE(rask::mt::DataOfRuntimeBuild::Instance()->GetBoostPartTable(parts, end));
    const BoostPartRow saved = parts[7];
    parts[7].sellValue = 40;
    parts[7].displayValue = 1;
    AddPartStock(7, 3);
    GetGameProgress().chips = 5;
    OpenFactorySell();
    std::map<uint32_t, std::u32string> drawn = Draw();
    EXPECT_EQ(drawn[kPlain].substr(0, 3), U"540") << "TacP, then the row's sell value";
    Press(kActionOk);
    ShopSellListInput();
    Press(kActionRight);
    ShopSellCountInput();
    Press(-1);
    ASSERT_EQ(GetFactoryShopState().chosenCount, 2);
    drawn = Draw();
    EXPECT_EQ(drawn[kPlain], U"80" U"40" U"2" U"3" U"3") << "total, value, chosen count, unequipped, held";
    parts[7] = saved;
}

TEST(ShopTerrainMarksTest, ThePartTypeClearsOneTerrainOrSetsAll) {
    struct Case {
        int32_t type;
        std::array<uint8_t, 4> marks;
    };
    const Case cases[] = {
        {0, {5, 5, 5, 5}}, {1, {0, 5, 5, 5}}, {2, {5, 5, 5, 0}}, {3, {5, 0, 5, 5}},
        {4, {5, 5, 0, 5}}, {5, {1, 1, 1, 1}}, {6, {0, 0, 0, 0}}, {7, {5, 5, 5, 5}},
    };
    for (const Case& c : cases) EXPECT_EQ(ShopTerrainMarks(c.type), c.marks) << "type " << c.type;
}

}  // namespace
}  // namespace shoppanestest
