// The factory shop: the line-up built from an intermission's source, product entries locked until their condition
// holds, purchases (paid, flagged, stocked, reported; refused when locked, bought, too dear or a robot without a
// preview unit), the demo's robot on sale (a preview unit in the army while the shop is open, kept when bought,
// removed when not), the sell list's categories and orders, sell counts, sales, the sell question's argument order, the
// kept sort order and the pointer regions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/input/input_actions.h"
#include "app/input/mouse_state.h"
#include "app/progress/game_progress.h"
#include "app/sound/sound_manager.h"
#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/lists/coordinator_finder.h"
#include "data/master/runtime_build.h"
#include "data/progress_display.h"
#include "data/scenario/scenario_table.h"
#include "intermission/topmenu/effect_backdrop.h"
#include "data/providers/im_resources.h"
#include "intermission/topmenu/top_scene.h"
#include "rules/providers/im_flags.h"
#include "intermission/scenekit/scene_window_set.h"
#include "rules/parts/parts_stock.h"
#include "rules/roster/unit_lists.h"
#include "rules/unit_container.h"
#include "app/files/stage_package.h"
#include "support/data_folder.h"
#include "support/fresh_progress.h"
#include "support/scenario_table_fixture.h"
#include "support/stage_archive_fixture.h"
#include "support/world_fixture.h"
#include "ui/dialogs/general_dialog.h"
#include "unitdev/progress/production_unlocks.h"
#include "rules/parts/part_equip.h"
#include "unitdev/scenes/parts_scene.h"
#include "unitdev/scenes/scene_test_input.h"
#include "unitdev/scenes/shop_take_off_mode.h"
#include "unitdev/shop/factory_shop.h"

namespace {

using scenetest::Press;
using scenetest::Sounds;

// Reading Sounds() also empties what it has collected, so tests call it once just before the step
// under test. A cue found here then belongs to that step and not to an earlier one.
bool Has(const std::vector<int>& cues, int cue) { return std::find(cues.begin(), cues.end(), cue) != cues.end(); }

// Base of both shop fixtures. Beside the shop's own state it guards the part table of the runtime
// build, which outlives a test: SetUp copies the rows, SetSellValue writes into the live table,
// and TearDown copies the rows back.
class FactoryShopTest : public testing::Test {
protected:
    void SetUp() override {
        for (ProgressRuleEntry& entry : GetGameProgress().ruleEntries) entry = ProgressRuleEntry{255, {}};
        ClearAllImFlags();
        ResetShopEntries();
        ResetFactoryShop();
        ResetGeneralDialogs();
        GetMouseState().Reset();
        Press(-1);
        Sounds();
        // The call sets both pointers: parts to the first live row and end to one past the last.
        // The copy in saved therefore covers the whole table, while parts keeps pointing at the
        // live data that the shop reads.
        BoostPartRow* end = nullptr;
        ASSERT_TRUE(rask::mt::DataOfRuntimeBuild::Instance()->GetBoostPartTable(parts, end));
        saved.assign(parts, end);
    }
    void TearDown() override {
        // If SetUp stopped at its assertion, saved is empty and this copies nothing, so a null
        // parts pointer does no harm.
        std::copy(saved.begin(), saved.end(), parts);
        // Closing comes before the reset because it is the step that takes an unbought preview
        // unit out of the army, and the shop state records which unit that is and whether it was
        // bought.
        CloseFactoryShop();
        ResetFactoryShop();
        EffectBackdrop::Reset();
        ResetShopEntries();
        ResetGeneralDialogs();
        ClearAllImFlags();
        GetMouseState().Reset();
        Press(-1);
        Sounds();
    }

    static int32_t Current() { return GetFactoryShopWindows().Current(); }
    // One frame of the current window's callback with the action.
    static int32_t Frame(int action) {
        // Runs one callback, picked by the window that is current before it runs. If the callback
        // changes the window, the new one gets its first input in the next Frame, unlike
        // StepFactoryShop, which steps the whole window set. A window without a case, such as the
        // product host, returns 0 and ignores the action.
        Press(action);
        int32_t result = 0;
        switch (Current()) {
        case kShopWinBuyList: result = ShopBuyListInput(); break;
        case kShopWinBuyQuestion: result = ShopBuyQuestionInput(); break;
        case kShopWinBuyNotices: result = ShopBuyNoticesInput(); break;
        case kShopWinSellList: result = ShopSellListInput(); break;
        case kShopWinSellCount: result = ShopSellCountInput(); break;
        case kShopWinSellQuestion: result = ShopSellQuestionInput(); break;
        case kShopWinSellNotices: result = ShopSellNoticesInput(); break;
        case kShopWinEquipmentVisit: result = ShopEquipmentVisitInput(); break;
        default: break;
        }
        Press(-1);
        return result;
    }
    // Answers the open question (yes with Ok, no with Cancel) within a few frames.
    static void Answer(bool yes) {
        // The window is remembered first so that the loop stops on the frame that leaves it; one
        // more Ok would already act on the window that follows. The bound of 30 frames turns a
        // stuck question into a failed test instead of an endless loop.
        const int32_t window = Current();
        for (int i = 0; i < 30 && Current() == window; ++i) Frame(yes ? kActionOk : kActionCancel);
        ASSERT_NE(Current(), window) << "the question never answered";
    }
    // Indexes the live table directly by part kind without a range check, so kind must be a row of
    // the table. The category goes into displayValue, the field that the sell list's tabs and
    // first sort order follow here.
    void SetSellValue(int32_t kind, uint16_t value, uint8_t category) {
        parts[kind].sellValue = value;
        parts[kind].displayValue = category;
    }

