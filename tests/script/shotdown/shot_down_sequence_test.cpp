// The shot-down sequence over squads of the demo world and a hand-made battle, each case a trace of its states:
// nothing without a shot-down main unit, the order of the squads, the survive path with its repair, the destruction
// with and without the death message, and the replacement squad's placement.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/files/file_loader.h"
#include "battle/calc/battle_calc_records.h"
#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/director/group_records.h"
#include "data/forms/shape_change.h"
#include "data/game_manager.h"
#include "data/lists/coordinator_finder.h"
#include "data/roster/change_record.h"
#include "data/records/data_model_state.h"
#include "data/records/group_record.h"
#include "data/records/master_rows.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "map/camera/map_camera_ctrl.h"
#include "map/camera/map_camera_matrices.h"
#include "data/onmap/map_grid.h"
#include "map/plates/map_plates.h"
#include "map/sequence/map_effect_layer.h"
#include "map/plates/tag_animations.h"
#include "map/view/map_view.h"
#include "rules/robots/robot_values.h"
#include "app/progress/game_progress.h"
#include "rules/roster/unit_lists.h"
#include "data/event_manager.h"
#include "script/enemy_placement.h"
#include "data/event_manager.h"
#include "script/flow/local_flags.h"
#include "data/providers/preloaded_scripts.h"
#include "app/files/stage_package.h"
#include "data/lua/event_skip.h"
#include "script/script_messages.h"
#include "map/providers/shot_down_sequence.h"
#include "data/providers/preloaded_scripts.h"
#include "app/files/stage_package.h"
#include "data/stage_rules.h"
#include "script/unit_effects.h"
#include "support/fake_battle.h"
#include "support/running_event.h"
#include "support/stage_archive_fixture.h"
#include "support/world_fixture.h"

namespace {

using rask::mt::TagDun;
using vela::mt::Coordinator;

// The plates' effect slots: every start answers slot 3, which is free at once.
int ShotPlateStart(int, int, float, float) { return 3; }
void ShotPlateSetPosition(int, float, float) {}
void ShotPlateRelease(int) {}
void ShotPlateFrameStep(int, int) {}
bool ShotPlateInUse(int) { return false; }
bool ShotPlateLoaderIdle() { return false; }
constexpr PlateEffectLayer kShotPlateLayer{ShotPlateStart,     ShotPlateSetPosition, ShotPlateRelease,
                                           ShotPlateFrameStep, ShotPlateInUse,       ShotPlateLoaderIdle,
                                           ShotPlateLoaderIdle};

// The map's effects end as they start: the cases step the sequence without the effect player, and whether the real
// player could start one would hang on what effect data and loader state an earlier case left.
int NoEffectStart(int, float, float, float, bool) { return -1; }
int NoEffectSlot(int) { return 0; }
void NoEffectStep(int, int) {}
void NoEffectMute(int) {}
int NoEffectFrame(int) { return -1; }
constexpr MapEffectLayer kNoMapEffects{NoEffectStart, NoEffectSlot, NoEffectStep, NoEffectSlot,
                                       NoEffectSlot,  NoEffectMute, NoEffectFrame};

constexpr uint32_t kGroupStaysBit = 1u << 9;
constexpr uint32_t kGroupDestroyedBit = 1u << 0;

class ShotDownSequenceTest : public testing::Test {
protected:
    void SetUp() override {
        ClearEventSkip();
        SetPlateEffectLayer(&kShotPlateLayer);
        SetMapEffectLayer(&kNoMapEffects);
        ResetMapCellGrid(20, 20);
    }
    void TearDown() override {
        Trace();
        ReleaseUnitEffect();
        SetPlateEffectLayer(nullptr);
        SetMapEffectLayer(nullptr);
        mapview::ReleaseMapView();
        // A case's camera stands without a map view (which would take it along): released on its own.
        ReleaseMapCamera();
        ReleaseMapViewState();
        ReleaseMapProjection();
        ClearEventSkip();
        ResetMapCellGrid(0, 0);
        SetStageRule(4, false);
        DestroyEventManager();
        DestroyStagePackages();
        ReleasePreloadedChunks();
        std::memset(&GetGameProgress(), 0, sizeof(GameProgress));
    }

