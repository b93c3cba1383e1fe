// The special unit motions over squads of the demo world: the table's rows and lists, which motion is available,
// activation with its group and turns, the turn countdown, the menu operations, the automatic trigger over a unit
// list and the MOTION commands.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/forms/shape_change.h"
#include "data/master/master_lookups.h"
#include "data/records/master_rows.h"
#include "data/records/pilot_data.h"
#include "data/records/robot_data.h"
#include "data/records/unit_objects.h"
#include "data/squads/tag_dun.h"
#include "rules/roster/unit_lists.h"
#include "rules/status/protagonist_values.h"
#include "draw2d/providers/map_loop.h"
#include "map/sequence/map_sequence.h"
#include "rules/commands/command_events.h"
#include "rules/script_rules/event_services.h"
#include "script/entry/unit_entry_model.h"
#include "map/providers/event_stage_record.h"
#include "data/lua/event_skip.h"
#include "script/map_action_job.h"
#include "script/mapview/script_runner.h"
#include "map/providers/motion_execution.h"
#include "script/motions/motion_table.h"
#include "script/motions/special_motions.h"
#include "support/world_fixture.h"

namespace {

using vela::mt::Coordinator;

// Checks the motion rules from two sides: direct calls such as ActivateMotion and
// TriggerMotionGroup, and script commands run through a ScriptRunner, whose frame-end callback
// does nothing here. Most cases build a unit whose robot number and feature bit match a motion's
// row, vary Will, flags or unit lists, and read the outcome from GetMotionState or from the script
// global r. Motion states, unit lists and master definitions live outside the fixture, so a case
// that changes them has to reset them or write the old values back.
void NoMotionFrameEnd() {}

// gtest builds a new fixture object for each test, so world_ and runner_ start fresh, while the
// event skip, stage record and motion execution are global and need the explicit resets in SetUp
// and TearDown.
class SpecialMotionsTest : public testing::Test {
protected:
    void SetUp() override {
        ClearEventSkip();
        ResetEventStageRecord();
        definition_ = FindRobotMasterRecord(contentkit::kDemoFirstRobotId);
        ASSERT_NE(definition_, nullptr);
        // Saved before any test runs, because MotionUnit overwrites the number in the shared
        // master definition and TearDown needs the old one.
        savedNumber_ = definition_->robotNumber;
        ASSERT_TRUE(runner_.Open());
    }
    void TearDown() override {
        definition_->robotNumber = savedNumber_;
        GetMapActionJob().Reset();
        ClearMotionExecution();
        ClearEventSkip();
        ResetEventStageRecord();
    }

    // A squad in play whose unit's robot carries the robot number and the feature bit and whose pilot has the Will.
    Coordinator* MotionUnit(uint16_t robotNumber, int feature, int16_t will) {
        // The unit is built from the same robot definition that SetUp looked up, so the number
        // written below applies to its robot.
        Coordinator* unit = world_.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
        if (unit == nullptr) return nullptr;
        definition_->robotNumber = robotNumber;
        // The feature number is split into a byte and a bit: feature 39 gives byte 4, bit 7 (mask
        // 0x80), and feature 42 gives byte 5, bit 2. The OR keeps the ability bits the robot
        // already has.
        unit->robot->data->abilityBits.bytes[feature / 8] |= static_cast<uint8_t>(1u << (feature % 8));
        unit->pilot->data->will = will;
        GetMainUnitList().Append(unit);
        world_.PutInSquad(unit, 1, 1);
        return unit;
    }
    // Goes through the script command rather than a direct call, so it also covers the argument
    // and the return value passing between script and C++. The argument is a script group, not a
    // motion index.
    int Check(int group) {
        runner_.Run("r = SC_MOTION_CHECK(" + std::to_string(group) + ")");
        return static_cast<int>(runner_.Global("r"));
    }

