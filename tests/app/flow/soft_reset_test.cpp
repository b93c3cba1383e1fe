#include "app/progress/game_progress.h"
#include "app/flow/main_sequence.h"
#include "base/memory.h"
#include "data/scenario/scenario_start.h"
#include "base/soft_reset.h"
#include "map/providers/easy_battle.h"
#include "data/spirit_info_helper.h"
#include "data/lists/unit_list_mng.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "data/providers/script_engines.h"
#include "dialogue/state/auto_run.h"
#include "dialogue/state/run_state.h"
#include "dialogue/state/save_auto_run.h"
#include "draw2d/effect/effect_slots.h"
#include "support/master_data_fixture.h"
#include "support/scenario_table_fixture.h"
#include "draw2d/screen_fade.h"
#include "draw2d/text/text_style.h"
#include "map/overlays/branch_plate.h"
#include "map/overlays/operation_counter.h"
#include "map/plates/map_plates.h"
#include "map/spirits/map_list_cache.h"
#include "music/library/custom_bgm_lists.h"
#include "draw2d/texture_group.h"
#include "ui/providers/save_operations.h"
#include "map/providers/event_stage_record.h"
#include "app/files/file_loader.h"
#include "contentkit/scenario_table_writer.h"
#include "app/addons/addon_manager.h"
#include "contentkit/addon_index_writer.h"
#include "contentkit/bonus_record_writer.h"
#include "rules/parts/parts_stock.h"
#include "app/files/stage_data_path.h"
#include "script/addons/content_scan.h"
#include "script/bonus/bonus_record_play.h"
#include "data/providers/bonus_records.h"
#include "script/bonus/bonus_slots.h"
#include "contentkit/stage_data_content.h"
#include "support/data_folder.h"
#include "support/world_fixture.h"
#include "data/scenario/scenario_table.h"
#include "data/event_manager.h"
#include "script/events/event_layer_state.h"
#include "script/events/event_mng.h"
#include "script/flow/lap_change.h"
#include "script/flow/progression_services.h"
#include "data/providers/preloaded_scripts.h"
#include "app/files/stage_package.h"
#include "support/stage_archive_fixture.h"
#include "support/save_slots.h"
#include "support/scripted_services.h"
#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/dialogs/general_dialog.h"
#include "ui/prologue/prologue_manager.h"
#include "ui/task_factory.h"
#include "ui/task_manager.h"
#include "unitdev/scenes/parts_scene.h"
#include "unitdev/shop/factory_shop.h"
#include "contentkit/demo_master_data.h"
#include "map/providers/shot_down_sequence.h"
#include "rules/robots/robot_values.h"
#include "data/lists/unit_list_mng.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using testsupport::RunFrame;
using testsupport::Scripted;


// The calls the test's services see: the platform's sound reset and mouse release, and the progression's restores.
std::vector<std::string> g_resetCalls;

class SoftResetTest : public testing::Test {
protected:
    void SetUp() override {
        // No master data an earlier case loaded: with its keywords the message layer would look for their texts.
        testsupport::ResetMasterData();
        testsupport::ResetMainSequenceWorld();
        g_resetCalls.clear();
        Scripted().callLog = &g_resetCalls;
        SetMainSequence(kSeqMapLoop);
    }
    void TearDown() override {
        // The squad lists a re-entry filled (its roster) go before the next case rebuilds the node pool under them.
        rask::mt::ResetGlobalTagListsKeepingNodes();
        rask::mt::TagManagerDun::DestroyInstance();
        testsupport::ResetMasterData();
        testsupport::ResetMainSequenceWorld();
    }

    // Frames until the reset has re-entered the sequence; the number of frames it took.
    static int RunReset(int limit = 50) {
        for (int i = 1; i <= limit; ++i) {
            RunFrame();
            if (GetMainSequence() != kSeqSoftReset && GetSoftResetSubState() == 0) return i;
        }
        return -1;
    }

    // A playthrough's worth of progress, to see what each reset mode keeps.
    static void FillProgress() {
        GameProgress& g = GetGameProgress();
        g.money = 500;
        g.carryMoney = 700;
        g.stageTurn = 5;
        GameFlagSet(100);
        // A birthday with a profile (1 May, profile 0: value group 0), so re-applying the protagonist's names
        // gives the player-named pilot the group's spirit entries.
        g.protagonists[0].birthdayDay = 1;
        g.protagonists[0].birthdayMonth = 5;
        testsupport::LoadNamedPilotWithValueRows();
        ClearOperationCounter();
        AddOperationCounter(40);
    }

