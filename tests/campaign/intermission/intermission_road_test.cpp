// The campaign road from the first map's stage clear to the second map's first player phase, in this process on the
// demo content set as the build makes it, frame by frame through the main sequence with scripted input. A new game
// is played into the first stage's player phase (its opening dialogue read on, which names encyclopedia keywords 3
// and 4), and the stage's own clear event runs: the army formed (the hero, and the carrier with its pilot), the
// credits, chips and the factory product won, the next stage named, the plain stage clear. Then the intermission,
// over the army kept through the stage end's reset: its top menu, the upgrade list and an upgrade of the carrier's
// robot paid with the credits, a purchase in the shop paid with the chips, a save to slot 2; the soft reset to the
// title and the load of slot 2 from the title's load item; and the way out to the second scenario, whose start event
// prepares the sortie of both squads and runs to its first player phase. The road is played twice from a fresh world:
// the same states, the same stage image.
#include "campaign/intermission/intermission_walk.h"

#include "app/flow/main_sequence.h"
#include "app/flow/main_sequence_services.h"
#include "app/flow/title_screen.h"
#include "app/progress/game_progress.h"
#include "app/sound/sound_manager.h"
#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/lists/unit_list_mng.h"
#include "data/squads/tag_registry.h"
#include "encyclopedia/seen_entries.h"
#include "intermission/topmenu/effect_backdrop.h"
#include "intermission/topmenu/im_unit_lists.h"
#include "intermission/topmenu/top_scene.h"
#include "map/sequence/map_sequence.h"
#include "rules/parts/parts_stock.h"
#include "rules/unit_container.h"
#include "save/save_images.h"
#include "save/save_load_session.h"
#include "script/event_manager.h"
#include "script/events/event_mng.h"
#include "script/script_map_view.h"
#include "support/save_slots.h"
#include "support/scripted_services.h"
#include "ui/task_manager.h"
#include "unitdev/rules/upgrade_levels.h"
#include "unitdev/scenes/upgrade_scene.h"
#include "unitdev/shop/factory_shop.h"
#include "unitdev/shop/shop_entries.h"
#include "unitdev/topmenu/top_phases.h"
#include "unitdev/sortie/sortie_flow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int64_t kStepLimit = campaign::kImStepLimit;
// The top menu's items on its 3 x 6 grid (item = row + 5 x column).
constexpr int32_t kItemUpgrade = 6;     // column 1, row 1
constexpr int32_t kItemFactory = 3;     // column 0, row 3
constexpr int32_t kItemSave = 13;       // column 2, row 3
constexpr int32_t kPhaseUpgradeList = 6;
constexpr int32_t kPhaseUpgradeScene = 34;
constexpr int32_t kPhaseFactoryBuy = 23;
// The play-time counter of the progress record (its section starts at 1088 in "STAGE.BIN"): the clock runs between
// the save and the rebuild after the load, so the digests leave it (and the checksum over it) out.
constexpr std::size_t kStagePlayTimeAt = 1088 + 344;
constexpr std::size_t kStagePlayTimeSize = 8;

// FNV-1a over the stage image with its main checksum (bytes 0 and 1) and the play time taken as zero.
uint64_t StageImageDigest(std::span<const uint8_t> image) {
    uint64_t hash = 14695981039346656037ull;
    for (std::size_t at = 0; at < image.size(); ++at) {
        const bool skipped = at < 2 || (at >= kStagePlayTimeAt && at < kStagePlayTimeAt + kStagePlayTimeSize);
        hash = (hash ^ (skipped ? 0u : image[at])) * 1099511628211ull;
    }
    return hash;
}