    testsupport::World world;
    testsupport::FreshProgressRecords progress;
    // Points into the live master table and is not owned; saved holds the values to put back.
    BoostPartRow* parts = nullptr;
    std::vector<BoostPartRow> saved;
};

// ---- The line-up ----

struct LineupCase {
    const char* what;
    // Each entry is {kind, id, slot, price, required flag, bought flag}, with -1 for no flag.
    // Slots count from 1, while the expected arrays below count from 0, so slot 1 is checked at
    // index 0.
    std::vector<ShopLineupSourceEntry> source;
    int32_t setFlag;  // a game flag set before the build, 0 none
    std::array<int32_t, 3> ids;
    std::array<int32_t, 3> prices;
    std::array<int32_t, 3> boughtFlags;
};

// The builder walks the source once with one slot due at a time, starting at 1. In the third case
// slot 1 is due, so part 7 for slot 2 is passed over and not kept for later; part 8 fills slot 1,
// then 9 fills slot 2 and 10 fills slot 3. Unfilled slots get part 44 at 100 with bought flag 0,
// which differs from the built-in default, where the flags are -1.
TEST_F(FactoryShopTest, TheLineUpIsFilledFromTheSourceInSlotOrder) {
    const std::vector<LineupCase> cases = {
        {"no source: the built-in default", {}, 0, {44, 42, 43}, {101, 112, 123}, {-1, -1, -1}},
        {"a first kind of 0: the default", {{0, 5, 1, 50, -1, -1}}, 0, {44, 42, 43}, {101, 112, 123}, {-1, -1, -1}},
        {"slot order, a slot-2 entry before slot 1 skipped",
         {{1, 7, 2, 70, -1, -1}, {1, 8, 1, 80, -1, 600}, {1, 9, 2, 90, -1, -1}, {1, 10, 3, 99, -1, -1}},
         0,
         {8, 9, 10},
         {80, 90, 99},
         {600, -1, -1}},
        {"a required flag not set: skipped, the rest filled with part 44",
         {{1, 8, 1, 80, 700, -1}, {1, 9, 1, 90, -1, -1}},
         0,
         {9, 44, 44},
         {90, 100, 100},
         {-1, 0, 0}},
        {"a required flag set: taken",
         {{1, 8, 1, 80, 700, -1}, {1, 9, 2, 90, -1, -1}},
         700,
         {8, 9, 44},
         {80, 90, 100},
         {-1, -1, 0}},
        {"slot 0 ends the source", {{1, 8, 1, 80, -1, -1}, {1, 9, 0, 90, -1, -1}, {1, 10, 2, 99, -1, -1}}, 0,
         {8, 44, 44}, {80, 100, 100}, {-1, 0, 0}},
    };
    for (const LineupCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Progress is cleared for each case so that flag 700, set for one case, cannot satisfy a
        // required flag in another. The flag has to be set before BuildShopLineup, since that is
        // where required flags are tested.
        GetGameProgress() = GameProgress{};
        if (c.setFlag != 0) GameFlagSet(c.setFlag);
        SetShopLineupSource(c.source);
        BuildShopLineup();
        for (int32_t s = 0; s < kShopLineupCount; ++s) {
            const ShopLineupRecord& record = GetShopLineupRecord(s);
            // Holds for the default and the filler as well, because both consist of parts.
            EXPECT_EQ(record.kind, kShopLineupPart) << "slot " << s;
            EXPECT_EQ(record.id, c.ids[s]) << "slot " << s;
            EXPECT_EQ(record.price, c.prices[s]) << "slot " << s;
            EXPECT_EQ(record.boughtFlag, c.boughtFlags[s]) << "slot " << s;
        }
    }
}

// An entry is a snapshot of the game flags that RefreshShopEntries takes. The references locked
// and met name the same entry, so the locked values must be checked before the second refresh
// overwrites them.
TEST_F(FactoryShopTest, ProductEntriesShowHintsUntilTheirConditionHolds) {
    const ProductionUnlockRow* row = GetProductionRow(3);
    ASSERT_NE(row, nullptr);
    RefreshShopEntries();
    const ShopEntry& locked = GetShopProductEntry(3);
    EXPECT_EQ(locked.locked, 1);
    EXPECT_EQ(locked.available, 0);
    // While locked, text carries a key to be looked up, which textIsKey announces. Once the
    // condition is met textIsKey drops to 0, so the same field must then be used as it is.
    EXPECT_EQ(locked.text, row->hintKey);
    EXPECT_EQ(locked.textIsKey, 1);
    EXPECT_EQ(locked.secondText, row->conditionKey);

    GameFlagSet(row->metFlag);
    RefreshShopEntries();
    const ShopEntry& met = GetShopProductEntry(3);
    EXPECT_EQ(met.locked, 0);
    EXPECT_EQ(met.available, 1);
    EXPECT_EQ(met.bought, 0);
    EXPECT_EQ(met.partKind, row->partId);
    EXPECT_EQ(met.secondText, row->obtainedKey);
    EXPECT_EQ(met.textIsKey, 0);
}

// ---- Buying ----

TEST_F(FactoryShopTest, BuyingAProductPaysFlagsStocksAndCannotBeRepeated) {
    const ProductionUnlockRow* row = GetProductionRow(0);
    ASSERT_NE(row, nullptr);
    // The condition flag is set before the shop opens so that the entry is already unlocked when
    // the list is first shown.
    GameFlagSet(row->metFlag);
    // Five more than the price, so the remainder of 5 shows that exactly the price was taken.
    AddChips(row->price + 5, 0);
    OpenFactoryBuy();
    ASSERT_EQ(Current(), kShopWinBuyList);
    ASSERT_EQ(GetFactoryShopState().selected, &GetShopProductEntry(0));
    Frame(kActionOk);
    ASSERT_EQ(Current(), kShopWinBuyQuestion);
    EXPECT_TRUE(Has(Sounds(), kImSeConfirm));
    // Answer stops on the notices window, so the checks below show that payment, flag and stock
    // are all done before the notices are handled.
    Answer(true);
    EXPECT_EQ(Current(), kShopWinBuyNotices);
    EXPECT_EQ(GetChips(), 5);
    EXPECT_NE(GameFlagGet(row->purchasedFlag), 0);
    EXPECT_EQ(GetPartStockCount(row->partId), 1);
    EXPECT_TRUE(Has(Sounds(), 15));
    EXPECT_FALSE(GetFactoryShopWindows().IsShown(kShopWinBuyQuestion));
    Frame(-1);  // no award pending: back to the list, entries rebuilt
    EXPECT_EQ(Current(), kShopWinBuyList);
    EXPECT_EQ(GetShopProductEntry(0).bought, 1);

    // Tops the purse up to price + 5, enough for a second copy. The refusal can then come only
    // from the purchased flag and not from a lack of TacP.
    AddChips(row->price, 0);
    Frame(kActionOk);
    EXPECT_EQ(Current(), kShopWinBuyList) << "a bought product is refused";
    EXPECT_TRUE(Has(Sounds(), kImSeRefuse));
    EXPECT_EQ(GetChips(), row->price + 5);
}

// The two reasons are tested apart: first the purse holds the full price but the condition is not
// met, then the condition is met but the purse is one short. The final count of price - 1 also
// shows that neither attempt took anything.
TEST_F(FactoryShopTest, PurchasesAreRefusedWhenLockedOrTooDear) {
    const ProductionUnlockRow* row = GetProductionRow(1);
    ASSERT_NE(row, nullptr);
    AddChips(row->price, 0);
    OpenFactoryBuy();
    Frame(kActionDown);
    ASSERT_EQ(GetFactoryShopState().selected, &GetShopProductEntry(1));
    Sounds();
    Frame(kActionOk);
    EXPECT_EQ(Current(), kShopWinBuyList) << "locked";
    EXPECT_TRUE(Has(Sounds(), kImSeRefuse));

    GameFlagSet(row->metFlag);
    SubtractChips(1);
    // Opening again rebuilds the entries, so product 1 is now unlocked and the price is the only
    // obstacle left.
    OpenFactoryBuy();
    Frame(kActionDown);
    Frame(kActionOk);
    EXPECT_EQ(Current(), kShopWinBuyList) << "one TacP short";
    EXPECT_TRUE(Has(Sounds(), kImSeRefuse));
    EXPECT_EQ(GetChips(), row->price - 1);
}

// Rows 0 to 11 show products of the current page and rows 12 to 14 the three line-up entries. A
// product's index is page * 12 + row, so row 0 of page 1 is product 12. Rows wrap at both ends,
// but pages do not: Right on the last page is refused with a sound.
TEST_F(FactoryShopTest, TheBuyCursorWrapsOverFifteenRowsAndTwoPages) {
    OpenFactoryBuy();
    Frame(kActionUp);
    EXPECT_EQ(GetFactoryShopState().buyRow, 14);
    EXPECT_EQ(GetFactoryShopState().selected, &GetShopLineupEntry(2));
    Frame(kActionDown);
    EXPECT_EQ(GetFactoryShopState().buyRow, 0);
    Frame(kActionRight);
    EXPECT_EQ(GetFactoryShopState().page, 1);
    EXPECT_EQ(GetFactoryShopState().selected, &GetShopProductEntry(12));
    Sounds();
    Frame(kActionRight);
    EXPECT_EQ(GetFactoryShopState().page, 1);
    EXPECT_TRUE(Has(Sounds(), kImSeRefuse));
    Frame(kActionLeft);
    EXPECT_EQ(GetFactoryShopState().page, 0);
}

TEST_F(FactoryShopTest, ALineUpPartIsBoughtOnceThroughItsIntermissionFlag) {
    BuildShopLineup();  // the default: part 44 for 101 TacP in slot 0
    AddChips(300, 0);
    OpenFactoryBuy();
    // Up from row 0 wraps to 14, then 13, then 12.
    for (int i = 0; i < 3; ++i) Frame(kActionUp);  // row 12: line-up slot 0
    ASSERT_EQ(GetFactoryShopState().selected, &GetShopLineupEntry(0));
    Frame(kActionOk);
    Answer(true);
    // 300 - 101 = 199.
    EXPECT_EQ(GetChips(), 199);
    // The default line-up has bought flag -1, so no game flag can record the sale. The
    // intermission flag does it, one for each slot counted from the base, which is why entry 1
    // below still counts as not bought.
    EXPECT_TRUE(IsImFlagSet(kShopLineupImFlagBase));
    EXPECT_EQ(GetPartStockCount(44), 1);
    Frame(-1);
    RefreshShopEntries();
    EXPECT_EQ(GetShopLineupEntry(0).bought, 1);
    EXPECT_EQ(GetShopLineupEntry(1).bought, 0);
}

TEST_F(FactoryShopTest, ThePointerSelectsRowsTurnsPagesAndDecides) {
    BuildShopLineup();
    AddChips(300, 0);
    OpenFactoryBuy();
    MouseState& mouse = GetMouseState();
    // Turns list coordinates into pixels of the 1920 x 1080 reference: x runs from 0 to 2 and y
    // from -1 to 1. For example (1.5, -0.57) becomes 1440 and 0.43 * 540 = 232. The moved and
    // click marks are cleared afterwards so that the next call starts without them.
    auto pointer = [&mouse](float x, float y, bool click) {
        mouse.posX = static_cast<int32_t>(x * 960.0f);
        mouse.posY = static_cast<int32_t>((y + 1.0f) * 540.0f);
        mouse.moved = 1;
        mouse.buttonsClicked = click ? 1 : 0;
        ShopBuyListInput();
        mouse.moved = 0;
        mouse.buttonsClicked = 0;
    };
    pointer(1.5f, -0.57f, false);  // row 2
    EXPECT_EQ(GetFactoryShopState().buyRow, 2);
    EXPECT_TRUE(Has(Sounds(), kImSeMove));
    pointer(1.6f, -0.84f, true);  // the next-page arrow
    EXPECT_EQ(GetFactoryShopState().page, 1);
    // The page turn keeps row 2, so the selection becomes 12 + 2 = 14.
    EXPECT_EQ(GetFactoryShopState().selected, &GetShopProductEntry(14));
    // Page 1 is still showing, yet row 12 gives line-up entry 0, since the line-up rows are the
    // same on both pages. One click both moves the cursor and decides.
    pointer(1.5f, 0.6f, true);  // a click on row 12 decides
    EXPECT_EQ(GetFactoryShopState().selected, &GetShopLineupEntry(0));
    EXPECT_EQ(Current(), kShopWinBuyQuestion);
}

TEST_F(FactoryShopTest, AnsweringNoTakesNothing) {
    BuildShopLineup();
    AddChips(300, 0);
    OpenFactoryBuy();
    for (int i = 0; i < 3; ++i) Frame(kActionUp);
    Frame(kActionOk);
    Answer(false);
    // A refusal goes straight back to the list without passing through the notices window.
    EXPECT_EQ(Current(), kShopWinBuyList);
    EXPECT_EQ(GetChips(), 300);
    EXPECT_FALSE(IsImFlagSet(kShopLineupImFlagBase));
}

TEST_F(FactoryShopTest, ARobotWithoutPreviewUnitIsNotSold) {
    // The robot id is one for which opening the shop creates no unit. The price of 50 is well
    // within the 500 TacP, so the missing preview unit is the only reason left for a refusal.
    const std::vector<ShopLineupSourceEntry> source = {{kShopLineupRobot, 0x7fff0001, 1, 50, -1, 650}};
    SetShopLineupSource(source);
    BuildShopLineup();
    AddChips(500, 0);
    OpenFactoryBuy();
    ASSERT_EQ(GetFactoryShopState().previewUnit, nullptr);
    for (int i = 0; i < 3; ++i) Frame(kActionUp);
    EXPECT_TRUE(GetFactoryShopWindows().IsShown(kShopWinRobotDetails));
    EXPECT_FALSE(GetFactoryShopWindows().IsShown(kShopWinPartDetails));
    Sounds();
    Frame(kActionOk);
    EXPECT_EQ(Current(), kShopWinBuyList);
    EXPECT_TRUE(Has(Sounds(), kImSeRefuse));
    // Calls the purchase directly, past the list's own check, to show that the purchase itself
    // also refuses: no TacP taken and bought flag 650 left clear.
    ExecuteShopPurchase();
    EXPECT_EQ(GetChips(), 500);
    EXPECT_EQ(GameFlagGet(650), 0);
}

// The robot of the demo's intermission after stage 003a: its "im" sells the Osprey in the first slot.
constexpr int32_t kDemoShopRobotId = 0x0CC00011;
constexpr int32_t kDemoShopRobotPrice = 400;

// The top scene of the intermission after the stage (its archive written), entered with the shop's phases: the
// line-up comes from the stage's "im" part.
void EnterIntermissionAfter(const char* stageId) {
    // The stage archive must be written before this is called. The scenario table and the current
    // stage come first, and the phases are registered before the scene opens because the shop's
    // line-up is taken while the scene is being entered. Each call needs LeaveIntermission
    // afterwards.
    testsupport::SetScenarioTable({testsupport::ScenarioEntry(stageId, 1, 1)});
    testsupport::SetCurrentStage(stageId);
    RegisterFactoryShopPhases();
    ImTopScene::ResetAll();
    ImTopScene::Open("_now_");
    // Loading goes on in steps: each pass advances the stage packages and then lets the scene look
    // for its chunk. The bound makes a missing archive fail the assertion below instead of
    // hanging.
    for (int i = 0; i < 2000 && !ImTopScene::IsEntered(); ++i) {
        testsupport::PumpStagePackages(1);
        ImTopScene::PollStageChunk();
    }
    ASSERT_TRUE(ImTopScene::IsEntered());
}

void LeaveIntermission() {
    // The scene is reset before the packages that supplied its stage data are destroyed.
    ImTopScene::ResetAll();
    DestroyStagePackages();
    ResetScenarioTable();
}

TEST_F(FactoryShopTest, TheDemosRobotIsPreviewedBoughtAndJoinsTheArmy) {
    ASSERT_TRUE(testsupport::WriteDemoStageScripts(world.DataPath()));
    EnterIntermissionAfter("003a");
    const ShopLineupRecord& first = GetShopLineupRecord(0);
    ASSERT_EQ(first.kind, kShopLineupRobot);
    ASSERT_EQ(first.id, kDemoShopRobotId);
    ASSERT_EQ(first.price, kDemoShopRobotPrice);
    // Precondition for the rest: if the army already had this robot, opening the shop would find
    // that unit instead of adding a preview.
    ASSERT_EQ(FindUnitByRobotId(kDemoShopRobotId), nullptr);
    AddChips(500, 0);

    OpenFactoryBuy();
    vela::mt::Coordinator* preview = GetFactoryShopState().previewUnit;
    ASSERT_NE(preview, nullptr) << "the robot on sale joins as the preview unit";
    EXPECT_EQ(FindUnitByRobotId(kDemoShopRobotId), preview);
    // The preview is a robot without a pilot, which reads as pilot id -1.
    EXPECT_EQ(vela::mt::Coordinator::GetPilotId(preview), -1);
    EXPECT_EQ(GetFactoryShopState().previewBought, 0);

    for (int i = 0; i < 3; ++i) Frame(kActionUp);  // row 12: the first line-up entry
    ASSERT_EQ(GetFactoryShopState().selected, &GetShopLineupEntry(0));
    EXPECT_TRUE(GetFactoryShopWindows().IsShown(kShopWinRobotDetails));
    Sounds();
    Frame(kActionOk);
    ASSERT_EQ(Current(), kShopWinBuyQuestion);
    Answer(true);
    EXPECT_TRUE(Has(Sounds(), 15));
    // 500 - 400 = 100.
    EXPECT_EQ(GetChips(), 100);
    EXPECT_TRUE(IsImFlagSet(kShopLineupImFlagBase));
    // This mark decides what closing does with the unit: 1 keeps it in the army, 0 removes it.
    EXPECT_EQ(GetFactoryShopState().previewBought, 1);

    CloseFactoryShop();
    EXPECT_EQ(FindUnitByRobotId(kDemoShopRobotId), preview) << "the bought robot stays in the army";

    // The next visit finds it in the army: no second unit is added, and closing keeps it.
    ResetFactoryShop();
    // The reset has dropped the shop's pointer, so getting the same unit back shows that opening
    // searches the army first. A unit found there counts as bought, which protects it from removal
    // on the next close.
    OpenFactoryBuy();
    EXPECT_EQ(GetFactoryShopState().previewUnit, preview);
    EXPECT_EQ(GetFactoryShopState().previewBought, 1);
    CloseFactoryShop();
    CoordinatorListMng units;
    // Collects every unit with this robot id, since FindUnitByRobotId returns a single unit and
    // would hide a duplicate.
    vela::mt::CoordinatorFinder(&GetMainUnitList()).CollectByRobotId(kDemoShopRobotId, units);
    EXPECT_EQ(units.Count(), 1);
    EXPECT_EQ(FindUnitByRobotId(kDemoShopRobotId), preview);
    LeaveIntermission();
}

TEST_F(FactoryShopTest, ARobotNotBoughtLeavesTheArmyWhenTheShopCloses) {
    const std::vector<ShopLineupSourceEntry> source = {{kShopLineupRobot, kDemoShopRobotId, 1, 900, -1, 0}};
    SetShopLineupSource(source);
    BuildShopLineup();
    AddChips(500, 0);
    OpenFactoryBuy();
    ASSERT_NE(GetFactoryShopState().previewUnit, nullptr);
    ASSERT_NE(FindUnitByRobotId(kDemoShopRobotId), nullptr);
    // Too dear: refused, nothing paid.
    for (int i = 0; i < 3; ++i) Frame(kActionUp);
    Sounds();
    Frame(kActionOk);
    EXPECT_EQ(Current(), kShopWinBuyList);
    EXPECT_TRUE(Has(Sounds(), kImSeRefuse));
    // Cancel in the list reports -2 to the caller, which then has to close the shop; the preview
    // unit is checked after that close.
    EXPECT_EQ(Frame(kActionCancel), -2);
    CloseFactoryShop();
    EXPECT_EQ(FindUnitByRobotId(kDemoShopRobotId), nullptr);
    EXPECT_EQ(GetChips(), 500);
}

// ---- Selling ----

class FactorySellTest : public FactoryShopTest {
protected:
    // The values are chosen so that the orders can be worked out by hand. Sell values are 90, 60,
    // 40, 10 and 5 for kinds 5, 11, 3, 8 and 12; copies are 4, 3, 2, 1 and 0 for kinds 8, 11, 3, 5
    // and 12.
    void SetUp() override {
        FactoryShopTest::SetUp();
        // kind: sell value, category, owned copies
        SetSellValue(3, 40, 2);
        SetSellValue(5, 90, 0);
        SetSellValue(8, 10, 2);
        SetSellValue(11, 60, 1);
        AddPartStock(3, 2);
        AddPartStock(5, 1);
        AddPartStock(8, 4);
        AddPartStock(11, 3);
        AddPartStock(12, 0);  // obtained once, none left: still listed
        SetSellValue(12, 5, 4);
    }
    // A player unit (as the parts scene's unit list admits it: fixed robot and pilot, placed in the group) with a
    // copy of part 8 in its first slot; null on failure. Its flags are put back in TearDown.
    vela::mt::Coordinator* HolderOfPart8() {
        const contentkit::DemoRosterUnit& member = contentkit::kDemoRoster[5];
        vela::mt::Coordinator* unit = world.RegisterRosterUnit(member.robotId, member.pilotId, member.crewFlags);
        if (unit == nullptr) return nullptr;
        // All slots are emptied first so that the part 8 put in below is the unit's only equipped
        // part. The stock stays at 4 copies, of which 3 then count as unequipped.
        for (PartSlot& slot : unit->robot->data->parts) slot = PartSlot{};
        unit->robot->definition->basePartSlots = 2;
        // The robot and pilot definitions are master data that outlive the unit, so the bits set
        // here would reach later tests if TearDown did not clear them.
        unit->robot->definition->flags |= uint64_t{1} << 36;
        unit->pilot->definition->flags |= 0x80000;
        unit->GetGroupRecord()->flagsWord |= 1u << 20;
        EquipPartInSlot(unit, 0, 8);
        holder = unit;
        return unit;
    }
    void TearDown() override {
        // Null in the tests that never asked for a holder, or when the unit could not be made;
        // then there are no definition flags to put back.
        if (holder != nullptr) {
            holder->robot->definition->flags &= ~(uint64_t{1} << 36);
            holder->pilot->definition->flags &= ~uint64_t{0x80000};
        }
        ResetPartsScene();
        FactoryShopTest::TearDown();
    }
    static std::vector<int32_t> Kinds() {
        std::vector<int32_t> kinds;
        const ShopSellList& list = GetFactoryShopState().sellList;
        // Only the first count entries are valid. They are pointers to the shop's entries, so a
        // changed count shows up in the list without a rebuild.
        for (int32_t i = 0; i < list.count; ++i) kinds.push_back(list.entries[static_cast<size_t>(i)]->partKind);
        return kinds;
    }