    // Past the round-bonus notice and through the carry-over selection as a player would: Ok on the notices and
    // the confirm question, Start in the part list (which asks the question); the selection's exit fades for 40
    // frames before the state ends.
    static void RunTheCarryOverToItsEnd() {
        for (int frame = 0; frame < 200 && GetMainSequence() == kSeqNextPlaythrough; ++frame) {
            GetInputManager().enabled = 1;
            GetInputManager().triggered = frame % 2 == 0 ? uint64_t{1} << kActionOk : uint64_t{1} << kActionStart;
            testsupport::RunFrame();
        }
        GetInputManager().triggered = 0;
    }
};

struct ReasonCase {
    uint32_t reason;
    MainSeq reentry;                          // state after the re-entry frame
    int32_t money;                            // after the progress reset
    bool flagKept;                            // game flag 100
    std::vector<std::string> reentryCalls;    // after the teardown's sound reset
    bool profileApplied = false;              // the protagonist's names (and profile) applied again
};

TEST_F(SoftResetTest, EachReasonTearsDownInOrderAndReEntersWhereItLeads) {
    const std::vector<ReasonCase> cases = {
        {1, kSeqSlotListRead, 0, false, {"ReleaseMouse"}},
        {2, kSeqSameScenarioStart, 500, true, {"RestoreProgressSnapshot", "RestoreFlaggedUnits"}},
        {4, kSeqNextPlaythroughPrepare, 700, false, {}},
        {5, kSeqNextScenarioStart, 500, true, {"RestoreProgressSnapshot", "RestoreFlaggedUnits"}, true},
        {7, kSeqNextScenarioLoad, 0, false, {}},
        {8, kSeqBonusCheckReset, 0, false, {"RestoreStageBackup"}, true},
        {9, kSeqNextScenarioLoad, 0, false, {}},
        {10, kSeqBonusCheckReset, 0, false, {"RestoreStageBackup"}, true},
        {11, kSeqImageApply, 0, false, {}},
        // Posted by nobody; should one arrive, it ends on the title rather than in state 11 for good.
        {3, kSeqSlotListRead, 0, false, {}},
        {6, kSeqSlotListRead, 0, false, {}},
    };
    for (const ReasonCase& c : cases) {
        SCOPED_TRACE("reason " + std::to_string(c.reason));
        SetUp();
        FillProgress();
        // The stage backup's restore reloads the stage from the data folder, which this test has not written.
        ProgressionServices progression = GetProgressionServices();
        progression.restoreStageBackup = [] { g_resetCalls.emplace_back("RestoreStageBackup"); };
        progression.restoreStageBackupInto = [](void*, std::size_t) { g_resetCalls.emplace_back("RestoreStageBackup"); };
        // No repeat point was taken: the re-entries after a game over and a stage end are seen by their calls.
        progression.restoreProgressSnapshot = [] { g_resetCalls.emplace_back("RestoreProgressSnapshot"); };
        progression.restoreFlaggedUnits = [] { g_resetCalls.emplace_back("RestoreFlaggedUnits"); };
        SetProgressionServices(progression);
        // The squad lists without a roster and with a squad left in play: the teardown empties the lists and the
        // re-entry builds the roster.
        InitUnitListNodePool();
        rask::mt::ResetGlobalTagListsKeepingNodes();
        rask::mt::TagManagerDun::DestroyInstance();
        rask::mt::TagDun stray;
        EXPECT_TRUE(rask::mt::InPlayTagList().Append(&stray));
        const int resets = Scripted().soundResets;
        // A registered texture group (its one texture could not be made without a graphics context).
        TextureGroup group;
        LoadTextureGroupFromMemory(nullptr, 0, &group);
        const int slot = group.slot;
        ASSERT_GE(slot, 0);
        // Saved text-style extras, cleared since: the teardown writes them back.
        SetTextShadow(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13);
        SaveTextStyleExtras();
        ClearTextShadow();
        // The event layer's objects and marks, the music lists and the map's list cache of a game in progress.
        EventLayerState& layer = GetEventLayerState();
        layer.objectTables[3][7] = std::make_unique<ScriptObject>();
        layer.eventStarted = 1;
        layer.queryPointer = &layer;
        layer.gameControl[2].value = 5;
        layer.presentationObject = std::make_unique<ScriptObject>();
        GetCustomBgmLists();
        ASSERT_NE(MapListCache::Instance(), nullptr);
        ForceEffectScreenFlagOff();
        // Map plates left running (a squad without records keeps no registered block of its own).
        TagMapAnimation plateSquad;
        ASSERT_EQ(StartMapPlates(&plateSquad, 1), 1);
        OpenPrologue(0);
        PostSoftResetReason(c.reason);
        RunFrame();
        ASSERT_EQ(GetMainSequence(), kSeqSoftReset);
        EXPECT_EQ(GetSoftResetLock(), 1);
        g_resetCalls.clear();
        // A fade held during the drain frames is taken down by the teardown.
        StartScreenFade(FadeColor{0, 0, 0, 0}, FadeColor{0, 0, 0, 1}, 0, 0.0f, 1);
        GetEventStageRecord().stageFlags = 0x1000;
        // After the teardown's frame the saved text-style extras are written back (the re-entry sets the style anew).
        for (int i = 0; i < 20 && GetSoftResetSubState() != 3; ++i) RunFrame();
        ASSERT_EQ(GetSoftResetSubState(), 3);
        EXPECT_EQ(GetTextStyleState().extraFlag, 1) << "the saved text-style extras written back";
        ASSERT_GT(RunReset(), 0);
        EXPECT_EQ(GetEventStageRecord().stageFlags, 0u);  // the stage-clear view ended
        EXPECT_EQ(GetScreenFadeState(), kScreenFadeOff);
        EXPECT_EQ(GetEffectScreenFlagOverride(), 0);
        EXPECT_EQ(GetPrologueManager(), nullptr);
        EXPECT_EQ(GetMapPlateState(), nullptr);

        std::vector<std::string> expected = {"ResetSound"};
        expected.insert(expected.end(), c.reentryCalls.begin(), c.reentryCalls.end());
        EXPECT_EQ(g_resetCalls, expected);
        EXPECT_EQ(layer.objectTables[3][7], nullptr);
        EXPECT_EQ(layer.eventStarted, 0);
        EXPECT_EQ(layer.queryPointer, nullptr);
        EXPECT_EQ(layer.gameControl[2].value, 0);
        EXPECT_EQ(layer.presentationObject, nullptr);
        EXPECT_EQ(ExistingCustomBgmLists(), nullptr);
        EXPECT_EQ(MapListCache::Existing(), nullptr);
        const std::vector<int> kinds =
            c.profileApplied ? std::vector<int>{1, 2, 3, 4, 5, 6} : std::vector<int>{0, 0, 0, 0, 0, 0};
        EXPECT_EQ(testsupport::NamedPilotSpiritKinds(), kinds);
        EXPECT_EQ(rask::mt::InPlayTagList().FindNode(&stray), nullptr);
        EXPECT_EQ(rask::mt::PlayerTagList().Count(), 90 + 15 + 10);
        EXPECT_EQ(Scripted().soundResets, resets + 1);
        EXPECT_EQ(GetMainSequence(), c.reentry);
        EXPECT_EQ(GetGameProgress().money, c.money);
        // The operation's kill counter goes with the progress data of a reset to a new start (money 0); the resets
        // that carry the playthrough on keep it.
        EXPECT_EQ(GetOperationCounter(), c.money == 0 ? 0 : 40);
        EXPECT_EQ(GameFlagGet(100) != 0, c.flagKept);
        EXPECT_EQ(GetGameProgress().stageTurn, 1);
        EXPECT_EQ(GetSoftResetLock(), 0);
        EXPECT_EQ(GetSoftResetReason(), 0u);
        // The teardown released every registered texture group.
        EXPECT_EQ(group.slot, -1);
        EXPECT_EQ(group.textures, nullptr);
        EXPECT_EQ(GetRegisteredTextureGroup(slot), nullptr);
    }
}