// What one run of the road shows, for the assertions and for the comparison of two runs.
struct RoadRecord {
    std::vector<MainSeq> clearToTopScene;  // main states from the stage clear to the top scene
    std::vector<int32_t> clearFrames;      // the frame (counted from the stage clear) each of them began
    bool keywordSeenBefore = true;
    bool keywordSeenOnMap = false;
    int32_t moneyAtTopScene = 0;
    int32_t chipsAtTopScene = 0;
    campaign::FrameProbe menu;
    std::vector<int32_t> armyAtTopScene;  // the pilots of the army's units
    int32_t upgradeListPhase = -1;
    int32_t upgradeScenePhase = -1;
    std::vector<int32_t> upgradeListPilots;  // the pilots of the upgrade list's units
    bool upgradeSceneOnCarrier = false;
    int32_t hpLevelAfter = -1;
    int32_t moneyAfterUpgrade = 0;
    int32_t chipsAfterPurchase = 0;
    int32_t partStockAfter = 0;
    bool productBought = false;
    std::vector<int32_t> lineup;  // {part kind, price} of the three line-up slots
    std::string saveQuestion;
    int32_t savedSlotEntry = -1;
    std::size_t savedSize = 0;
    uint64_t savedDigest = 0;
    std::vector<MainSeq> softResetToTitle;
    int32_t titleItem = -1;
    std::vector<MainSeq> loadToTopScene;
    int32_t moneyAtTitle = -1;
    uint64_t loadedDigest = 0;
    int32_t moneyAfterLoad = 0;
    int32_t chipsAfterLoad = 0;
    int32_t hpLevelAfterLoad = -1;
    bool keywordSeenAfterLoad = false;
    std::vector<int32_t> armyAfterLoad;
    std::vector<MainSeq> leaveToSecondMap;
    std::string secondStageId;
    std::vector<int32_t> secondMapStates;
    std::vector<std::string> secondMapSquads;
    int32_t secondMapNumber = -1;
    int32_t secondTurn = -1;
    std::vector<campaign::StateMark> marks;  // every main and map state from the title on
    bool secondLocalFlag = false;
};

class IntermissionRoadTest : public campaign::IntermissionFixture {
protected:
    // The unit of a pilot in the roster.
    static vela::mt::Coordinator* UnitOfPilot(int32_t pilotId) {
        CoordinatorListMng units;
        CollectContainerUnits(units);
        for (int32_t i = 0; i < units.Count(); ++i) {
            auto* unit = static_cast<vela::mt::Coordinator*>(units.GetAt(i));
            if (vela::mt::Coordinator::GetPilotId(unit) == pilotId) return unit;
        }
        return nullptr;
    }
    // The pilot ids of the army's units, in the army's order.
    static std::vector<int32_t> ArmyPilots() {
        CoordinatorListMng army;
        CollectArmyUnits(army);
        std::vector<int32_t> pilots;
        for (int32_t i = 0; i < army.Count(); ++i) {
            pilots.push_back(vela::mt::Coordinator::GetPilotId(static_cast<vela::mt::Coordinator*>(army.GetAt(i))));
        }
        return pilots;
    }
    // The whole road into `road`; a test failure where it cannot go on (the record holds what was reached).
    void PlayRoad(RoadRecord& road);
};