    // A deployed squad of the kind and number at (number, 2) whose unit, listed and restored, has the robot and pilot.
    TagDun* Squad(int32_t robotId, int32_t pilotId, int32_t kind, int32_t number) {
        Coordinator* unit = world_.MakeUnit(robotId, pilotId);
        if (unit == nullptr || !ActivateUnitGroup(unit, ActivationRequest{number, 2, 0})) return nullptr;
        GetMainUnitList().Append(unit);
        FullRestore(unit);
        TagDun* tag = world_.PutInSquad(unit, kind, number);
        tag->State().x = static_cast<int16_t>(number);
        tag->State().y = 2;
        tag->State().stateFlags |= 1u << 2;
        return tag;
    }
    TagDun* Roster(int32_t pilotId, int32_t number) {
        return Squad(contentkit::kDemoFirstRobotId, pilotId, 1, number);
    }
    static void ShootDown(TagDun* tag) { SubtractHp(tag->Unit(), GetMaxHp(tag->Unit())); }

    // Steps the sequence until it ends (at most `limit` frames), playing every squad's animation in the frame it
    // was set as the map does; the states it went through, each once per visit.
    static std::vector<int32_t> Trace(int32_t limit = 2000) {
        std::vector<int32_t> states;
        if (GetShotDownState() == -1) {
            StepShotDownSequence();
            return states;
        }
        for (int32_t frame = 0; frame < limit; ++frame) {
            const int32_t state = GetShotDownState();
            if (states.empty() || states.back() != state) states.push_back(state);
            if (StepShotDownSequence() == 0) return states;
            for (TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) tag->State().pendingAction = 0;
        }
        ADD_FAILURE() << "the sequence did not end";
        return states;
    }

    testsupport::World world_;
    FakeBattle battle_;
};

constexpr int32_t kPilotA = contentkit::kDemoFirstPilotId;
constexpr int32_t kPilotB = contentkit::kDemoPairPilotId;

TEST_F(ShotDownSequenceTest, NothingStartsWithoutAShotDownMainUnit) {
    TagDun* squad = Roster(kPilotA, 1);
    ASSERT_NE(squad, nullptr);
    SubtractHp(squad->Unit(), GetMaxHp(squad->Unit()) - 1);
    EXPECT_EQ(CollectShotDownUnits(nullptr), 0);
    EXPECT_EQ(StartShotDownSequence(), 0);
    EXPECT_EQ(GetShotDownState(), -1);
    EXPECT_TRUE(GetShotDownEntries().empty());
    EXPECT_EQ(StepShotDownSequence(), 0);
}

TEST_F(ShotDownSequenceTest, NonCarrierSquadsComeFirstAndTheTableEndsWithAnEmptyEntry) {
    TagDun* carrier = Squad(contentkit::kDemoCarrierRobotId, kPilotB, 1, 1);
    TagDun* fighter = Roster(kPilotA, 2);
    ASSERT_TRUE(carrier != nullptr && fighter != nullptr);
    ShootDown(carrier);
    ShootDown(fighter);
    Coordinator* carrierUnit = carrier->Unit();
    Coordinator* fighterUnit = fighter->Unit();
    CoordinatorListMng listed;
    ASSERT_EQ(CollectShotDownUnits(&listed), 2);
    EXPECT_EQ(listed.First(), fighterUnit);
    EXPECT_EQ(listed.Last(), carrierUnit);

    ASSERT_EQ(StartShotDownSequence(), 2);
    const std::span<const ShotDownEntry> entries = GetShotDownEntries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].unit, fighterUnit);
    EXPECT_EQ(entries[0].squad, fighter);
    EXPECT_EQ(entries[1].unit, carrierUnit);
    EXPECT_EQ(entries[2].unit, nullptr);
    EXPECT_EQ(entries[2].squad, nullptr);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(entries[static_cast<size_t>(i)].takeOverRobotId, -1);
        EXPECT_EQ(entries[static_cast<size_t>(i)].replacementRobotId, -1);
        EXPECT_EQ(entries[static_cast<size_t>(i)].survive, 0);
        EXPECT_EQ(entries[static_cast<size_t>(i)].lastOfSquad, 1);
    }
}

