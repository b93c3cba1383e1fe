// The campaign road from the first map's stage clear to the second map's first player phase, in this process on the
// demo content set as the build makes it, frame by frame through the main sequence with scripted input. A new game
// is played into the first stage's player phase (its opening dialogue read on, which names encyclopedia keywords 3
// and 4), and the stage is cleared the way a stage script clears it: the credits, chips and the factory product won,
// the next stage named, the plain stage clear. Then the intermission: its top menu, an upgrade of the hero's robot
// paid with the credits, a purchase in the shop paid with the chips, a save to slot 2; the soft reset to the title
// and the load of slot 2 from the title's load item; and the way out to the second scenario, whose start event runs
// to its first player phase.
#include "app/flow/main_sequence.h"
#include "app/flow/main_sequence_services.h"
#include "app/flow/title_screen.h"
#include "app/input/input_manager.h"
#include "app/progress/game_progress.h"
#include "app/settings/display_loaders.h"
#include "app/settings/game_options.h"
#include "app/settings/main_graphics.h"
#include "app/sound/sound_manager.h"
#include "data/game_manager.h"
#include "data/lists/unit_list_mng.h"
#include "data/resources/resource_tables.h"
#include "data/scenario/scenario_executor.h"
#include "data/squads/tag_registry.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/effect/effect_slots.h"
#include "draw2d/frame2d.h"
#include "draw2d/glib.h"
#include "draw2d/screen_fade.h"
#include "draw2d/state2d.h"
#include "encyclopedia/seen_entries.h"
#include "intermission/topmenu/effect_backdrop.h"
#include "intermission/topmenu/top_scene.h"
#include "map/map_loop.h"
#include "map/map_phase_context.h"
#include "map/map_resources.h"
#include "map/sequence/map_sequence.h"
#include "map/view/map_view.h"
#include "music/bgm_requests.h"
#include "music/bgm_table.h"
#include "rules/parts/parts_stock.h"
#include "rules/unit_container.h"
#include "save/save_images.h"
#include "save/save_load_session.h"
#include "script/event_manager.h"
#include "script/events/event_mng.h"
#include "script/preloaded_scripts.h"
#include "script/script_map_view.h"
#include "script/stage_package.h"
#include "support/data_folder.h"
#include "support/save_slots.h"
#include "support/scripted_services.h"
#include "ui/task_manager.h"
#include "unitdev/rules/upgrade_levels.h"
#include "unitdev/scenes/upgrade_scene.h"
#include "unitdev/shop/factory_shop.h"
#include "unitdev/shop/shop_entries.h"
#include "unitdev/topmenu/top_phases.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

// A limit for a road that hangs, not for a slow one: the opening's music starts on the audio thread in real time.
constexpr std::chrono::seconds kRoadHangLimit{240};
constexpr int32_t kRoadWidth = 160;
constexpr int32_t kRoadHeight = 90;
// The top menu's items on its 3 x 6 grid (item = row + 5 x column).
constexpr int32_t kItemUpgrade = 6;     // column 1, row 1
constexpr int32_t kItemFactory = 3;     // column 0, row 3
constexpr int32_t kItemSave = 13;       // column 2, row 3
constexpr int32_t kPhaseUpgradeList = 6;
constexpr int32_t kPhaseUpgradeScene = 34;
constexpr int32_t kPhaseFactoryBuy = 23;
// The stage clear of the first stage as its script would run it: 3000 credits and 1000 chips won, the factory's
// first product (part 61 for 800 chips, met flag 956) made available, stage 003a next, the plain stage clear.
constexpr const char* kFirstStageClear =
    "SC_MONEY_ADD(3000)\n"
    "SC_ZCHIP_ADD(1000)\n"
    "SC_GFLAG_SET(956, 1)\n"
    "SC_PROCESS_SET_NEXT_STAGE(\"003a\")\n"
    "SC_PROCESS_STAGE_CLEAR(0)\n";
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
    draw2dtest::Pixel menuCentre{};
    draw2dtest::Pixel menuCorner{};
    int32_t upgradeListPhase = -1;
    int32_t hpLevelAfter = -1;
    int32_t moneyAfterUpgrade = 0;
    int32_t chipsAfterPurchase = 0;
    int32_t partStockAfter = 0;
    bool productBought = false;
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
    std::vector<MainSeq> leaveToSecondMap;
    std::string secondStageId;
    std::vector<int32_t> secondMapStates;
    std::vector<std::string> secondMapSquads;
    int32_t secondMapNumber = -1;
    int32_t secondTurn = -1;
    bool secondLocalFlag = false;
};