void IntermissionRoadTest::PlayRoad(RoadRecord& road) {
    // The new game into the first stage's player phase.
    road.keywordSeenBefore = IsSeenBit256(3);
    ASSERT_NO_FATAL_FAILURE(ReachFirstPlayerPhase());
    road.keywordSeenOnMap = IsSeenBit256(3);

    // The stage's own clear (the army formed first), through the soft reset into the intermission.
    ASSERT_NO_FATAL_FAILURE(ClearFirstStageToTopScene(&road.clearToTopScene, &road.clearFrames, true));
    road.armyAtTopScene = ArmyPilots();
    road.moneyAtTopScene = GetGameProgress().money;
    road.chipsAtTopScene = GetChips();

    // The menu after its fade in: the intermission's frame is drawn.
    for (int i = 0; i < 60; ++i) Frame();
    road.menu = ProbeFrame();

    // Unit development through the menus: the upgrade item opens the upgrade robot list over the army's units of
    // fixed robots and pilots (the carrier Harbour with the pilot who keeps it); its row chosen opens the upgrade
    // scene, HP goes up two levels and Ok pays for them.
    ASSERT_TRUE(MoveMenuCursorTo(kItemUpgrade));
    PressFor(kActionBitOk, 20);
    road.upgradeListPhase = ImTopScene::State().currentPhase;
    vela::mt::Coordinator* carrier = UnitOfPilot(contentkit::kDemoFixedPilotId);
    ASSERT_NE(carrier, nullptr) << "the carrier's unit is not in the roster";
    int32_t carrierRow = -1;
    for (int32_t i = 0; i < ImTopList1().Count(); ++i) {
        auto* unit = static_cast<vela::mt::Coordinator*>(ImTopList1().GetAt(i));
        road.upgradeListPilots.push_back(vela::mt::Coordinator::GetPilotId(unit));
        if (unit == carrier) carrierRow = i;
    }
    ASSERT_GE(carrierRow, 0) << "the carrier is not in the upgrade list (" << road.upgradeListPilots.size()
                             << " rows, phase " << road.upgradeListPhase << ", " << road.armyAtTopScene.size()
                             << " in the army)";
    for (int32_t i = 0; i < carrierRow; ++i) PressFor(kActionBitDown, 4);
    PressFor(kActionBitOk, 20);
    road.upgradeScenePhase = ImTopScene::State().currentPhase;
    road.upgradeSceneOnCarrier = GetUpgradeSceneUnit() == carrier;
    ASSERT_EQ(road.upgradeScenePhase, kPhaseUpgradeScene) << "the list's choice did not open the upgrade scene";
    PressFor(kActionBitRight, 4);
    PressFor(kActionBitRight, 4);
    PressFor(kActionBitOk, 20);
    road.hpLevelAfter = GetUnitUpgradeLevel(carrier, 0);
    road.moneyAfterUpgrade = GetGameProgress().money;
    ASSERT_TRUE(BackToMenu()) << "the upgrade scene was not left";

    // The shop: the factory's buy entry, the first product, yes to the question, the notice closed.
    ASSERT_TRUE(MoveMenuCursorTo(kItemFactory));
    PressFor(kActionBitOk, 20);  // the factory's sub-menu
    PressFor(kActionBitOk, 60);  // its buy entry: the opening events, then the shop
    ASSERT_EQ(ImTopScene::State().currentPhase, kPhaseFactoryBuy);
    const ShopEntry* product = GetFactoryShopState().selected;
    for (int32_t slot = 0; slot < kShopLineupCount; ++slot) {
        road.lineup.push_back(GetShopLineupRecord(slot).id);
        road.lineup.push_back(GetShopLineupRecord(slot).price);
    }
    PressFor(kActionBitOk, 20);  // the question
    PressFor(kActionBitOk, 20);  // yes
    PressFor(kActionBitOk, 20);  // the notice
    road.productBought = product != nullptr && product->bought != 0;
    road.chipsAfterPurchase = GetChips();
    road.partStockAfter = GetPartStockCount(61);
    ASSERT_TRUE(BackToMenu()) << "the shop was not left, phase " << ImTopScene::State().currentPhase;

    // The save: the save item's slot list, slot 2, yes to the new save, the notice closed.
    ASSERT_TRUE(MoveMenuCursorTo(kItemSave));
    PressFor(kActionBitOk, 1);
    ASSERT_TRUE(RunUntil([] { return SessionIn(kSessionList); }, kStepLimit));
    PressFor(kActionBitDown, 4);
    PressFor(kActionBitOk, 4);
    if (const SaveLoadSession* session = GetSaveLoadSession()) {
        road.saveQuestion = session->questionKey != nullptr ? session->questionKey : "";
        road.savedSlotEntry = session->chosen;
    }
    PressFor(kActionBitOk, 1);
    ASSERT_TRUE(RunUntil([] { return GetSaveLoadSession() == nullptr || GetSaveLoadSession()->noticeShown; },
                         kStepLimit));
    PressFor(kActionBitOk, 1);
    ASSERT_TRUE(RunUntil([] { return ImTopScene::State().currentPhase == kImPhaseMenu; }, kStepLimit));
    const std::vector<uint8_t> saved = testsupport::ReadSaveSlotFile("SLOT02", "STAGE.BIN");
    road.savedSize = saved.size();
    road.savedDigest = StageImageDigest(saved);

    // The soft reset to the title, the title's menu, its load item, slot 2.
    testsupport::Trigger(kActionBitSoftReset);
    ASSERT_TRUE(RunUntil([] { return GetMainSequence() == kSeqTitle; }, kStepLimit, &road.softResetToTitle));
    road.moneyAtTitle = GetGameProgress().money;
    ASSERT_TRUE(FramesUntil(
        [] {
            if (GetTitleState().menuState == 1) testsupport::Trigger(kActionBitAnyInput);
            return GetTitleState().menuState == 4;
        },
        600));
    for (int i = 0; i < 8 && GetTitleState().item != kTitleLoad; ++i) PressFor(kActionBitDown, 4);
    road.titleItem = GetTitleState().item;
    PressFor(kActionBitOk, 1);
    ASSERT_TRUE(RunUntil([] { return SessionIn(kSessionList); }, kStepLimit));
    PressFor(kActionBitDown, 4);
    testsupport::Trigger(kActionBitOk);
    ASSERT_TRUE(RunUntil([] { return GetMainSequence() == kSeqTopScene; }, kStepLimit, &road.loadToTopScene))
        << "the load did not reach the top scene";
    road.moneyAfterLoad = GetGameProgress().money;
    road.chipsAfterLoad = GetChips();
    road.keywordSeenAfterLoad = IsSeenBit256(3);
    road.armyAfterLoad = ArmyPilots();
    if (vela::mt::Coordinator* loaded = UnitOfPilot(contentkit::kDemoFixedPilotId)) {
        road.hpLevelAfterLoad = GetUnitUpgradeLevel(loaded, 0);
    }
    std::array<uint8_t, kStageImageSize> image{};
    BuildStageImage(image, true);
    road.loadedDigest = StageImageDigest(image);

    // The way out: Cancel puts the cursor on the last item, Ok leaves (once the backdrop is ready) for the next
    // scenario, whose start event and map start run up to the player phase.
    ASSERT_TRUE(RunUntil([] { return EffectBackdrop::IsReady() && ImTopScene::State().countdown == 0; }, kStepLimit));
    for (int i = 0; i < 60; ++i) Frame();
    PressFor(kActionBitCancel, 4);
    testsupport::Trigger(kActionBitOk);
    ASSERT_TRUE(RunUntil([] { return GetMainSequence() == kSeqMapLoop; }, kStepLimit, &road.leaveToSecondMap))
        << "the intermission was not left for the second map";
    road.secondStageId = GetEventManager() != nullptr ? GetEventManager()->stageId() : "";
    road.secondMapStates.push_back(GetMapSequenceState());
    // The second stage's map event prepares the sortie: both squads marked and launched.
    ASSERT_TRUE(RunUntil([] { return GetSortieFlowContext() != nullptr; }, kStepLimit)) << "no sortie preparation";
    for (int i = 0; i < 30; ++i) Frame();
    ASSERT_TRUE(MarkEverySortieSquad()) << "the sortie's squads were not marked";
    ASSERT_TRUE(LaunchFromSortieQuestion()) << "the sortie was not launched";
    ASSERT_TRUE(RunUntil(
        [&road] {
            if (GetMapSequenceState() != road.secondMapStates.back()) {
                road.secondMapStates.push_back(GetMapSequenceState());
            }
            return road.secondMapStates.size() > 1 && GetMapSequenceState() == kMapSeqPlayerControl;
        },
        kStepLimit))
        << "no player phase on the second map";
    for (rask::mt::TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
        const TagMapState& state = tag->State();
        road.secondMapSquads.push_back("kind " + std::to_string(state.kind) + " side " + std::to_string(state.side) +
                                       " at " + std::to_string(state.x) + "," + std::to_string(state.y));
    }
    road.secondMapNumber = GetScriptMapViewState().mapNumber;
    road.secondTurn = GetGameProgress().stageTurn;
    road.marks = Recorder().Marks();
}