TEST_F(ShotDownSequenceTest, ASurvivingUnitComesBackWithTenHpAndEveryoneShowsTheMainUnitAtTheEnd) {
    // A map camera behind a hidden view (nothing to scroll or wait for), at another preset and with the cursor hidden.
    CreateMapProjection(1);
    MapCameraCtrl& camera = CreateMapCamera(CreateMapViewState());
    camera.SetSpeed(3);
    camera.cursorShown = 0;
    TagDun* squad = Roster(kPilotA, 1);
    ASSERT_NE(squad, nullptr);
    ShootDown(squad);
    battle_.AddExchange(nullptr, squad->Unit(), 9999, kOutcomeDestroyed | kOutcomeHookA, 0);
    squad->State().selectedSlot = 1;
    GetDataModelState().unitListRefresh = 0;
    ASSERT_EQ(StartShotDownSequence(), 1);
    EXPECT_EQ(GetShotDownEntries()[0].survive, 1);
    EXPECT_EQ(Trace(), (std::vector<int32_t>{0, 1, 2, 3, 4, 1, 12}));
    EXPECT_EQ(GetHp(squad->Unit()), 10);
    EXPECT_EQ(squad->State().selectedSlot, 0);
    EXPECT_EQ(GetDataModelState().unitListRefresh, 0xFF);
    EXPECT_EQ(GetShotDownState(), -1);
    // The end leaves the camera at speed index 2 (preset 0) and the cursor shown.
    EXPECT_EQ(camera.framePreset, 0);
    EXPECT_EQ(camera.cursorShown, 1);
}

TEST_F(ShotDownSequenceTest, SkipModeDropsTheFocusAndSettleCountdowns) {
    // The survive path waits 20 frames for the focus and 30 to settle; in skip mode neither.
    int32_t frames[2] = {};
    for (int32_t mode : {kSkipModeNormal, kSkipModeSkip}) {
        TagDun* squad = Roster(kPilotA, mode == kSkipModeNormal ? 1 : 2);
        ASSERT_NE(squad, nullptr);
        ShootDown(squad);
        battle_.AddExchange(nullptr, squad->Unit(), 9999, kOutcomeDestroyed | kOutcomeHookA, 0);
        testsupport::RunningEvent event;
        InputManager& input = GetInputManager();
        input.enabled = 1;
        input.held = 0;
        PollSkipInput();
        if (mode == kSkipModeSkip) {
            input.held = uint64_t{1} << kActionCancel;
            for (int i = 0; i <= kSkipHoldFrames + 1; ++i) PollSkipInput();
        }
        ASSERT_EQ(GetSkipMode(), mode);
        ASSERT_EQ(StartShotDownSequence(), 1);
        int32_t& count = frames[mode == kSkipModeNormal ? 0 : 1];
        while (StepShotDownSequence() != 0 && count < 2000) ++count;
        EXPECT_EQ(GetHp(squad->Unit()), 10);
        input.held = 0;
        ResetSkipState();
        rask::mt::InPlayTagList().Remove(squad);
    }
    EXPECT_GE(frames[0], 50);
    EXPECT_LT(frames[1], frames[0] - 45) << frames[0] << " " << frames[1];
}

TEST_F(ShotDownSequenceTest, TheSurviveRepairCarriesItsCaption) {
    TagDun* squad = Roster(kPilotA, 1);
    ASSERT_NE(squad, nullptr);
    ShootDown(squad);
    battle_.AddExchange(nullptr, squad->Unit(), 9999, kOutcomeDestroyed | kOutcomeHookA, 0);
    ASSERT_EQ(StartShotDownSequence(), 1);
    const TagMapAnimation* seen = nullptr;
    for (int frame = 0; frame < 200 && seen == nullptr && StepShotDownSequence() != 0; ++frame) {
        seen = GetCurrentUnitEffect();
    }
    ASSERT_NE(seen, nullptr);
    ASSERT_GT(seen->records.size(), 0u);
    EXPECT_STREQ(seen->records[0].name, "サバイバビリティ");
}