class IntermissionRoadTest : public testing::Test {
protected:
    void SetUp() override {
        savedHidden_ = mapview::IsMapViewHidden();
        savedBarFlags_ = GetAspectBarFlags();
        testsupport::ResetMainSequenceWorld();
        data_.emplace(DUN_DEMO_DATA_DIR);
        // What start-up makes for the map and the intermission: the graphics context, the 2D library's targets, the
        // model loader, the grid vertex buffer; the sound manager with the BGM bank and table.
        context_ = draw2dtest::DrawingContext();
        ASSERT_NE(context_, nullptr);
        SetGraphicsContextOverride(context_);
        GameOptions& options = GetGameOptions();
        options.clientWidth = kRoadWidth;
        options.clientHeight = kRoadHeight;
        DestroyGLibInstance();
        KZT_GLib& glib = CreateGLibInstance();
        glib.ReleaseOffScreenTargets();
        glib.CreateOffScreenTargets();
        ASSERT_EQ(CreateDisplayModelLoader(*context_), 0);
        gridBlock_ = AllocMapViewBuffer();
        ResetMapPhaseContext();
        ResetScriptMapViewState();
        InitSound();
        LoadBgmBank();
        LoadBgmTable();
        ResetBgmSettings();
        PreloadLuaChunks();
    }

    void TearDown() override {
        CloseAllUITasks();
        ReleaseSaveLoadSession();
        ImTopScene::ResetAll();
        ResetUpgradeScene();
        CloseFactoryShop();
        ResetFactoryShop();
        EffectBackdrop::Reset();
        ResetEffectScreenFlag();
        ShutdownSound();
        ClearBgmTable();
        mapview::ReleaseMapView();
        mapview::GetMapViewObjects().hidden = savedHidden_;
        SetAspectBarFlags(savedBarFlags_);
        FreeMapViewBuffer(gridBlock_);
        ReleaseDisplayLoaders();
        ResetState2D();
        GetGameOptions().clientWidth = savedWidth_;
        GetGameOptions().clientHeight = savedHeight_;
        SetGraphicsContextOverride(nullptr);
        DestroyEventManager();
        DestroyStagePackages();
        ReleasePreloadedChunks();
        ResetScriptMapViewState();
        ResetMapPhaseContext();
        testsupport::ResetMainSequenceWorld();
        rask::mt::ResetGlobalTagListsKeepingNodes();
        DestroyGameManager();
        ResetResourceTables();
        data_.reset();
    }

    // One frame of the main sequence inside the 2D layer's frame brackets, as the game's frame pass runs it.
    static void Frame() {
        CreateGLibInstance().BeginFrame();
        testsupport::RunFrame();
        EndFrame2DScaled();
        ++frames_;
    }
    // An action as a key press gives it (with the any-input bit), then `count` frames.
    static void Press(int action, int count) {
        testsupport::Trigger(action);
        testsupport::Trigger(kActionAnyInput);
        for (int i = 0; i < count; ++i) Frame();
    }
    // Frames until `done`, "Ok" pressed every fourth frame while a map dialogue waits; every main state met is
    // appended to `states` (when given) and its first frame to `at`. False at the hang limit.
    template <typename Done>
    static bool RunUntil(Done done, std::vector<MainSeq>* states = nullptr, std::vector<int32_t>* at = nullptr,
                         int32_t from = 0) {
        const auto deadline = std::chrono::steady_clock::now() + kRoadHangLimit;
        if (states != nullptr && states->empty()) states->push_back(GetMainSequence());
        for (int n = 0; !done() && std::chrono::steady_clock::now() < deadline; ++n) {
            if (n % 4 == 3 && rask::mt::ScenarioExecutor::Instance()->GetScriptName() != nullptr) {
                testsupport::Trigger(kActionBitOk);
            }
            Frame();
            if (states != nullptr && GetMainSequence() != states->back()) {
                states->push_back(GetMainSequence());
                if (at != nullptr) at->push_back(frames_ - from);
            }
        }
        return done();
    }
    // The top menu's cursor moved to an item from wherever it stands (a few presses at most).
    static void MoveMenuCursorTo(int32_t item) {
        const int32_t column = item / 5;
        const int32_t row = item % 5;
        const pelk::CursorBase& cursor = ImTopScene::State().cursor;
        for (int i = 0; i < 12 && (cursor.x != column || cursor.y != row); ++i) {
            if (cursor.x != column) {
                Press(cursor.x > column ? kActionBitLeft : kActionBitRight, 4);
            } else {
                Press(cursor.y > row ? kActionBitUp : kActionBitDown, 4);
            }
        }
        EXPECT_EQ(cursor.state[0], item);
    }
    // Cancel pressed until the top menu and its window take the input again (at most ten times).
    static void BackToMenu() {
        constexpr int32_t kMenuWindow = 1;
        for (int i = 0; i < 10 && (ImTopScene::State().currentPhase != kImPhaseMenu ||
                                   ImTopScene::State().windows.Current() != kMenuWindow);
             ++i) {
            Press(kActionBitCancel, 20);
        }
        for (int i = 0; i < 20; ++i) Frame();  // a sub-menu's window pops out
    }
    static bool SessionIn(int32_t state) {
        const SaveLoadSession* session = GetSaveLoadSession();
        return session != nullptr && session->state == state;
    }
    static vela::mt::Coordinator* TheHero() {
        CoordinatorListMng units;
        CollectContainerUnits(units);
        return units.Count() == 1 ? static_cast<vela::mt::Coordinator*>(units.GetAt(0)) : nullptr;
    }
    static draw2dtest::Pixel ProbeFrame(int x, int y) {
        CreateGLibInstance().BeginFrame();
        testsupport::RunFrame();
        const draw2dtest::Pixel pixel = draw2dtest::TargetPixel(0, x, y);
        EndFrame2DScaled();
        ++frames_;
        return pixel;
    }