    vela::mt::Coordinator* holder = nullptr;
};

TEST_F(FactorySellTest, TheFourOrdersAndTheCategories) {
    OpenFactorySell();
    ASSERT_EQ(Current(), kShopWinSellList);
    EXPECT_EQ(Kinds(), (std::vector<int32_t>{5, 11, 3, 8, 12})) << "category, then kind";
    Frame(kActionNext);
    // The same sequence as before, since the sell values 90, 60, 40, 10, 5 happen to fall in
    // category order too.
    EXPECT_EQ(Kinds(), (std::vector<int32_t>{5, 11, 3, 8, 12})) << "sell value descending";
    Frame(kActionNext);
    EXPECT_EQ(Kinds(), (std::vector<int32_t>{8, 11, 3, 5, 12})) << "unequipped descending";
    EXPECT_EQ(GetFactoryShopState().sellOrder, 2);
    // From order 2 the three steps give 1, 0 and then 3.
    Frame(kActionPrevious);
    Frame(kActionPrevious);
    Frame(kActionPrevious);
    EXPECT_EQ(GetFactoryShopState().sellOrder, 3) << "back past 0 wraps to 3";

    // Tab 0 lists everything and tab n lists part category n - 1, so five steps forward pass tabs
    // 1 to 4 and wrap to 0.
    const std::vector<int32_t> forward = {1, 2, 3, 4, 0};
    for (int32_t expected : forward) {
        Frame(kActionNextCatPage);
        EXPECT_EQ(GetFactoryShopState().sellCategory, expected);
    }
    Frame(kActionPrevCatPage);
    EXPECT_EQ(GetFactoryShopState().sellCategory, 4);
    EXPECT_TRUE(Kinds().empty()) << "tab 4 lists part category 3; category 4 shows under tab 0 only";
    Frame(kActionPrevCatPage);
    EXPECT_EQ(GetFactoryShopState().sellCategory, 3);
    // Order 3 is still active from the steps above, so kind 8 with 4 copies comes before kind 3
    // with 2.
    EXPECT_EQ(Kinds(), (std::vector<int32_t>{8, 3})) << "tab 3 lists part category 2, held descending";
}

TEST_F(FactorySellTest, SellingChosenCopiesEarnsTacPAndKeepsTheRow) {
    OpenFactorySell();
    Frame(kActionDown);  // kind 11: three copies, 60 TacP each
    ASSERT_EQ(GetFactoryShopState().selected->partKind, 11);
    Frame(kActionOk);
    ASSERT_EQ(Current(), kShopWinSellCount);
    EXPECT_EQ(GetFactoryShopState().chosenCount, 1);
    Frame(kActionLeft);
    EXPECT_EQ(GetFactoryShopState().chosenCount, 1) << "never below 1";
    // Two steps reach the limit of 3; the other three must leave it there.
    for (int i = 0; i < 5; ++i) Frame(kActionRight);
    EXPECT_EQ(GetFactoryShopState().chosenCount, 3) << "never above the unequipped copies";
    Sounds();
    Frame(kActionOk);
    ASSERT_EQ(Current(), kShopWinSellQuestion);
    EXPECT_TRUE(Has(Sounds(), 16));
    Answer(true);
    // 3 copies * 60 TacP = 180.
    EXPECT_EQ(GetChips(), 180);
    EXPECT_EQ(GetPartStockCount(11), 0);
    // The sale updates the selected entry at once, before the notices are dismissed, so a second
    // Ok on the row finds nothing to sell.
    EXPECT_EQ(GetFactoryShopState().selected->unequipped, 0);
    EXPECT_EQ(GetFactoryShopState().selected->held, 0);
    EXPECT_EQ(Current(), kShopWinSellNotices);
    Frame(-1);
    EXPECT_EQ(Current(), kShopWinSellList);
    EXPECT_EQ(Kinds().size(), 5u) << "the sold-out row stays until the list is rebuilt";
    Sounds();
    Frame(kActionOk);
    EXPECT_EQ(Current(), kShopWinSellList) << "nothing left to sell";
    EXPECT_TRUE(Has(Sounds(), kImSeRefuse));
}

TEST_F(FactorySellTest, TheCountButtonsStepAndARefusedStepConfirms) {
    OpenFactorySell();
    Frame(kActionDown);  // row 1: kind 11, three copies
    Frame(kActionOk);
    ASSERT_EQ(Current(), kShopWinSellCount);
    // Row 1's line of the count window on the 1920 x 1080 reference: y / 540 - 1 = -0.32.
    auto click = [](float x) {
        // Calls the count window's input directly with a click and no key. The two x values land
        // on pixels 1660 and 1824, on the minus and the plus button.
        MouseState& mouse = GetMouseState();
        mouse.posX = static_cast<int32_t>(x * 960.0f);
        mouse.posY = 367;
        mouse.buttonsClicked = 1;
        ShopSellCountInput();
        mouse.buttonsClicked = 0;
    };
    constexpr float kMinus = 1.73f;
    constexpr float kPlus = 1.9f;
    click(kPlus);
    EXPECT_EQ(GetFactoryShopState().chosenCount, 2);
    click(kMinus);
    EXPECT_EQ(GetFactoryShopState().chosenCount, 1);
    click(kPlus);
    click(kPlus);
    EXPECT_EQ(GetFactoryShopState().chosenCount, 3);
    EXPECT_EQ(Current(), kShopWinSellCount);
    click(kPlus);  // no fourth copy: the click confirms
    EXPECT_EQ(Current(), kShopWinSellQuestion);
    EXPECT_EQ(GetFactoryShopState().chosenCount, 3);
    EXPECT_EQ(GetFactoryShopState().questionOpen, 1);
}

TEST_F(FactorySellTest, SellingIsRefusedOutsideTheUnequippedCount) {
    // Fills the entries without opening a window, so SellShopPart is tested alone. It accepts 1 up
    // to the unequipped count: with two copies of kind 3 both 0 and 3 are refused without any
    // change, and 2 earns 2 * 40 = 80.
    FillShopSellEntries();
    ShopEntry& entry = GetShopSellEntry(3);
    EXPECT_FALSE(SellShopPart(entry, 0));
    EXPECT_FALSE(SellShopPart(entry, 3));
    EXPECT_EQ(GetPartStockCount(3), 2);
    EXPECT_EQ(GetChips(), 0);
    EXPECT_TRUE(SellShopPart(entry, 2));
    EXPECT_EQ(GetChips(), 80);
    EXPECT_EQ(GetPartStockCount(3), 0);
}

TEST_F(FactorySellTest, TheSortOrderIsKeptInByte5340WithCursorMemory) {
    OpenFactorySell();
    Frame(kActionNext);
    Frame(kActionNext);
    // The order is stored even though cursor memory is off at this point; the option is consulted
    // only when the sell list opens.
    StoreShopSellOrder();
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&GetGameProgress())[5340], 2);
    OpenFactorySell();
    EXPECT_EQ(GetFactoryShopState().sellOrder, 0) << "cursor memory off";
    SetCursorMemoryOption(1);
    OpenFactorySell();
    EXPECT_EQ(GetFactoryShopState().sellOrder, 2);
    // Valid orders are 0 to 3. A stored value outside that range must not be used to pick a sort.
    reinterpret_cast<uint8_t*>(&GetGameProgress())[5340] = 200;
    OpenFactorySell();
    EXPECT_EQ(GetFactoryShopState().sellOrder, 0) << "a damaged byte reads as order 0";
}