TEST_F(SoftResetTest, TheTeardownWaitsAtLeastFourFramesAndForRunningWork) {
    PostSoftResetReason(kResetToTitle);
    RunFrame();
    // Entry frame, four drain frames (the last tears down), the re-entry frame.
    EXPECT_EQ(RunReset(), 6);

    SetMainSequence(kSeqMapLoop);
    Scripted().loadLayerBusy = true;
    Scripted().movieIdle = false;
    PostSoftResetReason(kResetToTitle);
    RunFrame();
    for (int i = 0; i < 30; ++i) RunFrame();
    EXPECT_EQ(GetSoftResetSubState(), 2);  // no time limit: it waits
    Scripted().movieIdle = true;
    for (int i = 0; i < 10; ++i) RunFrame();
    EXPECT_EQ(GetSoftResetSubState(), 2);
    Scripted().loadLayerBusy = false;
    EXPECT_GT(RunReset(), 0);
    EXPECT_EQ(GetMainSequence(), kSeqSlotListRead);
}

TEST_F(SoftResetTest, RegisteredBlocksAreReleasedAtTheEndOfTheTeardownFrame) {
    void* block = RegisterAllocation(AlignedAlloc16(64), 64);
    ASSERT_NE(block, nullptr);
    PostSoftResetReason(kResetToTitle);
    int frames = 0;
    while (GetSoftResetSubState() != 3 && frames < 20) {
        EXPECT_EQ(CountRegisteredAllocations(), 1);
        RunFrame();
        ++frames;
    }
    EXPECT_EQ(GetSoftResetSubState(), 3);
    EXPECT_EQ(CountRegisteredAllocations(), 0);
    EXPECT_EQ(IsReleaseAllRequested(), 0);
}