    // The whole road; a test failure where it cannot go on (the record holds what was reached).
    static RoadRecord PlayRoad();

    std::optional<testsupport::DataFolder> data_;
    draw2dtest::gfx::Impl::GraphicsContextImpl* context_ = nullptr;
    void* gridBlock_ = nullptr;
    bool savedHidden_ = true;
    uint32_t savedBarFlags_ = 0;
    int32_t savedWidth_ = GetGameOptions().clientWidth;
    int32_t savedHeight_ = GetGameOptions().clientHeight;
    static inline int32_t frames_ = 0;
};

RoadRecord IntermissionRoadTest::PlayRoad() {
    RoadRecord road;
    // The new game into the first stage's player phase.
    testsupport::ReachTitleMenu();
    testsupport::Scripted().gameModeAnswer = 0;
    testsupport::Scripted().pumpFileLayer = true;
    road.keywordSeenBefore = IsSeenBit256(3);
    testsupport::Trigger(kActionBitOk);
    EXPECT_TRUE(RunUntil([] {
        testsupport::TriggerProtagonistEntryStart();
        return GetMainSequence() == kSeqMapLoop;
    }));
    if (!RunUntil([] { return GetMainSequence() == kSeqMapLoop && GetMapSequenceState() == kMapSeqPlayerControl; })) {
        ADD_FAILURE() << "no player phase on the first map";
        return road;
    }
    road.keywordSeenOnMap = IsSeenBit256(3);

    // The stage clear, through the soft reset into the intermission.
    lua_State* lua = GetEventLuaState();
    if (lua == nullptr || luaL_dostring(lua, kFirstStageClear) != 0) {
        ADD_FAILURE() << "the stage clear did not run: " << (lua != nullptr ? lua_tostring(lua, -1) : "no Lua state");
        return road;
    }
    const int32_t clearFrame = frames_;
    if (!RunUntil([] { return GetMainSequence() == kSeqTopScene; }, &road.clearToTopScene, &road.clearFrames,
                  clearFrame)) {
        ADD_FAILURE() << "no top scene";
        return road;
    }
    road.moneyAtTopScene = GetGameProgress().money;
    road.chipsAtTopScene = GetChips();

    // The menu after its fade in: the intermission's frame is drawn.
    for (int i = 0; i < 60; ++i) Frame();
    road.menuCentre = ProbeFrame(kRoadWidth / 2, kRoadHeight / 2);
    road.menuCorner = ProbeFrame(kRoadWidth / 8, kRoadHeight / 8);

    // Unit development: the upgrade item opens the upgrade robot list. The list takes the army (units of kind-4
    // squads), which holds nobody on this road; the upgrade scene is opened for the hero's robot as the list's
    // choice opens it, HP goes up two levels and Ok pays for them.
    MoveMenuCursorTo(kItemUpgrade);
    Press(kActionBitOk, 20);
    road.upgradeListPhase = ImTopScene::State().currentPhase;
    vela::mt::Coordinator* hero = TheHero();
    if (hero == nullptr) {
        ADD_FAILURE() << "the hero's unit is not the one unit of the roster";
        return road;
    }
    ImTopScene::PushHistory(kPhaseUpgradeList);
    EXPECT_EQ(ImTopScene::ChangePhase(kPhaseUpgradeScene, 0, true, false), 0);
    SetupUpgradeScene(hero, &ImTopList1(), false);
    Frame();
    Press(kActionBitRight, 4);
    Press(kActionBitRight, 4);
    Press(kActionBitOk, 20);
    road.hpLevelAfter = GetUnitUpgradeLevel(hero, 0);
    road.moneyAfterUpgrade = GetGameProgress().money;
    BackToMenu();

    // The shop: the factory's buy entry, the first product, yes to the question, the notice closed.
    MoveMenuCursorTo(kItemFactory);
    Press(kActionBitOk, 20);  // the factory's sub-menu
    Press(kActionBitOk, 60);  // its buy entry: the opening events, then the shop
    EXPECT_EQ(ImTopScene::State().currentPhase, kPhaseFactoryBuy);
    const ShopEntry* product = GetFactoryShopState().selected;
    Press(kActionBitOk, 20);  // the question
    Press(kActionBitOk, 20);  // yes
    Press(kActionBitOk, 20);  // the notice
    road.productBought = product != nullptr && product->bought != 0;
    road.chipsAfterPurchase = GetChips();
    road.partStockAfter = GetPartStockCount(61);
    BackToMenu();

    // The save: the save item's slot list, slot 2, yes to the new save, the notice closed.
    MoveMenuCursorTo(kItemSave);
    Press(kActionBitOk, 1);
    EXPECT_TRUE(RunUntil([] { return SessionIn(kSessionList); }));
    Press(kActionBitDown, 4);
    Press(kActionBitOk, 4);
    if (const SaveLoadSession* session = GetSaveLoadSession()) {
        road.saveQuestion = session->questionKey != nullptr ? session->questionKey : "";
        road.savedSlotEntry = session->chosen;
    }
    Press(kActionBitOk, 1);
    EXPECT_TRUE(RunUntil([] { return GetSaveLoadSession() == nullptr || GetSaveLoadSession()->noticeShown; }));
    Press(kActionBitOk, 1);
    EXPECT_TRUE(RunUntil([] { return ImTopScene::State().currentPhase == kImPhaseMenu; }));
    const std::vector<uint8_t> saved = testsupport::ReadSaveSlotFile("SLOT02", "STAGE.BIN");
    road.savedSize = saved.size();
    road.savedDigest = StageImageDigest(saved);

    // The soft reset to the title, the title's menu, its load item, slot 2.
    testsupport::Trigger(kActionBitSoftReset);
    EXPECT_TRUE(RunUntil([] { return GetMainSequence() == kSeqTitle; }, &road.softResetToTitle));
    road.moneyAtTitle = GetGameProgress().money;
    for (int i = 0; i < 600 && GetTitleState().menuState != 4; ++i) {
        if (GetTitleState().menuState == 1) testsupport::Trigger(kActionAnyInput);
        Frame();
    }
    for (int i = 0; i < 8 && GetTitleState().item != kTitleLoad; ++i) Press(kActionBitDown, 4);
    road.titleItem = GetTitleState().item;
    Press(kActionBitOk, 1);
    EXPECT_TRUE(RunUntil([] { return SessionIn(kSessionList); }));
    Press(kActionBitDown, 4);
    testsupport::Trigger(kActionBitOk);
    if (!RunUntil([] { return GetMainSequence() == kSeqTopScene; }, &road.loadToTopScene)) {
        ADD_FAILURE() << "the load did not reach the top scene";
        return road;
    }
    road.moneyAfterLoad = GetGameProgress().money;
    road.chipsAfterLoad = GetChips();
    road.keywordSeenAfterLoad = IsSeenBit256(3);
    if (vela::mt::Coordinator* loaded = TheHero()) road.hpLevelAfterLoad = GetUnitUpgradeLevel(loaded, 0);
    std::array<uint8_t, kStageImageSize> image{};
    BuildStageImage(image, true);
    road.loadedDigest = StageImageDigest(image);

    // The way out: Cancel puts the cursor on the last item, Ok leaves (once the backdrop is ready) for the next
    // scenario, whose start event and map start run up to the player phase.
    EXPECT_TRUE(RunUntil([] { return EffectBackdrop::IsReady() && ImTopScene::State().countdown == 0; }));
    for (int i = 0; i < 60; ++i) Frame();
    Press(kActionBitCancel, 4);
    testsupport::Trigger(kActionBitOk);
    if (!RunUntil([] { return GetMainSequence() == kSeqMapLoop; }, &road.leaveToSecondMap)) {
        ADD_FAILURE() << "the intermission was not left for the second map";
        return road;
    }
    road.secondStageId = GetEventManager() != nullptr ? GetEventManager()->stageId() : "";
    road.secondMapStates.push_back(GetMapSequenceState());
    RunUntil([&road] {
        if (GetMapSequenceState() != road.secondMapStates.back()) road.secondMapStates.push_back(GetMapSequenceState());
        return road.secondMapStates.size() > 1 && GetMapSequenceState() == kMapSeqPlayerControl;
    });
    for (rask::mt::TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
        const TagMapState& state = tag->State();
        road.secondMapSquads.push_back("kind " + std::to_string(state.kind) + " side " + std::to_string(state.side) +
                                       " at " + std::to_string(state.x) + "," + std::to_string(state.y));
    }
    road.secondMapNumber = GetScriptMapViewState().mapNumber;
    road.secondTurn = GetGameProgress().stageTurn;
    return road;
}