TEST_F(FactorySellTest, HasAnyPartForSaleCountsOnlyPermanentCopies) {
    EXPECT_TRUE(HasAnyPartForSale());
    // 99 is more than any of these kinds has, so each one is emptied whatever its count.
    for (int32_t kind : {3, 5, 8, 11}) RemovePartStock(kind, 99);
    EXPECT_FALSE(HasAnyPartForSale());
    AddPartStockBoth(6, 2);  // copies obtained on the stage only
    EXPECT_FALSE(HasAnyPartForSale());
}

TEST_F(FactorySellTest, TheEquipmentVisitNeedsEquippedCopies) {
    OpenFactorySell();
    Sounds();
    // The cursor starts on row 0, which is kind 5. With held equal to unequipped there is no unit
    // to visit, and the take-off mode must not be left switched on after the refusal.
    Frame(kActionSpecial1);  // kind 5: one copy, none equipped
    EXPECT_EQ(Current(), kShopWinSellList);
    EXPECT_TRUE(Has(Sounds(), kImSeRefuse));
    EXPECT_FALSE(IsShopTakeOffMode());
}

TEST_F(FactorySellTest, TheEquipmentVisitTakesAnEquippedCopyOffAndRereadsTheCounts) {
    vela::mt::Coordinator* unit = HolderOfPart8();
    ASSERT_NE(unit, nullptr);
    OpenFactorySell();
    // Row 3 of the default order 5, 11, 3, 8, 12 is kind 8.
    for (int i = 0; i < 3; ++i) Frame(kActionDown);
    ASSERT_EQ(GetFactoryShopState().selected->partKind, 8);
    EXPECT_EQ(GetFactoryShopState().selected->held, 4);
    EXPECT_EQ(GetFactoryShopState().selected->unequipped, 3);
    Sounds();
    Frame(kActionSpecial1);
    ASSERT_EQ(Current(), kShopWinEquipmentVisit);
    EXPECT_TRUE(IsShopTakeOffMode());
    EXPECT_TRUE(Has(Sounds(), kImSeConfirm));
    EXPECT_EQ(GetPartsSceneState().mode, kPartsModeHolders);
    // Ok is pressed in the first frame only, to take the copy off. The idle frames after it let
    // the visit end by itself, so no second Ok can reach the sell list and start a sale.
    for (int i = 0; i < 10 && Current() == kShopWinEquipmentVisit; ++i) Frame(i == 0 ? kActionOk : -1);
    EXPECT_EQ(Current(), kShopWinSellList);
    EXPECT_FALSE(IsShopTakeOffMode());
    EXPECT_EQ(unit->robot->data->parts[0].kind, 0) << "the copy was taken off";
    EXPECT_EQ(GetFactoryShopState().selected->unequipped, 4) << "the counts are read again";
}