TEST_F(SoftResetTest, ARunningBranchPlateIsFreed) {
    StartScenarioTitlePlate(2, -1, 12, 3);
    ASSERT_NE(GetBranchPlate(), nullptr);
    PostSoftResetReason(kResetToTitle);
    ASSERT_GT(RunReset(), 0);
    EXPECT_EQ(GetBranchPlate(), nullptr);
    EXPECT_EQ(UpdateScenarioTitlePlate(), 0) << "nothing left to step";
}

TEST_F(SoftResetTest, ARunningSimplifiedBattleDisplayIsReleased) {
    ASSERT_TRUE(CreateEasyBattleState());
    const int registered = CountRegisteredAllocations();
    PostSoftResetReason(kResetToTitle);
    ASSERT_GT(RunReset(), 0);
    EXPECT_EQ(GetEasyBattleState(), nullptr);
    EXPECT_EQ(UpdateEasyBattle(), 1) << "nothing left to play";
    EXPECT_LT(CountRegisteredAllocations(), registered);
}

// The parts scene keeps its unit list between visits, the factory shop its preview list while its buy mode is open;
// the reset empties both while the node pool is still the one their nodes came from, so the pool made anew for the
// next game shares no node with them.
TEST_F(SoftResetTest, TheScenesUnitListsAreEmptiedBeforeThePoolsAreMadeAnew) {
    // A new node pool: the squad lists, whose nodes it held, start empty (the map frame before the reset walks them).
    InitUnitListNodePool();
    rask::mt::ResetGlobalTagListsKeepingNodes();
    int placeholder = 0;
    ASSERT_TRUE(GetPartsUnitList().Append(reinterpret_cast<vela::mt::Coordinator*>(&placeholder)));
    ASSERT_TRUE(GetShopPreviewList().Append(reinterpret_cast<vela::mt::Coordinator*>(&placeholder)));
    PostSoftResetReason(kResetToTitle);
    ASSERT_GT(RunReset(), 0);
    EXPECT_EQ(GetPartsUnitList().Count(), 0);
    EXPECT_EQ(GetShopPreviewList().Count(), 0);
}