TEST_F(ShotDownSequenceTest, ADestroyedUnitLeavesItsSquadAfterItsDeathMessageWhenItHasOne) {
    struct Case {
        bool message;
        bool stays;
        std::vector<int32_t> trace;
    };
    const Case cases[] = {
        {false, false, {0, 1, 8, 10, 11, 14, 1, 12}},
        {true, false, {0, 1, 8, 9, 10, 11, 14, 1, 12}},
        // A unit that stays asks for no message, explodes and keeps its place; its squad then takes the layer its
        // cell asks for (state 16).
        {true, true, {0, 1, 8, 10, 11, 14, 16, 1, 12}},
    };
    // The demo stage's scripts hold the common events; the fixed pilot has a message record, the first pilot none.
    ASSERT_TRUE(testsupport::WriteDemoStageScripts(world_.DataPath()));
    testsupport::SetCurrentStage("002a");
    int32_t number = 1;
    for (const Case& c : cases) {
        TagDun* squad = Roster(c.message ? contentkit::kDemoFixedPilotId : kPilotA, number++);
        ASSERT_NE(squad, nullptr);
        Coordinator* unit = squad->Unit();
        ShootDown(squad);
        RobotGroupRecord* group = unit->GetGroupRecord();
        ASSERT_NE(group, nullptr);
        if (c.stays) group->flagsWord |= kGroupStaysBit;

        ASSERT_EQ(StartShotDownSequence(), 1) << c.message << c.stays;
        EXPECT_EQ(Trace(), c.trace) << c.message << c.stays;
        EXPECT_EQ(IsEventRunning(), c.message && !c.stays) << "the common death-message event";
        DestroyEventManager();
        EXPECT_NE(group->flagsWord & kGroupDestroyedBit, 0u);
        EXPECT_EQ(squad->Unit() == unit, c.stays) << c.message << c.stays;
        EXPECT_FALSE(GetSkipStateView().suspended);
        // The next case's squad is the only one shot down.
        rask::mt::InPlayTagList().Remove(squad);
    }
}

// The demo stage's BomBefore check: the raider's squad shot down starts its event (local flag 22) before the unit
// leaves, and the sequence goes on to its end once the event has run. The raider's last words (its pilot's message
// record), a dialogue this loop has no message layer to read, are set aside for the test.
TEST_F(ShotDownSequenceTest, TheDemoStagesBomBeforeCheckRunsItsEventWhenTheRaiderIsShotDown) {
    auto* lastWords = const_cast<DeadMessageRow*>(FindPilotMessage(contentkit::kDemoRaiderPilotId));
    ASSERT_NE(lastWords, nullptr);
    lastWords->key = -1;
    const struct Restore {
        DeadMessageRow* row;
        ~Restore() { row->key = contentkit::kDemoRaiderPilotId; }
    } restore{lastWords};
    ASSERT_TRUE(testsupport::WriteDemoStageScripts(world_.DataPath()));
    InitEventManager("002a", 1);
    uint8_t ready = 0;
    for (int i = 0; i < 2000 && PollStageScriptLoad(&ready); ++i) PumpFileLoadOnce();
    ASSERT_EQ(ready, 1);
    SetLocalFlag(22, false);

    for (const bool raiderShotDown : {false, true}) {
        TagDun* squad = Squad(contentkit::kDemoFirstRobotId, raiderShotDown ? contentkit::kDemoRaiderPilotId : kPilotA,
                              5, raiderShotDown ? 2 : 1);
        ASSERT_NE(squad, nullptr);
        Coordinator* unit = squad->Unit();
        ShootDown(squad);
        battle_.AddExchange(nullptr, unit, 9999, kOutcomeDestroyed, 0);
        ASSERT_EQ(StartShotDownSequence(), 1);
        int32_t frames = 0;
        for (; frames < 2000; ++frames) {
            if (IsEventLayerBusy()) continue;
            if (StepShotDownSequence() == 0) break;
            squad->State().pendingAction = 0;
        }
        EXPECT_LT(frames, 2000);
        EXPECT_EQ(GetLocalFlag(22), raiderShotDown ? 1 : 0);
        EXPECT_NE(squad->Unit(), unit) << "the unit left its squad";
        rask::mt::InPlayTagList().Remove(squad);
    }
    DestroyEventManager();
    DestroyStagePackages();
    ReleasePreloadedChunks();
}