TEST_F(FactorySellTest, CancelInTheEquipmentVisitReturnsToTheSellListWithoutLeaving) {
    vela::mt::Coordinator* unit = HolderOfPart8();
    ASSERT_NE(unit, nullptr);
    OpenFactorySell();
    for (int i = 0; i < 3; ++i) Frame(kActionDown);
    Frame(kActionSpecial1);
    ASSERT_EQ(Current(), kShopWinEquipmentVisit);
    // The whole window set steps, as the top menu's phase does: the Cancel that ends the visit is not seen by the
    // sell list in the same frame (that would leave the shop).
    Press(kActionCancel);
    // Frame would not do here: it runs one callback, so it could not show whether the sell list
    // also reacts to the same Cancel. A result of -2 would mean that it did.
    const int32_t result = StepFactoryShop();
    Press(-1);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Current(), kShopWinSellList);
    EXPECT_TRUE(GetFactoryShopWindows().IsShown(kShopWinSellList));
    EXPECT_FALSE(IsShopTakeOffMode());
    EXPECT_EQ(unit->robot->data->parts[0].kind, 8) << "nothing was taken off";
    EXPECT_EQ(GetFactoryShopState().selected->unequipped, 3);
}

// ---- The product list and the top menu's phases ----

TEST_F(FactoryShopTest, TheProductListCursorWrapsAndHandsOverToTheTacOptions) {
    OpenFactoryBuy();
    Frame(kActionSpecial2);
    ASSERT_EQ(Current(), kShopWinProductHost);
    SceneWindowSet& list = GetProductListWindows();
    ASSERT_TRUE(list.IsCurrent(kProductListRowProducts));
    // Drives the product list's input directly, because Frame has no case for the product host
    // window.
    auto step = [](int action) {
        Press(action);
        const int32_t result = ProductListInput();
        Press(-1);
        return result;
    };
    step(kActionUp);
    EXPECT_EQ(GetFactoryShopState().selectedProduct, &GetShopProductEntry(11));
    step(kActionLeft);
    EXPECT_EQ(GetFactoryShopState().selectedProduct, &GetShopProductEntry(23));
    step(kActionDown);
    EXPECT_EQ(GetFactoryShopState().selectedProduct, &GetShopProductEntry(12));
    Sounds();
    // The return value of 0 together with the refuse sound shows that the Cancel was turned down
    // and the list stays open.
    EXPECT_EQ(step(kActionCancel), 0) << "the effect backdrop is not ready yet";
    EXPECT_TRUE(Has(Sounds(), kImSeRefuse));
    step(kActionNext);
    EXPECT_TRUE(list.IsCurrent(kProductListRowTacOptions));
    EXPECT_FALSE(list.IsShown(kProductListRowProducts));
}