// A game over posted while a shot-down sequence runs (the hero's squad shot down) leaves the map sequence where it
// stood. The reset ends the sequence while the node pool is still the one its unit list came from: the same
// scenario's start makes the data model and the pool anew, and the next shot-down starts a sequence of its own.
TEST_F(SoftResetTest, AShotDownSequenceCutShortByTheGameOverEndsWithTheReset) {
    testsupport::World world;
    // No repeat point was taken: the game over's restores do nothing.
    ProgressionServices progression = GetProgressionServices();
    progression.restoreProgressSnapshot = [] {};
    progression.restoreFlaggedUnits = [] {};
    SetProgressionServices(progression);
    const auto shootDownSquad = [&world](int32_t number) -> rask::mt::TagDun* {
        vela::mt::Coordinator* unit = world.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
        rask::mt::TagDun* squad = unit != nullptr ? world.PutInSquad(unit, 1, number) : nullptr;
        if (squad != nullptr) SubtractHp(unit, GetMaxHp(unit));
        return squad;
    };
    ASSERT_NE(shootDownSquad(1), nullptr);
    ASSERT_EQ(StartShotDownSequence(), 1);
    // Past its start into the focus on the squad, where the game over finds it.
    for (int frame = 0; frame < 3; ++frame) ASSERT_EQ(StepShotDownSequence(), 1);
    ASSERT_EQ(GetShotDownState(), kShotDownDestroy);

    PostSoftResetReason(kResetGameOver);
    ASSERT_GT(RunReset(), 0);
    ASSERT_EQ(GetMainSequence(), kSeqNextScenarioStart);
    const int32_t leftOver = GetShotDownState();
    EXPECT_EQ(leftOver, -1) << "the shot-down sequence outlived the reset";
    if (leftOver != -1) {
        // Dropped here, while its nodes still belong to the pool: once the pool is made anew, dropping it (the next
        // shot-down's start) would walk nodes of the new pool's free list and never end.
        AbandonShotDownSequence();
        return;
    }

    // The scenario's start makes the data model, and with it the node pool, anew.
    RemakeDataModelAfterSoftReset();
    rask::mt::TagDun* squad = shootDownSquad(2);
    ASSERT_NE(squad, nullptr);
    ASSERT_EQ(StartShotDownSequence(), 1);
    ASSERT_EQ(GetShotDownEntries().size(), 2u);
    EXPECT_EQ(GetShotDownEntries()[0].squad, squad);
    EXPECT_EQ(GetShotDownState(), kShotDownBegin);
    AbandonShotDownSequence();
    EXPECT_EQ(GetShotDownState(), -1);
}

// A window that counts its closes and deletes.
class ResetProbeTask : public KZT_UITask_Wnd {
public:
    ~ResetProbeTask() override { ++deletes; }
    void Close(int) override { ++closes; }
    static inline int closes = 0;
    static inline int deletes = 0;
};

TEST_F(SoftResetTest, TheUILayerResetDeletesEveryTaskBeforeTheRelease) {
    // Tasks are entered in the allocation registry: one still listed at the release would be freed behind its
    // manager's back, never closed, and left in the list.
    constexpr int kProbeKind = 59;
    RegisterUITaskClass<ResetProbeTask>(kProbeKind);
    InitUITaskSystem();
    ResetProbeTask::closes = ResetProbeTask::deletes = 0;
    for (KZT_UI_TaskMng* manager : {&GetMapTaskMng(), &GetAuxTaskMng(), &GetBattleTaskMng()}) {
        ASSERT_NE(OpenUITask(*manager, kProbeKind, nullptr, nullptr), nullptr);
    }
    ASSERT_NE(KZT_SpiritInfoHelper::Instance(), nullptr);
    EXPECT_EQ(CountRegisteredAllocations(), 4);
    PostSoftResetReason(kResetToTitle);
    EXPECT_GT(RunReset(), 0);
    ResetUITaskKind(kProbeKind);
    EXPECT_EQ(ResetProbeTask::closes, 3);
    EXPECT_EQ(ResetProbeTask::deletes, 3);
    EXPECT_EQ(GetMapTaskMng().GetTaskCount() + GetAuxTaskMng().GetTaskCount() + GetBattleTaskMng().GetTaskCount(), 0);
    EXPECT_EQ(KZT_SpiritInfoHelper::Existing(), nullptr);
}

TEST_F(SoftResetTest, NothingStartsWhileLockedAndAReasonPostedThenIsLost) {
    StoreSoftResetLock(1);
    PostSoftResetReason(kResetGameOver);
    testsupport::Trigger(kActionBitSoftReset);
    RunFrame();
    EXPECT_EQ(GetMainSequence(), kSeqMapLoop);
    StoreSoftResetLock(0);
    RunFrame();
    EXPECT_EQ(GetMainSequence(), kSeqMapLoop);
    EXPECT_EQ(GetSoftResetReason(), 0u);
}

TEST_F(SoftResetTest, TheTeardownShutsTheMessageLayerDownWithItsAutoAdvanceSetting) {
    ASSERT_TRUE(CreateScriptEngines());
    MtA::AutoRun::Instance()->Start(0);
    MtA::AutoRun::Instance()->SpeedUp();
    ASSERT_TRUE(MtA::SaveAutoRun::Instance()->Store(MtA::AutoRun::Instance()));
    SetRememberedAutoSpeed(3);
    PostSoftResetReason(kResetToTitle);
    ASSERT_GT(RunReset(), 0);
    EXPECT_EQ(GetDlgEvScriptEngine(), nullptr);
    EXPECT_EQ(GetSDemoScriptEngine(), nullptr);
    EXPECT_FALSE(MtA::SaveAutoRun::Instance()->IsSaved()) << "kept across scenes, not across a reset";
    EXPECT_FALSE(MtA::AutoRun::Instance()->IsActive());
    EXPECT_EQ(GetRememberedAutoSpeed(), 0);
}