    testsupport::World world_;
    mapviewtest::ScriptRunner runner_{NoMotionFrameEnd};
    RobotDefinition* definition_ = nullptr;
    uint16_t savedNumber_ = 0;
};

TEST(MotionTable, RowsAndListsAreTheGameOnes) {
    struct Row {
        int32_t motion, group, kind, feature1, feature2, skill, will, cutIn, level, flagOn, firstKey, keyCount;
    };
    // A selection of rows, not the whole table. Motion and group numbers drift apart after motion
    // 4: motions 4 and 5 share group 4, so motion 7 has group 6 and motion 15 has group 14.
    constexpr Row kRows[] = {
        {0, 0, 1, 37, -1, 91, 130, 90, -1, -1, 1, 4},    {1, 1, 1, 37, -1, 91, 130, 91, -1, -1, 45, 5},
        {3, 3, 2, 41, -1, 0, 0, -1, 2, -1, 5, 1},        {4, 4, 2, 39, -1, 0, 130, 93, 5, -1, 4, 1},
        {5, 4, 2, 40, -1, 0, 130, 94, -1, -1, 22, 5},    {7, 6, 1, 42, 43, 0, 130, 96, -1, -1, 7, 1},
        {8, 7, 0, 44, 45, 0, 100, -1, -1, -1, -1, 0},    {10, 9, 0, -1, -1, 16, 130, 98, -1, 15, -1, 0},
        {13, 12, 0, -1, -1, 17, 140, 102, -1, -1, -1, 0}, {15, 14, 2, 51, -1, 0, 170, 104, -1, -1, 49, 1},
    };
    for (const Row& row : kRows) {
        const MotionRecord* record = GetMotionRecord(row.motion);
        ASSERT_NE(record, nullptr) << row.motion;
        EXPECT_EQ(record->stateIndex, row.motion);
        EXPECT_EQ(record->group, row.group) << row.motion;
        EXPECT_EQ(record->kind, row.kind) << row.motion;
        EXPECT_EQ(record->feature1, row.feature1) << row.motion;
        EXPECT_EQ(record->feature2, row.feature2) << row.motion;
        EXPECT_EQ(record->skill, row.skill) << row.motion;
        EXPECT_EQ(record->will, row.will) << row.motion;
        EXPECT_EQ(record->cutIn, row.cutIn) << row.motion;
        EXPECT_EQ(record->level, row.level) << row.motion;
        EXPECT_EQ(record->flagOn, row.flagOn) << row.motion;
        // Rows without robot keys, such as motion 8, carry form base -1; rows with keys start at
        // form 0.
        EXPECT_EQ(record->formBase, row.keyCount == 0 ? -1 : 0) << row.motion;
        const std::span<const int16_t> keys = MotionKindKeys(*record);
        ASSERT_EQ(static_cast<int32_t>(keys.size()), row.keyCount) << row.motion;
        // front() on an empty span is undefined, so the first key is compared only for rows that
        // have keys; the -1 in the key-less rows is never read.
        if (row.keyCount > 0) {
            EXPECT_EQ(keys.front(), row.firstKey) << row.motion;
        }
    }
    EXPECT_EQ(GetMotionRecord(9)->pilot1, 78);
    EXPECT_EQ(GetMotionRecord(12)->pilot1, 81);
    EXPECT_NE(GetMotionRecord(15)->condition, nullptr);
    // Index 16 and index -1 lie just outside the table on either side, and both must give null
    // rather than a neighbouring row.
    EXPECT_EQ(GetMotionRecord(16), nullptr);
    EXPECT_EQ(GetMotionRecord(-1), nullptr);

    EXPECT_EQ(std::vector<int32_t>(GetMotionGroupList(4).begin(), GetMotionGroupList(4).end()),
              (std::vector<int32_t>{4, 5}));
    // The script's group lists are a separate numbering from the record's group field: list 6
    // holds motions 7 and 8 although motion 8's record says group 7, and list 13 starts with
    // motion 15, whose record says 14.
    EXPECT_EQ(std::vector<int32_t>(GetMotionGroupList(6).begin(), GetMotionGroupList(6).end()),
              (std::vector<int32_t>{7, 8}));
    EXPECT_EQ(GetMotionGroupList(13).front(), 15);
    EXPECT_TRUE(GetMotionGroupList(14).empty());
    EXPECT_TRUE(GetMotionGroupList(-1).empty());
    std::vector<int32_t> menus;
    // Only the first motion of each menu entry is collected, which requires that no entry below
    // the count is empty. Entry 3 leads to motion 3 and entry 0 to motion 4, which the later menu
    // tests rely on.
    for (int32_t entry = 0; entry < kMotionMenuListCount; ++entry) menus.push_back(GetMotionMenuList(entry).front());
    EXPECT_EQ(menus, (std::vector<int32_t>{4, 5, 6, 3, 14, 15}));
    EXPECT_TRUE(GetMotionMenuList(6).empty());
}

TEST_F(SpecialMotionsTest, WillDecidesAvailabilityAndActivatingOneMotionOfAGroupEnablesTheOther) {
    // Number 4 and feature 39 match motion 4's row, so Will, one short of the required 130, is the
    // only condition left unmet.
    Coordinator* unit = MotionUnit(4, 39, 129);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(FindMotionUnit(4, 0, false), unit);
    EXPECT_EQ(FindMotionUnit(4, 1, false), nullptr) << "the unit's robot is the first form";
    EXPECT_EQ(FindMotionUnit(3, 0, false), nullptr) << "robot number 4 is not in motion 3's list";
    EXPECT_FALSE(IsMotionAvailable(4)) << "Will 129 is under 130";
    unit->pilot->data->will = 130;
    EXPECT_TRUE(IsMotionAvailable(4));
    EXPECT_TRUE(IsAnyMotionAvailable());
    EXPECT_FALSE(IsAnyAutoMotionAvailable()) << "motion 4 is a menu motion";
    // The result has three values: 1 when the unit's robot is among the motion's keys, -1 when the
    // motion has keys but not this one, and 0 for motion 8, which has no keys at all.
    EXPECT_EQ(IsUnitInMotionList(unit, 4), 1);
    EXPECT_EQ(IsUnitInMotionList(unit, 5), -1);
    EXPECT_EQ(IsUnitInMotionList(unit, 8), 0);

    EXPECT_TRUE(ActivateMotion(4, 0));
    EXPECT_EQ(GetMotionState(5)->enabled, 1) << "motion 5 shares group 4";
    EXPECT_EQ(GetMotionState(5)->active, 0);
    // The unit and its Will still qualify, but an active motion is not offered again. Motion 5 is
    // enabled by now, yet robot number 4 is not among its keys.
    EXPECT_FALSE(IsMotionAvailable(4));
    EXPECT_FALSE(IsMotionAvailable(5));
    EXPECT_EQ(GetMotionState(4)->level, 5);
    EXPECT_EQ(Check(4), 1);
}

TEST_F(SpecialMotionsTest, MenuMotionThreeLastsTwoTurnsUnlessItHasNoLimit) {
    // Motion 3's row asks for Will 0, so 100 is enough; what holds it back at first is the missing
    // unlock.
    ASSERT_NE(MotionUnit(5, 41, 100), nullptr);
    EXPECT_FALSE(IsMotionGroupAvailable(GetMotionMenuList(3))) << "not unlocked by an earlier trigger";
    // The false result does not mean that nothing happened: the call sets enabled, and that is
    // what makes the menu entry available afterwards.
    EXPECT_FALSE(TriggerMotion(3)) << "a menu motion is only unlocked";
    EXPECT_EQ(GetMotionState(3)->enabled, 1);
    EXPECT_TRUE(IsMotionGroupAvailable(GetMotionMenuList(3)));
    EXPECT_FALSE(TriggerMotionGroup(GetMotionMenuList(0))) << "menu entry 0 lists motion 4, whose unit is absent";

    EXPECT_TRUE(TriggerMotionGroup(GetMotionMenuList(3)));
    EXPECT_FALSE(IsMotionGroupAvailable(GetMotionMenuList(3))) << "it is active now";
    EXPECT_EQ(Check(3), 1);
    // The level starts at the row's 2. The first tick leaves 1 and the motion still counts, the
    // second leaves 0 and the check fails, and the third must stay at 0 instead of going negative.
    TickMotionLevels();
    EXPECT_EQ(Check(3), 1) << "one turn left";
    TickMotionLevels();
    EXPECT_EQ(Check(3), 0);
    EXPECT_EQ(GetMotionState(3)->active, 1) << "still active, no longer in effect";
    TickMotionLevels();
    EXPECT_EQ(GetMotionState(3)->level, 0);

    // Clears the spent activation so that motion 3 can start again at its full level, this time
    // with the limit lifted.
    ResetEventStageRecord();
    runner_.Run("SC_MOTION_FORBID_LIMITER_SET(3, 1)");
    EXPECT_TRUE(ActivateMotion(3, 0));
    // Four ticks are twice the motion's normal length, so a level still at 2 shows that the
    // countdown is held, not merely slower.
    for (int turn = 0; turn < 4; ++turn) TickMotionLevels();
    EXPECT_EQ(GetMotionState(3)->level, 2);
    EXPECT_EQ(Check(3), 1);
}

TEST_F(SpecialMotionsTest, TheSecondLevelCountsMotionFoursTurnsAndTheFirstLevelMotionThrees) {
    ASSERT_NE(MotionUnit(4, 39, 130), nullptr);
    EXPECT_EQ(GetSecondMotionLevel(), 0) << "not triggered yet";
    EXPECT_TRUE(ActivateMotion(4, 0));
    EXPECT_EQ(GetSecondMotionLevel(), 5);
    EXPECT_EQ(GetFirstReadyMotionLevel(kMotionLevelConditionMenuList), 0) << "motion 3 is not ready";
    TickMotionLevels();
    EXPECT_EQ(GetSecondMotionLevel(), 4);
    // Set directly on the state while the motion is active with turns left, so the 0 that follows
    // comes from the flag and not from the countdown.
    GetMotionState(4)->forbidden = 1;
    EXPECT_EQ(GetSecondMotionLevel(), 0) << "a forbidden motion has no level";
}

TEST_F(SpecialMotionsTest, FlagSetForbidsEveryMotionOfTheGroupAndUnknownGroupsDoNothing) {
    ASSERT_NE(MotionUnit(7, 42, 130), nullptr);
    EXPECT_TRUE(IsMotionAvailable(7));
    // Groups 99 and -1 have no list. They run together with the valid group so that the loop below
    // can show that neither touched another motion's state.
    runner_.Run("SC_MOTION_FLAG_SET(6, 1)\nSC_MOTION_FLAG_SET(99, 1)\nSC_MOTION_FORBID_LIMITER_SET(-1, 1)");
    EXPECT_EQ(GetMotionState(7)->forbidden, 1);
    // Motion 8 is reached through script group 6's list, although its own record names group 7.
    EXPECT_EQ(GetMotionState(8)->forbidden, 1);
    EXPECT_FALSE(IsMotionAvailable(7));
    for (int32_t motion = 0; motion < kMotionCount; ++motion) {
        if (motion != 7 && motion != 8) {
            EXPECT_EQ(GetMotionState(motion)->forbidden, 0) << motion;
        }
        // Checked for motions 7 and 8 too, since the only limiter command in the script named
        // group -1.
        EXPECT_EQ(GetMotionState(motion)->noLimit, 0) << motion;
    }
    EXPECT_EQ(Check(99), 0);
    runner_.Run("SC_MOTION_FLAG_SET(6, 2)");
    EXPECT_EQ(GetMotionState(7)->forbidden, 0) << "any value but 1 clears";
    EXPECT_TRUE(IsMotionAvailable(7));
}

TEST_F(SpecialMotionsTest, AutomaticMotionsTriggerForListedUnitsOnly) {
    Coordinator* unit = MotionUnit(7, 42, 130);
    ASSERT_NE(unit, nullptr);
    EXPECT_TRUE(IsAnyAutoMotionAvailable());
    // The unit meets every condition here, so an empty list is the only reason why motion 7 stays
    // off.
    TriggerMotionsForUnits(EntryUnitList{});
    EXPECT_EQ(GetMotionState(7)->enabled, 0) << "the unit is not in the list";
    EntryUnitList units;
    units.Add(unit);
    TriggerMotionsForUnits(units);
    EXPECT_EQ(GetMotionState(7)->active, 1);
    // Enabling the partner motions follows the record's group, while the script commands follow
    // the script group's list. Motions 4 and 5 agree in both; motions 7 and 8 do not.
    EXPECT_EQ(GetMotionState(8)->enabled, 0) << "script group 6 lists motion 8, but its record's group is 7";
    // One active motion of the list is enough for the check, as motion 8 is not even enabled.
    EXPECT_EQ(Check(6), 1);
    runner_.Run("SC_MOTION_REVERSE(6)");
    EXPECT_EQ(Check(6), 0);
    EXPECT_EQ(GetMotionState(7)->enabled, 0) << "reversal ends the motion";
    EXPECT_TRUE(IsMotionAvailable(7));
}

TEST_F(SpecialMotionsTest, ExecWhileSkippingActivatesWithoutWaiting) {
    // Will 0 is far below the 130 of motion 7's row, so an activation here can only come from the
    // command itself.
    ASSERT_NE(MotionUnit(7, 42, 0), nullptr);
    StartEventSkip();
    ASSERT_TRUE(IsEventSkipping());
    EXPECT_EQ(runner_.Run("SC_MOTION_EXEC(6)"), 0);
    EXPECT_EQ(GetMotionState(7)->active, 1) << "the exec needs no Will";
    // Motion 7 is still active from the first exec; without this reset the next check could not
    // tell whether activate 0 was respected.
    ResetEventStageRecord();
    EXPECT_EQ(runner_.Run("SC_MOTION_EXEC(6, 0)"), 0);
    EXPECT_EQ(GetMotionState(7)->active, 0) << "activate 0";
    // With the skip ended, the next command's zero wait has to come from its show argument.
    ClearEventSkip();
    EXPECT_EQ(runner_.Run("SC_MOTION_EXEC(6, 1, 0)"), 0) << "show 0";
    EXPECT_EQ(GetMotionState(7)->active, 1);
}

TEST_F(SpecialMotionsTest, TheCommandAfterCheckTurnsTheMapSequenceToTheMotionsWhenOneIsAvailable) {
    SetMapSequenceState(kMapSeqPlayerControl, kMapSeqPlayerControlEntry);
    runner_.Run("SC_PROCESS_COM_AFTER_CHK()");
    EXPECT_EQ(GetMapSequenceState(), kMapSeqPlayerControl) << "no motion available";
    ASSERT_NE(MotionUnit(7, 42, 130), nullptr);
    runner_.Run("SC_PROCESS_COM_AFTER_CHK()");
    EXPECT_EQ(GetMapSequenceState(), kMapSeqMotionScan);
    EXPECT_EQ(GetMapSequenceContext().continueTo, kMapSeqPlayerControl) << "it comes back where it was";
    // The map sequence state is global and TearDown does not restore it, so it is set to the stage
    // start here.
    SetMapSequenceState(kMapSeqStageStart, kMapSeqStageStart);
}

TEST_F(SpecialMotionsTest, APresentationStartRegistersAvailableMotionsAndNotesEnabledOnesWithoutTheirUnit) {
    GetMotionState(4)->enabled = 1;  // motion 4's unit (robot number 4) is not in play
    // The start reports false because no motion was registered, yet an execution exists
    // afterwards, since the missing unit was noted.
    EXPECT_FALSE(StartMotionExecution(kMotionExecutionAfterCommand));
    EXPECT_FALSE(WasMotionRegistered());
    EXPECT_TRUE(HasMotionExecution());
    EXPECT_EQ(GetMotionState(4)->unitMissing, 1);
    EXPECT_EQ(GetMotionState(7)->unitMissing, 0) << "not enabled: nothing noted";

    Coordinator* unit = MotionUnit(7, 42, 130);
    ASSERT_NE(unit, nullptr);
    // Motion 7's unit is now in play, so this start registers it. Registering alone does not
    // activate the motion, which is why the view below has a cut-in but is not activated.
    EXPECT_TRUE(StartMotionExecution(kMotionExecutionPhaseStart));
    EXPECT_TRUE(WasMotionRegistered());
    const MotionUnitView view = GetMotionUnitView(unit);
    EXPECT_EQ(view.unit, unit);
    EXPECT_EQ(view.motion, 7);
    EXPECT_TRUE(view.hasCutIn);
    EXPECT_FALSE(view.activated);
    ClearMotionExecution();
    EXPECT_FALSE(HasMotionExecution());
    EXPECT_FALSE(WasMotionRegistered());
    EXPECT_FALSE(PollMotionExecution());
}

TEST_F(SpecialMotionsTest, MotionFifteenNeedsTheSpecialPilotValue) {
    Coordinator* unit = MotionUnit(49, 51, 170);
    ASSERT_NE(unit, nullptr);
    // Confirms that robot number, feature and form already match, so the refusal below comes from
    // the row's extra condition.
    ASSERT_NE(FindMotionUnit(15, 0, false), nullptr);
    EXPECT_FALSE(IsMotionAvailable(15)) << "an ordinary pilot's special value is -1";

    // The special value is the protagonist value of the first protagonist (definition 370).
    PilotDefinition* pilot = unit->pilot->definition;
    const int32_t savedNumber = pilot->definitionNumber;
    pilot->definitionNumber = 370;
    // Read only after the definition number has become 370, because the lookup goes through the
    // pilot and would otherwise not give the protagonist's value.
    const int32_t savedValue = GetPilotProtagonistValue(unit->pilot);
    // The limit is inclusive at 90: 89 fails and 90 passes. The 400 shows that a value far above
    // it is accepted as well.
    for (const auto& [value, available] : {std::pair{89, false}, std::pair{90, true}, std::pair{400, true}}) {
        SetProtagonistValue(0, value);
        EXPECT_EQ(IsMotionAvailable(15), available) << value;
    }
    SetProtagonistValue(0, savedValue);
    pilot->definitionNumber = savedNumber;
}

// The paired forms of one kind (the pair's first and second robot, given motion 7's key as forms 0 and 1), each on a
// player unit with its own pilot: the sync that ends a reset hands the pilot data of the first unit whose form is the
// linked one to the other. The first form is linked while the shape-change holder holds it; the second form has no
// shape change of its own and always counts as linked.
TEST_F(SpecialMotionsTest, TheSyncHandsTheLinkedFormsPilotDataToTheOtherFormOfItsKind) {
    constexpr int32_t kFirstForm = 0x08A0030F, kSecondForm = 0x28E00010;
    constexpr uint16_t kKey = 7;
    struct Kept {
        RobotDefinition* definition;
        uint16_t number;
        uint8_t form;
    };
    std::vector<Kept> kept;
    for (const auto& [id, form] : {std::pair{kFirstForm, 0}, std::pair{kSecondForm, 1}}) {
        RobotDefinition* definition = FindRobotMasterRecord(id);
        ASSERT_NE(definition, nullptr);
        kept.push_back({definition, definition->robotNumber, definition->motionForm});
        // The shared robot number makes the two definitions one kind, and the form number tells
        // them apart. The old values were stored just before, as both records are shared master
        // data.
        definition->robotNumber = kKey;
        definition->motionForm = static_cast<uint8_t>(form);
    }
    enum class Source { kFirst, kSecond, kNone };
    // In the first case both forms count as linked, and the first one wins because its unit comes
    // earlier in the list. In the last case the second form is linked but has no partner on a
    // player unit to receive its data.
    const struct {
        const char* what;
        bool firstOnPlayerUnit;
        bool holderHoldsFirst;
        Source source;
    } cases[] = {
        {"the held first form's data goes to the second", true, true, Source::kFirst},
        {"the first form not held: the second form's data goes to it", true, false, Source::kSecond},
        {"the first form on no player unit: nothing moves", false, true, Source::kNone},
    };
    // Each case through the whole sync and through the second form's unit (a change of its pilot).
    for (const bool perUnit : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (perUnit ? ", synchronised from the unit" : ""));
            // Units of the previous round would still be candidates for the sync, so each round
            // starts with an empty list.
            GetMainUnitList().Clear();
            Coordinator* first = world_.MakeUnit(kFirstForm, contentkit::kDemoFirstPilotId);
            Coordinator* second = world_.MakeUnit(kSecondForm, contentkit::kDemoFixedPilotId);
            ASSERT_NE(first, nullptr);
            ASSERT_NE(second, nullptr);
            if (c.firstOnPlayerUnit) GetMainUnitList().Append(first);
            GetMainUnitList().Append(second);
            // Drops a registration left by the previous case; otherwise the case with the first
            // form not held would still find it held.
            vela::mt::ShapeChangeStateHolder::DestroyInstance();
            if (c.holderHoldsFirst) {
                ASSERT_EQ(vela::mt::ShapeChangeStateHolder::Instance()->Register(first), 3);
            }
            PilotData* firstPilot = vela::mt::PilotRecordOf(first);
            PilotData* secondPilot = vela::mt::PilotRecordOf(second);
            // The two pilots get different values in both fields, so the direction of a copy, or
            // its absence, shows in each.
            firstPilot->experience = 12000;
            firstPilot->will = 140;
            secondPilot->experience = 500;
            secondPilot->will = 110;

            if (perUnit) {
                // A unit of another kind changes nothing of this kind.
                Coordinator* other = world_.MakeUnit(contentkit::kDemoCarrierRobotId, contentkit::kDemoFixedPilotId);
                ASSERT_NE(other, nullptr);
                SyncUnitPilotData(other);
                EXPECT_EQ(secondPilot->experience, 500);
                EXPECT_EQ(firstPilot->experience, 12000);
                // The sync starts from the second form's unit, but the source is still chosen by
                // the link: in the first case this unit receives the data rather than giving it.
                SyncUnitPilotData(second);
            } else {
                SyncMotionPilotData();
            }
            // With no source both flags are false, and each pilot is expected to keep its own
            // values: 12000 and 140 for the first, 500 and 110 for the second.
            const bool fromFirst = c.source == Source::kFirst, fromSecond = c.source == Source::kSecond;
            EXPECT_EQ(firstPilot->experience, fromSecond ? 500 : 12000);
            EXPECT_EQ(firstPilot->will, fromSecond ? 110 : 140);
            EXPECT_EQ(secondPilot->experience, fromFirst ? 12000 : 500);
            EXPECT_EQ(secondPilot->will, fromFirst ? 140 : 110);
        }
    }
    // The holder and the unit list are global and still refer to the last round's units, so both
    // are emptied before the definitions get their old numbers and forms back.
    vela::mt::ShapeChangeStateHolder::DestroyInstance();
    GetMainUnitList().Clear();
    for (const Kept& k : kept) {
        k.definition->robotNumber = k.number;
        k.definition->motionForm = k.form;
    }
}
}  // namespace