TEST_F(ShotDownSequenceTest, ReplacementRobotsComeFromTheTableUnlessStageRuleFourIsOn) {
    struct Case {
        int32_t robot;
        int32_t replacement;
    };
    for (const Case c : {Case{0x0C200015, 0x0C500015}, Case{0x0C200115, 0x0C500015}, Case{0x0C200215, 0x0C500015},
                         Case{0x0C200316, 0x0C500116}, Case{0x0C200416, 0x0C500116}, Case{0x0C200515, -1},
                         Case{-1, -1}, Case{0, -1}}) {
        EXPECT_EQ(LookupReplacementRobot(c.robot), c.replacement) << std::hex << c.robot;
    }
    SetStageRule(4, true);
    EXPECT_EQ(LookupReplacementRobot(0x0C200015), -1);
}

TEST_F(ShotDownSequenceTest, TheReplacementSquadIsPlacedOnTheShotDownSquadsCell) {
    TagDun* squad = Roster(kPilotA, 7);
    ASSERT_NE(squad, nullptr);
    squad->State().x = 7;
    squad->State().y = 9;
    PrepareReplacement(squad, squad->Unit());
    const EnemyPlacementRecord& record = GetReplacementPlacement();
    EXPECT_EQ(record.x, 7);
    EXPECT_EQ(record.y, 9);
    EXPECT_EQ(record.squadNumber, 255);
    EXPECT_EQ(record.side, 8);
    EXPECT_EQ(record.placementValue, 100);
    EXPECT_EQ(record.groupValue, 999);
    EXPECT_EQ(record.robotWord, -1);
    EXPECT_EQ(record.linkedRobotId, -1);
    EXPECT_EQ(record.robotEventValue3, -1);
    EXPECT_EQ(record.robotEventValue4, -1);
    EXPECT_EQ(record.pilotId, 0);
    EXPECT_EQ(record.unitPresent, 1);
    // The demo robot has no replacement.
    EXPECT_EQ(record.robotId, -1);
    ASSERT_NE(record.squadName, nullptr);
    EXPECT_EQ(std::string(record.squadName), "\xE3\x83\xBC\xE3\x83\xBC\xE3\x83\xBC\xE3\x83\xBC\xE3\x83\xBC");
}

// A pair's second member, the form out, alone in roster squad 3 at (3, 2) and shot down with the battle outcome that
// names its linked unit: the sequence is started; the pair's first member is the unit that takes over.
// `forms` are further robots of the pair's set that join the roster (the first member's own forms).
Coordinator* ShootDownPairSecond(testsupport::World& world, FakeBattle& battle, TagDun*& squad,
                                 int32_t pairFirst = 0x03800004, int32_t pairSecond = 0x03800104,
                                 std::initializer_list<int32_t> forms = {}) {
    std::vector<int32_t> roster{pairFirst, pairSecond};
    roster.insert(roster.end(), forms.begin(), forms.end());
    for (int32_t robotId : roster) {
        vela::mt::ChangeRecord record;
        vela::mt::InitChangeRecord(record);
        record.robotId = robotId;
        record.pilotId = kPilotB;
        record.flags = 1;
        if (!GameManager::Instance().AddUnit(record)) return nullptr;
    }
    Coordinator* second = vela::mt::CoordinatorFinder(&GetMainUnitList()).FindByRobotId(pairSecond);
    Coordinator* first = vela::mt::CoordinatorFinder(&GetMainUnitList()).FindByRobotId(pairFirst);
    if (second == nullptr || first == nullptr ||
        !vela::mt::ShapeChangeStateHolder::Instance()->RecordChange(first, second)) {
        return nullptr;
    }
    FullRestore(second);
    squad = world.PutInSquad(second, 1, 3);
    if (squad == nullptr) return nullptr;
    squad->State().x = 3;
    squad->State().y = 2;
    squad->State().stateFlags |= 1u << 2;
    rask::mt::RebuildPartyLists();
    SubtractHp(second, GetMaxHp(second));
    battle.AddExchange(nullptr, second, 9999, kOutcomeDestroyed | kOutcomeLinkedReplaced, 0);
    if (StartShotDownSequence() != 1 || GetShotDownEntries()[0].takeOverRobotId != pairFirst) return nullptr;
    return first;
}