TEST_F(SoftResetTest, TheChordResetsToTheTitle) {
    testsupport::Trigger(kActionBitSoftReset);
    RunFrame();
    EXPECT_EQ(GetMainSequence(), kSeqSoftReset);
    EXPECT_EQ(GetSoftResetReason(), kResetToTitle);
}

TEST_F(SoftResetTest, AReasonPostedInState35IsDroppedOneInTheTitleTakenInTheSameFrame) {
    SetMainSequence(kSeqSlotListRead);
    PostSoftResetReason(kResetToTitle);
    EXPECT_EQ(GetSoftResetReason(), 0u);
    for (MainSeq closed : {kSeqSoftReset, kSeqBootLogoStart, kSeqBootLogo}) {
        SetMainSequence(closed);
        PostSoftResetReason(kResetToTitle);
        EXPECT_EQ(GetSoftResetReason(), 0u) << closed;
    }
    SetMainSequence(kSeqTitle);
    PostSoftResetReason(kResetToTitle);
    RunFrame();
    EXPECT_EQ(GetMainSequence(), kSeqSoftReset);
}

TEST_F(SoftResetTest, ValuesOutsideTheReasonsAreIgnored) {
    PostSoftResetReason(0);
    PostSoftResetReason(12);
    PostSoftResetReason(0xFFFFFFFFu);
    EXPECT_EQ(GetSoftResetReason(), 0u);
}

TEST_F(SoftResetTest, TheLaterOfTwoReasonsInOneFrameWins) {
    PostSoftResetReason(kResetGameClear);
    PostSoftResetReason(kResetGameOver);
    RunFrame();
    ASSERT_GT(RunReset(), 0);
    EXPECT_EQ(GetMainSequence(), kSeqNextScenarioStart);  // the game-over follow-up
}

TEST_F(SoftResetTest, NoReasonIsTakenWhileASaveOperationRuns) {
    SetMainSequence(kSeqMapLoop);
    ASSERT_NE(StartSaveOperation(kSaveOpMapSave), 0);
    EXPECT_EQ(GetSoftResetLock(), 1);
    PostSoftResetReason(kResetToTitle);
    RunFrame();
    EXPECT_NE(GetMainSequence(), kSeqSoftReset);
    EXPECT_EQ(GetSoftResetReason(), 0u) << "refused while the operation holds the lock";
    EXPECT_EQ(testsupport::FinishSaveOperationForTest(), 1);
    EXPECT_EQ(GetSoftResetLock(), 0) << "given back at the end";
    PostSoftResetReason(kResetToTitle);
    RunFrame();
    EXPECT_EQ(GetMainSequence(), kSeqSoftReset);
}

TEST_F(SoftResetTest, HoldingStartAtTheEndOfTheResetLoadsTheNewestSave) {
    ASSERT_TRUE(testsupport::PrepareSaveSlot(3, 1));
    PostSoftResetReason(kResetToTitle);
    RunFrame();
    Scripted().held.set(kActionBitStart);
    ASSERT_GT(RunReset(), 0);
    EXPECT_EQ(GetMainSequence(), kSeqContinueStart);
    RunFrame();
    EXPECT_EQ(GetMainSequence(), kSeqContinue);
}

TEST_F(SoftResetTest, AReasonPostedDuringTheResetIsDropped) {
    PostSoftResetReason(kResetToTitle);
    RunFrame();
    RunFrame();
    PostSoftResetReason(kResetGameOver);
    ASSERT_GT(RunReset(), 0);
    EXPECT_EQ(GetMainSequence(), kSeqSlotListRead);
}

TEST_F(SoftResetTest, EnteringState11DirectlyStillEndsOnTheTitle) {
    SetMainSequence(kSeqSoftReset);
    EXPECT_GT(RunReset(), 0);
    EXPECT_EQ(GetMainSequence(), kSeqSlotListRead);
}