TEST_F(IntermissionRoadTest, FromTheFirstStageClearThroughTheIntermissionToTheSecondMapTheSameWayTwice) {
    RoadRecord road;
    PlayRoad(road);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(road.keywordSeenBefore);
    EXPECT_TRUE(road.keywordSeenOnMap) << "the first map's opening dialogue names keywords 3 and 4";

    // The stage end goes through the soft reset (the data model made anew from the repeat point) to the bonus
    // check and the intermission, with what the stage won.
    EXPECT_EQ(road.clearToTopScene, (std::vector<MainSeq>{kSeqMapLoop, kSeqSoftReset, kSeqBonusCheckReset,
                                                          kSeqBonusCheck, kSeqIntermissionPrepare,
                                                          kSeqIntermissionWait, kSeqTopScene}));
    EXPECT_EQ(road.moneyAtTopScene, 500 + 3000) << "the map start's gift and the stage clear's credits";
    EXPECT_EQ(road.chipsAtTopScene, 1000);

    // The intermission's frame is drawn: not the cleared black.
    EXPECT_EQ(road.menu.total, int64_t{kClientWidth} * kClientHeight);
    EXPECT_GT(road.menu.lit, road.menu.total / 4) << road.menu.lit;

    // The army the stage formed is the intermission's: the hero and the carrier's pilot, in the order of their
    // squads.
    EXPECT_EQ(road.armyAtTopScene,
              (std::vector<int32_t>{contentkit::kDemoFirstPilotId, contentkit::kDemoFixedPilotId}));

    // Unit development: the list over the army's fixed units (the carrier only), its choice opening the scene on
    // the carrier; HP from level 0 to 2 costs 600 (the HP row of the upgrade cost table: 600 to reach 2).
    EXPECT_EQ(road.upgradeListPhase, kPhaseUpgradeList);
    EXPECT_EQ(road.upgradeListPilots, (std::vector<int32_t>{contentkit::kDemoFixedPilotId}));
    EXPECT_TRUE(road.upgradeSceneOnCarrier);
    EXPECT_EQ(road.hpLevelAfter, 2);
    EXPECT_EQ(road.moneyAfterUpgrade, 3500 - 600);

    // The shop: its line-up from the first stage's "im" part (parts 42 and 43, the third slot the filler), and
    // part 61 for 800 chips.
    EXPECT_EQ(road.lineup, (std::vector<int32_t>{42, 150, 43, 160, 44, 100}));
    EXPECT_TRUE(road.productBought);
    EXPECT_EQ(road.chipsAfterPurchase, 1000 - 800);
    EXPECT_EQ(road.partStockAfter, 1);

    // The save into slot 2 (list entry 3) as a new save; the stage image written whole.
    EXPECT_EQ(road.saveQuestion, "PLAX_IM_STAGE_SAVE_NEWDATA");
    EXPECT_EQ(road.savedSlotEntry, 3);
    EXPECT_EQ(road.savedSize, kStageImageSize);

    // The soft reset to the title clears the progress; the load of slot 2 applies the image and enters the
    // intermission again, with the state that was saved.
    EXPECT_EQ(road.softResetToTitle,
              (std::vector<MainSeq>{kSeqTopScene, kSeqSoftReset, kSeqSlotListRead, kSeqSlotListWait, kSeqTitle}));
    EXPECT_EQ(road.moneyAtTitle, 0);
    EXPECT_EQ(road.titleItem, kTitleLoad);
    EXPECT_EQ(road.loadToTopScene,
              (std::vector<MainSeq>{kSeqTitleLoad, kSeqSoftReset, kSeqImageApply, kSeqBonusCheckReset, kSeqBonusCheck,
                                    kSeqIntermissionPrepare, kSeqIntermissionWait, kSeqTopScene}));
    EXPECT_EQ(road.moneyAfterLoad, 2900);
    EXPECT_EQ(road.chipsAfterLoad, 200);
    EXPECT_TRUE(road.keywordSeenAfterLoad);
    EXPECT_EQ(road.armyAfterLoad, road.armyAtTopScene) << "the army's squads come back with the stage image";
    EXPECT_EQ(road.hpLevelAfterLoad, 2) << "the carrier is a fixed unit: its upgrade is in the stage image";
    EXPECT_EQ(road.loadedDigest, road.savedDigest) << "the state after the load is the state saved";

    // The second scenario: its start event and map start set up map 1 with two raiders and the sortie of the hero's
    // and the gunner's squads, and the first turn's player phase begins.
    EXPECT_EQ(road.leaveToSecondMap, (std::vector<MainSeq>{kSeqTopScene, kSeqNextScenarioStart, kSeqNextScenarioLoad,
                                                           kSeqEnterGame, kSeqMapLoop}));
    EXPECT_EQ(road.secondStageId, "003a");
    EXPECT_EQ(road.secondMapStates.back(), kMapSeqPlayerControl);
    EXPECT_EQ(road.secondMapNumber, 1);
    EXPECT_EQ(road.secondTurn, 0) << "the turn counter starts at the first player phase's end";
    // The raiders are placed before the sortie; the sortie launches the hero's, the gunner's and the Shift's squads
    // on the stage's first three start positions: (4, 14) twice, the second moved to the free cell below, and (3, 12)
    // (the bridge road).
    EXPECT_EQ(road.secondMapSquads,
              (std::vector<std::string>{"kind 5 side 4 at 16,5", "kind 5 side 4 at 19,8", "kind 1 side 0 at 4,14",
                                        "kind 1 side 0 at 4,15", "kind 1 side 0 at 3,12"}));

    // The same input from a fresh world: the game's random numbers come from the new game, not the clock, so the
    // same states are passed and the same stage image is saved and loaded. (Frames are not compared: the stage
    // package loads on the file layer's thread and the music starts on the audio thread, in real time.)
    RestartWorld();
    RoadRecord again;
    PlayRoad(again);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(campaign::MarksWithoutFrames(again.marks), campaign::MarksWithoutFrames(road.marks));
    EXPECT_EQ(again.savedDigest, road.savedDigest) << "the same stage image saved";
    EXPECT_EQ(again.loadedDigest, road.loadedDigest);
    EXPECT_EQ(again.moneyAfterLoad, road.moneyAfterLoad);
    EXPECT_EQ(again.armyAtTopScene, road.armyAtTopScene);
    EXPECT_EQ(again.secondMapSquads, road.secondMapSquads);
}

}  // namespace