TEST_F(IntermissionRoadTest, FromTheFirstStageClearThroughTheIntermissionToTheSecondMap) {
    const RoadRecord road = PlayRoad();
    EXPECT_FALSE(road.keywordSeenBefore);
    EXPECT_TRUE(road.keywordSeenOnMap) << "the first map's opening dialogue names keywords 3 and 4";

    // The stage end goes through the soft reset (the data model made anew from the repeat point) to the bonus
    // check and the intermission, with what the stage won.
    EXPECT_EQ(road.clearToTopScene, (std::vector<MainSeq>{kSeqMapLoop, kSeqSoftReset, kSeqBonusCheckReset,
                                                          kSeqBonusCheck, kSeqIntermissionPrepare,
                                                          kSeqIntermissionWait, kSeqTopScene}));
    EXPECT_EQ(road.moneyAtTopScene, 500 + 3000) << "the map start's gift and the stage clear's credits";
    EXPECT_EQ(road.chipsAtTopScene, 1000);

    // The intermission's frame is drawn: neither probe is the cleared black.
    for (const draw2dtest::Pixel& p : {road.menuCentre, road.menuCorner}) {
        EXPECT_GT(p[0] + p[1] + p[2], 0) << int{p[0]} << " " << int{p[1]} << " " << int{p[2]};
    }

    // Unit development: HP from level 0 to 2 costs 600 (the HP row of the upgrade cost table: 600 to reach 2).
    EXPECT_EQ(road.upgradeListPhase, kPhaseUpgradeList);
    EXPECT_EQ(road.hpLevelAfter, 2);
    EXPECT_EQ(road.moneyAfterUpgrade, 3500 - 600);

    // The shop: part 61 for 800 chips.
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
    EXPECT_EQ(road.loadedDigest, road.savedDigest) << "the state after the load is the state saved";

    // The second scenario: its start event and map start set up map 1 with the hero's squad and two raiders, and
    // the first turn's player phase begins.
    EXPECT_EQ(road.leaveToSecondMap, (std::vector<MainSeq>{kSeqTopScene, kSeqNextScenarioStart, kSeqNextScenarioLoad,
                                                           kSeqEnterGame, kSeqMapLoop}));
    EXPECT_EQ(road.secondStageId, "003a");
    EXPECT_EQ(road.secondMapStates.back(), kMapSeqPlayerControl);
    EXPECT_EQ(road.secondMapNumber, 1);
    EXPECT_EQ(road.secondTurn, 0) << "the turn counter starts at the first player phase's end";
    EXPECT_EQ(road.secondMapSquads,
              (std::vector<std::string>{"kind 1 side 0 at 4,14", "kind 5 side 4 at 16,5", "kind 5 side 4 at 19,8"}));
}

}  // namespace