TEST_F(SoftResetTest, AScenarioOfKind5LeadsToTheNextPlaythroughKeepingFlag536) {
    std::memcpy(GetGameProgress().currentScenario, "050a", 4);
    testsupport::SetScenarioTable({testsupport::ScenarioEntry("050a", 5, 1)});
    GameFlagSet(536);
    GetGameProgress().gameMode = 2;
    SetMainSequence(kSeqNextScenarioStart);
    RunFrame();
    EXPECT_EQ(GetMainSequence(), kSeqSoftReset);
    ASSERT_GT(RunReset(), 0);
    EXPECT_EQ(GetMainSequence(), kSeqNextPlaythroughPrepare);
    EXPECT_EQ(GameFlagGet(536), 1);
    EXPECT_EQ(GetGameProgress().gameMode, 0);
    ASSERT_TRUE(testsupport::RunUntilState(kSeqNextPlaythrough, 5));
    // The round-bonus notice stays until Ok once its fade has run; then the carry-over scene ends the state.
    EXPECT_FALSE(testsupport::RunUntilState(kSeqModeSelectionOpen, 40));
    EXPECT_EQ(GetMainSequence(), kSeqNextPlaythrough);
    RunTheCarryOverToItsEnd();
    EXPECT_TRUE(testsupport::RunUntilState(kSeqModeSelectionOpen, 5));
}