TEST_F(FactoryShopTest, TheTopMenuPhasesOpenTheShopAndRefreshTheLineUp) {
    RegisterFactoryShopPhases();
    const ImTopPhaseRow* buy = GetImTopPhaseRow(23);
    const ImTopPhaseRow* sell = GetImTopPhaseRow(24);
    ASSERT_NE(buy, nullptr);
    ASSERT_NE(sell, nullptr);
    ASSERT_NE(buy->open, nullptr);
    ASSERT_NE(buy->frame, nullptr);
    ASSERT_NE(sell->frame, nullptr);
    // A leftover source with part 9. The open step has to replace it, and with no intermission
    // open the line-up falls back to part 44 for 101 TacP.
    SetShopLineupSource(std::vector<ShopLineupSourceEntry>{{kShopLineupPart, 9, 1, 55, -1, -1}});
    buy->open();
    EXPECT_EQ(GetShopLineupRecord(0).id, 44) << "no intermission open: the built-in default, not a stale source";
    EXPECT_EQ(GetShopLineupRecord(0).price, 101);
    buy->enter();
    EXPECT_EQ(Current(), kShopWinBuyList);
    AddPartStock(7, 1);
    GetFactoryShopState().sellOrder = 3;
    sell->enter();
    EXPECT_EQ(Current(), kShopWinSellList);
    // Set again after entering, because opening the sell list chooses its own order. Leaving the
    // phase then has to write this 1 into the progress byte.
    GetFactoryShopState().sellOrder = 1;
    sell->leave();
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&GetGameProgress())[kShopSellOrderByte], 1);
}