// The first member takes the squad over (states 5 to 7) and the squad is fitted to its cell (14): on plain ground it
// takes the cell's layer (16) and stays.
TEST_F(ShotDownSequenceTest, TheLinkedUnitTakesTheShotDownUnitsSquadOver) {
    TagDun* squad = nullptr;
    Coordinator* first = ShootDownPairSecond(world_, battle_, squad);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Trace(), (std::vector<int32_t>{0, 1, 5, 6, 7, 14, 16, 1, 12}));
    EXPECT_EQ(squad->Unit(), first);
    EXPECT_GT(GetHp(first), 0);
}

// The same on a cell the first member cannot stand on (a special terrain entry, where only fliers stand) and with no
// form that could: it falls (17, its layer 19) and explodes (20, 21), and leaves the squad.
TEST_F(ShotDownSequenceTest, ATakeOverUnitOnACellItCannotStandOnFallsAndExplodes) {
    TagDun* squad = nullptr;
    Coordinator* first = ShootDownPairSecond(world_, battle_, squad);
    ASSERT_NE(first, nullptr);
    GetMapGrid().At(3, 2)->terrainRow = 24;
    EXPECT_EQ(Trace(), (std::vector<int32_t>{0, 1, 5, 6, 7, 14, 17, 19, 20, 21, 1, 12}));
    EXPECT_EQ(squad->Unit(), nullptr);
    EXPECT_EQ(GetHp(first), 0);
}

// The first member of a set that also has a flying form takes over on a cell only fliers stand on. The squad cannot
// stand there, the form list offers the flying form, and the change is made (effect 9, then state 15 waits for it);
// fitted again (14), the squad now stands on the cell in the layer it already has (0, the air), so nothing falls and
// no layer changes.
TEST_F(ShotDownSequenceTest, ATakeOverUnitOnACellItCannotStandOnChangesToAFormThatCan) {
    constexpr int32_t kFirst = 0x23F00403, kFlyingForm = 0x23F00503, kSecond = 0x23F00803;
    // Movement types (the definition's low flag bits, from which a unit's caps are refreshed): 1 air, 2 ground.
    constexpr uint64_t kTypeMask = 0x1F, kTypeAir = 0x1, kTypeGround = 0x2;
    TagDun* squad = nullptr;
    Coordinator* first = ShootDownPairSecond(world_, battle_, squad, kFirst, kSecond, {kFlyingForm});
    ASSERT_NE(first, nullptr);
    Coordinator* flier = vela::mt::CoordinatorFinder(&GetMainUnitList()).FindByRobotId(kFlyingForm);
    ASSERT_NE(flier, nullptr);
    // The master rows are shared by the whole process: their flags are put back whatever the case ends with.
    struct RowFlags {
        RobotDefinition* row;
        uint64_t saved;
        ~RowFlags() { row->flags = saved; }
    };
    const RowFlags rows[] = {{first->robot->definition, first->robot->definition->flags},
                             {flier->robot->definition, flier->robot->definition->flags}};
    rows[0].row->flags = (rows[0].saved & ~kTypeMask) | kTypeGround;
    rows[1].row->flags = (rows[1].saved & ~kTypeMask) | kTypeAir;
    first->robot->data->movementCaps = kTypeGround;
    flier->robot->data->movementCaps = kTypeAir;
    GetMapGrid().At(3, 2)->terrainRow = 24;
    ASSERT_EQ(squad->State().layer, 0);

    EXPECT_EQ(Trace(), (std::vector<int32_t>{0, 1, 5, 6, 7, 14, 15, 14, 1, 12}));
    ASSERT_NE(squad->Unit(), nullptr);
    EXPECT_EQ(squad->Unit(), flier);
    EXPECT_TRUE(vela::mt::ShapeChangeStateHolder::Instance()->HasId(kFlyingForm));
    EXPECT_FALSE(vela::mt::ShapeChangeStateHolder::Instance()->HasId(kFirst));
    EXPECT_GT(GetHp(flier), 0);
    EXPECT_EQ(squad->State().layer, 0);
}
}  // namespace