// The demo's final stage "004a": its stage-clear event runs the lap change, and the stage's end then walks the main
// sequence through the new lap's carry-over (45) and notice (46) to the mode selection (54).
TEST_F(SoftResetTest, TheDemosFinalStageClearLeadsThroughTheNewLapsCarryOver) {
    testsupport::DataFolder folder;
    ASSERT_TRUE(testsupport::WriteDemoStageScripts(folder.Path()));
    SetScenarioTableFromImage(contentkit::BuildScenarioTable(contentkit::DemoScenarioTable()));
    GameProgress& g = GetGameProgress();
    std::memcpy(g.currentScenario, "004a", 4);
    g.money = 5;
    g.carryMoney = 999'999'999;
    g.chips = 7;
    g.carryChips = 1234;
    GameFlagSet(67);
    InitEventManager("004a", 1);
    uint8_t ready = 0;
    for (int i = 0; i < 2000 && PollStageScriptLoad(&ready); ++i) PumpFileLoadOnce();
    ASSERT_EQ(ready, 1);
    ArmEventCheck(kEventCheckStageClear, false);
    for (int frames = 0; frames < 200 && IsEventLayerBusy(); ++frames) {
    }
    EXPECT_EQ(g.playthroughCount, 1);
    EXPECT_EQ(GetSystemProgress().playthroughData[0], 1);
    EXPECT_EQ(GetSystemProgress().routeCleared[0], 1);
    EXPECT_EQ(g.money, 999'999'999);  // back to its companion for the new lap
    EXPECT_EQ(std::string(g.currentScenario, 3), "401");
    DestroyEventManager();
    DestroyStagePackages();
    ReleasePreloadedChunks();

    // The stage's end goes on to the next scenario: the epilogue "401" is of kind 5, so the new lap starts with
    // reason 4.
    SetMainSequence(kSeqNextScenarioStart);
    RunFrame();
    ASSERT_EQ(GetMainSequence(), kSeqSoftReset);
    ASSERT_GT(RunReset(), 0);
    EXPECT_EQ(GetMainSequence(), kSeqNextPlaythroughPrepare);
    ASSERT_TRUE(testsupport::RunUntilState(kSeqNextPlaythrough, 5));
    EXPECT_EQ(GetGameProgress().money, 1'000'000'000);
    EXPECT_EQ(GetGameProgress().carryMoney, 1'000'000'000);
    EXPECT_EQ(GetGameProgress().chips, 1234);
    EXPECT_EQ(GetGameProgress().laterPlaythrough, 0);
    EXPECT_EQ(GameFlagGet(1), 1);
    RunTheCarryOverToItsEnd();
    EXPECT_TRUE(testsupport::RunUntilState(kSeqModeSelectionOpen, 5));
    // The carry-over's notices used the shared dialog: close it while the folder's registered blocks still live.
    ResetGeneralDialogs();
}

// The demo's side story "300", whose stage is in the demo's add-on pack: started as the selection screen starts a
// record, reason 7 enters it and its stage script comes from the pack; its clear (a stage end of kind 3) posts
// reason 8, which restores the progress taken before it and pays the record's clear rewards into it.
TEST_F(SoftResetTest, TheDemosSideStoryPlaysFromItsAddOnStageAndPaysItsRewardsOnTheWayBack) {
    // The reset makes the data model anew from the folder's master data: a world's folder holds the demo's.
    testsupport::World world;
    ASSERT_TRUE(testsupport::WriteDemoStageScripts(world.DataPath()));
    const char* source = std::getenv("DUN_TEST_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    std::string error;
    ASSERT_TRUE(contentkit::WriteDemoAddonIndexes({std::string(source) + "/content/demo", world.DataPath()}, error))
        << error;
    ASSERT_TRUE(contentkit::WriteStageDataFiles(
        world.DataPath(), GetSystemProgress().language,
        {{kStageDataBonusRecords, contentkit::BuildBonusRecordFile(contentkit::DemoBonusRecords())}}, error))
        << error;
    testsupport::DataFolder::RestartFileLayer();
    SetScenarioTableFromImage(contentkit::BuildScenarioTable(contentkit::DemoScenarioTable()));
    GameProgress& g = GetGameProgress();
    std::memcpy(g.currentScenario, "003a", 4);
    g.money = 100;
    g.chips = 5;
    InitContentScan();
    ASSERT_TRUE(RegisterBonusRecordContentType());
    FinishPendingContentScan();
    InitBonusSlots();
    const BonusScenarioRecord* side = FindBonusScenarioRecord("300");
    ASSERT_NE(side, nullptr);
    ASSERT_EQ(GetStagePackageStatus(side->packageCode), kContentLoaded) << "the pack holds its stage";

    ASSERT_TRUE(StartBonusRecordScenario(side));
    g.money = 1;  // spent in the side story: the way back restores the progress taken at its start
    RunFrame();
    ASSERT_EQ(GetMainSequence(), kSeqSoftReset);
    ASSERT_GT(RunReset(), 0);
    EXPECT_EQ(GetMainSequence(), kSeqNextScenarioLoad);
    EXPECT_EQ(std::string(g.currentScenario, 3), "300");
    ASSERT_NE(GetEventManager(), nullptr);
    EXPECT_STREQ(GetEventManager()->stageId(), "300");
    uint8_t ready = 0;
    for (int i = 0; i < 2000 && PollStageScriptLoad(&ready); ++i) PumpFileLoadOnce();
    ASSERT_EQ(ready, 1) << "the stage script came from the add-on pack";

    ArmEventCheck(kEventCheckStageClear, false);
    for (int frames = 0; frames < 200 && IsEventLayerBusy(); ++frames) {
    }
    DestroyEventManager();
    DestroyStagePackages();
    ReleasePreloadedChunks();
    RunFrame();
    ASSERT_EQ(GetMainSequence(), kSeqSoftReset) << "the kind-3 stage end posted its reason";
    ASSERT_GT(RunReset(), 0);
    EXPECT_EQ(GetMainSequence(), kSeqBonusCheckReset);
    EXPECT_EQ(g.money, 100 + 20000);
    EXPECT_EQ(g.chips, 5 + 30);
    EXPECT_EQ(GetPartStockCount(1), 1);
    EXPECT_EQ(GetPartStockCount(2), 1);
    ASSERT_NE(FindBonusSlot("300"), nullptr);
    EXPECT_NE(FindBonusSlot("300")->flags & kBonusSlotCleared, 0);
    // The way back loaded the main story's stage package: it goes before the world's data folder frees its memory.
    DestroyStagePackages();
    ReleasePreloadedChunks();
    DestroyAddonManager();
    ResetBonusScenarioRecords();
}

TEST_F(SoftResetTest, AResetDuringTheRoundBonusNoticeTakesItsButtonBeforeTheRelease) {
    SetMainSequence(kSeqNextPlaythroughPrepare);
    RunFrame();
    RunFrame();
    ASSERT_EQ(GetMainSequence(), kSeqNextPlaythrough);
    ASSERT_EQ(GetRoundBonusNoticeState(), 1);  // its OK button is open
    PostSoftResetReason(kResetToTitle);
    RunFrame();
    ASSERT_GT(RunReset(), 0);
    EXPECT_EQ(GetRoundBonusNoticeState(), 0);
    // The next lap's notice starts afresh, without the released button.
    ApplyLapCarryOver();
    EXPECT_EQ(GetRoundBonusNoticeState(), 0);
}

}  // namespace