TEST_F(FactoryShopTest, TheLineUpComesFromTheIntermissionsStagePart) {
    // Two entries as the stage package holds them (little-endian {kind, id, slot, price, required, bought}): slot 1
    // sells part 9 for 55 TacP; the next names slot 3 while slot 2 is due, so it is passed over; a torn entry
    // follows. Slots 2 and 3 become the filler.
    const std::vector<uint8_t> im = {1, 0, 0, 0, 9, 0, 0, 0, 1, 0, 55, 0, 0xFF, 0xFF, 0xFF, 0xFF,
                                     1, 0, 0, 0, 12, 0, 0, 0, 3, 0, 70, 0, 0xFF, 0xFF, 0xFF, 0xFF,
                                     2, 0, 0, 0, 5};
    testsupport::DataFolder folder;
    contentkit::StageSource stage{"imtest", {}};
    stage.entries.push_back({"im", im, 2});
    ASSERT_TRUE(testsupport::WriteStageArchive(folder.Path(), {stage}));
    EnterIntermissionAfter("imtest");
    // All 37 bytes arrive, two entries of 16 and the 5 torn ones, so it is the line-up's reading
    // that has to stop before the incomplete entry.
    EXPECT_EQ(ImTopScene::StagePartData().size(), im.size());
    const ShopLineupRecord& first = GetShopLineupRecord(0);
    EXPECT_EQ(first.kind, kShopLineupPart);
    EXPECT_EQ(first.id, 9);
    EXPECT_EQ(first.price, 55);
    EXPECT_EQ(first.requiredFlag, -1);
    // These are indexes, so they stand for slots 2 and 3. The price of 100 tells the filler from
    // the built-in default, whose first part is also 44 but costs 101.
    for (int32_t slot : {1, 2}) {
        EXPECT_EQ(GetShopLineupRecord(slot).id, 44);
        EXPECT_EQ(GetShopLineupRecord(slot).price, 100);
    }
    LeaveIntermission();
}

// ---- Texts and regions ----

TEST(FactoryShopText, TheSellQuestionTakesTheCountWhereItsFormatPutsIt) {
    // The format is a translatable text, so the count and the name may come in either order.
    // Handing it straight to printf with a fixed argument order would read a number as a string
    // pointer, and a %n would write to memory. Here the arguments are matched to the placeholders,
    // and an unknown one is copied as plain text.
    char out[64];
    FormatShopSellQuestion(out, sizeof(out), "Sell %d of %s?", 3, "Armour");
    EXPECT_STREQ(out, "Sell 3 of Armour?");
    FormatShopSellQuestion(out, sizeof(out), "%s: sell %d?", 3, "Armour");
    EXPECT_STREQ(out, "Armour: sell 3?");
    FormatShopSellQuestion(out, sizeof(out), "%s %s %n", 3, "Armour");
    EXPECT_STREQ(out, "Armour 3 %n") << "no %d: the name first, nothing read past the arguments";
}

// Uses the same coordinates as the pointer tests: x from 0 to 2, y from -1 to 1. What -1 means
// depends on the function: no row for ShopBuyRowAt, but the previous page for the arrows and the
// minus button for the count window.
TEST(FactoryShopRegions, PointerPositionsMapToRowsCellsAndButtons) {
    EXPECT_EQ(ShopBuyRowAt(1.5f, -0.70f), 0);
    EXPECT_EQ(ShopBuyRowAt(1.5f, 0.30f), 11);
    EXPECT_EQ(ShopBuyRowAt(1.5f, 0.60f), 12);
    EXPECT_EQ(ShopBuyRowAt(1.5f, 0.80f), 14);
    EXPECT_EQ(ShopBuyRowAt(1.05f, -0.70f), -1);
    EXPECT_EQ(ShopBuyPageArrowAt(1.45f, -0.85f), -1);
    EXPECT_EQ(ShopBuyPageArrowAt(1.60f, -0.85f), 1);
    EXPECT_EQ(ProductListCellAt(0.40f, -0.65f), 0);
    // The second column starts at 12 and this is its last row: 12 + 11 = 23.
    EXPECT_EQ(ProductListCellAt(1.20f, 0.30f), 12 + 11);
    EXPECT_EQ(ShopSellRowAt(1.0f, -0.40f), 0);
    EXPECT_EQ(ShopSellRowAt(1.0f, 0.44f), 9);
    EXPECT_EQ(ShopSellCategoryTabAt(1.25f, 0.55f), 0);
    EXPECT_EQ(ShopSellCategoryTabAt(1.80f, 0.55f), 4);
    EXPECT_EQ(ShopSellPageArrowAt(1.9f, -0.7f), 1);
    EXPECT_EQ(ShopSellCountHitAt(1.72f, -0.40f, 0), -1);
    EXPECT_EQ(ShopSellCountHitAt(1.90f, -0.40f, 0), 1);
    // On the row's line but off both buttons gives 2; a point away from that line gives 0, as the
    // next check shows. The last argument is the row whose line is tested.
    EXPECT_EQ(ShopSellCountHitAt(1.00f, -0.40f, 0), 2);
    EXPECT_EQ(ShopSellCountHitAt(1.00f, -0.20f, 0), 0);
}

}  // namespace
