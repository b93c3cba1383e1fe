// The UNIT commands run from a script over squads of the demo world: removals, flags, squad moves, parameters, the
// spirit and repair effects shown as map plates, the pilot and robot queries, growth copies; and the unit
// utilities that other layers read.
#include <gtest/gtest.h>

#include <span>

#include <string>
#include <vector>

#include "base/memory.h"
#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/director/group_records.h"
#include "data/master/master_lookups.h"
#include "data/records/master_rows.h"
#include "data/records/group_record.h"
#include "data/records/pilot_data.h"
#include "data/records/robot_data.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_membership.h"
#include "data/squads/tag_registry.h"
#include "data/onmap/map_grid.h"
#include "map/plates/map_plates.h"
#include "data/forms/shape_change.h"
#include "rules/robots/robot_values.h"
#include "rules/roster/unit_lists.h"
#include "rules/script_rules/name_lookups.h"
#include "rules/spirits/spirit_kinds.h"
#include "rules/squads/squad_tension.h"
#include "rules/status/ailments.h"
#include "data/lua/event_skip.h"
#include "script/map_action_job.h"
#include "script/mapview/script_runner.h"
#include "script/unit_effects.h"
#include "script/unit_parameters.h"
#include "data/providers/tag_map_ops.h"
#include "rules/providers/unit_utilities.h"
#include "support/world_fixture.h"

namespace {

using rask::mt::TagDun;
using vela::mt::Coordinator;

// The plates' effect slots: every start answers slot 3, which is free at once.
std::vector<int> g_unitPlateEffects;
// Keeps the ids in the order they start, so a test can compare the whole list, such as {48} for
// spirit 5, or see that no plate was started.
int UnitPlateStart(int id, int, float, float) {
    g_unitPlateEffects.push_back(id);
    return 3;
}
void UnitPlateSetPosition(int, float, float) {}
void UnitPlateRelease(int) {}
void UnitPlateFrameStep(int, int) {}
bool UnitPlateInUse(int) { return false; }
bool UnitPlateLoaderIdle() { return false; }
// The entries are matched by position and must follow the member order of PlateEffectLayer. The
// last two have the same type and share one function.
constexpr PlateEffectLayer kUnitPlateLayer{UnitPlateStart,     UnitPlateSetPosition, UnitPlateRelease,
                                           UnitPlateFrameStep, UnitPlateInUse,       UnitPlateLoaderIdle,
                                           UnitPlateLoaderIdle};

// The current unit effect's first entry as the first waiting frame saw it.
struct SeenEffect {
    // -1 means no effect has been seen yet; an effect without records would give 0.
    int32_t entries = -1;
    OneTagAnimation first;
};
SeenEffect g_seenEffect;

// The squad animations the frame end played (the map's part, each in one frame): the squad, the job's unit and
// camera index at the time, the animation.
struct PlayedAnimation {
    TagDun* tag = nullptr;
    Coordinator* unit = nullptr;
    int32_t speedIndex = 0;
    int32_t animation = 0;
};
std::vector<PlayedAnimation> g_played;
void PlaySquadAnimations() {
    // A pendingAction other than 0 is an animation the squad asks for. It is noted and set back to
    // 0, which marks it as played; left in place, it would be noted again on the next frame.
    for (TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
        if (tag->State().pendingAction == 0) continue;
        // Read at the moment of playing because there is one job for all removals: in a script
        // with two of them, the second puts its own unit and speed index into it.
        const MapActionJob& job = GetMapActionJob();
        g_played.push_back({tag, job.unit, job.cameraToTag.speedIndex, tag->State().pendingAction});
        tag->State().pendingAction = 0;
    }
}

// Runs as the runner's frame callback. It plays the squads' animations first, so they are handled
// on frames without an effect too, and then copies the effect's first record. The copy is needed
// because the effect is gone once the command has ended. Only the first effect is kept until a
// test resets g_seenEffect.
void NoteUnitEffect() {
    PlaySquadAnimations();
    const TagMapAnimation* effect = GetCurrentUnitEffect();
    if (g_seenEffect.entries != -1 || effect == nullptr) return;
    g_seenEffect.entries = effect->records.size();
    if (effect->records.size() > 0) g_seenEffect.first = effect->records[0];
}

class UnitCommandsTest : public testing::Test {
protected:
    void SetUp() override {
        ClearEventSkip();
        SetPlateEffectLayer(&kUnitPlateLayer);
        // The grid has to cover the cells the squads use, up to (12, 12) in the layer test.
        ResetMapCellGrid(20, 20);
        // These three are globals and outlive the fixture, so what an earlier test recorded must
        // be dropped here.
        g_unitPlateEffects.clear();
        g_seenEffect = SeenEffect{};
        g_played.clear();
        ASSERT_TRUE(runner_.Open());
    }
    // gtest calls this after a failed assertion as well, so an effect, job or skip left by a
    // broken test does not reach the next one. The effect is released while the plate layer is
    // still set.
    void TearDown() override {
        ReleaseUnitEffect();
        GetMapActionJob().Reset();
        SetPlateEffectLayer(nullptr);
        ClearEventSkip();
        ResetMapCellGrid(0, 0);
    }

    // A roster squad of that number in play at (number, 1) whose unit, listed and fully restored, has the pilot.
    TagDun* Squad(int32_t pilotId, int32_t number, uint8_t side = 0) {
        Coordinator* unit = world_.MakeUnit(contentkit::kDemoFirstRobotId, pilotId);
        // Gives null when the unit cannot be made or activated, which is why the tests check the
        // squad before using it.
        if (unit == nullptr || !ActivateUnitGroup(unit, ActivationRequest{number, 1, 0})) return nullptr;
        GetMainUnitList().Append(unit);
        FullRestore(unit);
        TagDun* tag = world_.PutInSquad(unit, 1, number);
        tag->State().side = side;
        // The number is also the column, so squads 1, 2 and 3 stand on separate cells of row 1.
        tag->State().x = static_cast<int16_t>(number);
        tag->State().y = 1;
        return tag;
    }
    // The script's key for the pilot: kind 0 and the id.
    static std::string Key(int32_t pilotId) { return "0, " + std::to_string(pilotId); }
    // A global the script set as text; "<nil>" for nil, "<other>" for anything else.
    std::string Text(const char* name) {
        // The string is copied before the pop, because Lua may free it once it is off the stack.
        // The type is compared directly because lua_isstring would accept a number too, and a
        // number should come back as "<other>".
        lua_State* state = runner_.host.MainState();
        lua_getglobal(state, name);
        std::string text = lua_isnil(state, -1) ? "<nil>" : lua_type(state, -1) == LUA_TSTRING ? lua_tostring(state, -1)
                                                                                              : "<other>";
        lua_pop(state, 1);
        return text;
    }

    // Declared before the runner, so it is built first and destroyed last, after the scripts that
    // act on it.
    testsupport::World world_;
    mapviewtest::ScriptRunner runner_{NoteUnitEffect};
};

constexpr int32_t kPilotA = contentkit::kDemoFirstPilotId;
constexpr int32_t kPilotB = contentkit::kDemoPairPilotId;
constexpr int32_t kPilotC = contentkit::kDemoSecondPairPilotId;
// No test makes a unit with this id, so a key built from it finds nothing.
constexpr int32_t kNoPilot = 12345;

TEST(UnitEffectTables, SpiritRowsGiveTheirAnimationsAndOutOfTableNumbersGiveNone) {
    struct Row {
        int32_t spirit, animation;
    };
    // The animation cannot be worked out from the spirit number. Rows 1, 5 and 21 lie 43 above it,
    // but 22 gives 66 and 23 gives 68, while 65 and 67 belong to 33 and 34. Row 0 has no
    // animation, and -1 and 36 lie outside the table and answer the same -1.
    for (const Row& row : {Row{0, -1}, Row{1, 44}, Row{5, 48}, Row{21, 64}, Row{22, 66}, Row{23, 68}, Row{24, 69},
                           Row{32, 77}, Row{33, 65}, Row{34, 67}, Row{35, 78}, Row{36, -1}, Row{-1, -1}}) {
        EXPECT_EQ(GetSpiritAnimationRow(row.spirit).animationId, row.animation) << "spirit " << row.spirit;
    }
    EXPECT_EQ(GetSpiritAnimationRow(17).nameIndex, 17);
    EXPECT_EQ(GetSpiritAnimationRow(17).target, 1);
    EXPECT_EQ(GetSpiritAnimationRow(17).gauge, 0);
    EXPECT_EQ(GetSpiritAnimationRow(0).target, 0);
    // Only op 4, the fill, has an animation of its own; adding and setting share 55.
    EXPECT_EQ(RepairAnimationId(4), 56);
    EXPECT_EQ(RepairAnimationId(0), 55);
    EXPECT_EQ(RepairAnimationId(3), 55);
}

TEST(UnitParameterOps, EachOperationGivesItsDeltaOrFails) {
    struct Case {
        int32_t op, value, current, maximum, delta;
        bool ok;
    };
    // -1 stands for a value that cannot be had: ops 1 and 3 fail without the current value, op 2
    // without the maximum, op 4 without either. Op 5 is unknown and fails. Fractions are cut
    // toward zero, so -50 percent of 7 is -3. In the last row 2000000 * 5000 is 10000000000, too
    // big for 32 bits, though the result after dividing by 100 fits; the product has to be formed
    // in a wider type.
    const Case cases[] = {
        {0, -15, 40, 100, -15, true},   {1, 50, 120, 200, 60, true},  {1, -50, 7, 100, -3, true},
        {1, 50, -1, 100, 0, false},     {2, 25, 0, 200, 50, true},    {2, 25, 10, -1, 0, false},
        {3, 0, 70, 100, -70, true},     {3, 5, -1, 100, 0, false},    {4, 0, 30, 100, 70, true},
        {4, 0, -1, 100, 0, false},      {4, 0, 30, -1, 0, false},     {5, 10, 30, 100, 0, false},
        {2, 2000000, 0, 5000, 100000000, true},
    };
    for (const Case& c : cases) {
        const ParameterDelta result = ComputeParameterDelta(c.op, c.value, c.current, c.maximum);
        EXPECT_EQ(result.delta, c.delta) << "op " << c.op << " value " << c.value;
        EXPECT_EQ(result.ok, c.ok) << "op " << c.op << " value " << c.value;
    }
}

TEST_F(UnitCommandsTest, SpiritEffectPlaysTheSpiritsBeforeTheFirstZero) {
    TagDun* squad = Squad(kPilotA, 1);
    ASSERT_NE(squad, nullptr);
    const int before = CountRegisteredAllocations();
    // The 0 ends the list, so spirit 7 behind it is not shown and the effect has a single entry.
    const int frames = runner_.Run("SC_UNIT_SP_EFFECT_B(" + Key(kPilotA) + ", 5, 0, 7)");
    EXPECT_GT(frames, 0);
    EXPECT_EQ(g_seenEffect.entries, 1);
    // 48 is the animation in the table row of spirit 5, and the same id reaches the plate layer
    // below.
    EXPECT_EQ(g_seenEffect.first.effectId, 48);
    EXPECT_STREQ(g_seenEffect.first.name, GetSpiritName(5));
    EXPECT_EQ(g_seenEffect.first.targetUnit, squad->Unit());
    EXPECT_EQ(g_seenEffect.first.gauge, 0);
    EXPECT_EQ(g_unitPlateEffects, std::vector<int>{48});
    EXPECT_EQ(GetCurrentUnitEffect(), nullptr);
    // The count is back where it was before the command, so the effect's memory was given back
    // when it ended.
    EXPECT_EQ(CountRegisteredAllocations(), before);
}

TEST_F(UnitCommandsTest, SpiritEffectDoesNothingUnderTheSkipOrForAKeyThatFindsNoUnit) {
    ASSERT_NE(Squad(kPilotA, 1), nullptr);
    EXPECT_EQ(runner_.Run("SC_UNIT_SP_EFFECT_B(" + Key(kNoPilot) + ", 5)"), 0);
    // Started only after the first run, so that run shows the failed key on its own and not the
    // skip.
    StartEventSkip();
    EXPECT_EQ(runner_.Run("SC_UNIT_SP_EFFECT_B(" + Key(kPilotA) + ", 5)"), 0);
    EXPECT_EQ(g_seenEffect.entries, -1);
    EXPECT_TRUE(g_unitPlateEffects.empty());
}

TEST_F(UnitCommandsTest, RepairShowsItsAnimationAndGaugeThenChangesHpAtTheEnd) {
    TagDun* squad = Squad(kPilotA, 1);
    ASSERT_NE(squad, nullptr);
    Coordinator* unit = squad->Unit();
    const int32_t maximum = GetMaxHp(unit);
    // Taking 100 off must leave the unit some HP, and the gauge needs a gap to fill.
    ASSERT_GT(maximum, 100);
    SubtractHp(unit, 100);

    EXPECT_GT(runner_.Run("SC_UNIT_REPAIR_EFFECT_B(" + Key(kPilotA) + ", 4, 0, 9)"), 0);
    EXPECT_EQ(g_seenEffect.first.effectId, 56);
    EXPECT_EQ(g_seenEffect.first.gauge, 1);
    // The effect already carries both ends of the gauge, while the unit's own HP is changed only
    // when the animation is over.
    EXPECT_EQ(g_seenEffect.first.hpBefore, maximum - 100);
    EXPECT_EQ(g_seenEffect.first.hpAfter, maximum);
    EXPECT_EQ(g_seenEffect.first.hpMax, maximum);
    EXPECT_EQ(g_seenEffect.first.enAfter, g_seenEffect.first.enBefore);
    EXPECT_EQ(GetHp(unit), maximum);

    // Any other operation shows animation 55; the gauge target is the changed HP.
    SubtractHp(unit, 100);
    // Without this the frame callback would keep the first repair and ignore the second.
    g_seenEffect = SeenEffect{};
    runner_.Run("SC_UNIT_REPAIR_EFFECT_B(" + Key(kPilotA) + ", 0, 30)");
    EXPECT_EQ(g_seenEffect.first.effectId, 55);
    // Op 0 adds: maximum - 100 + 30 = maximum - 70.
    EXPECT_EQ(g_seenEffect.first.hpAfter, maximum - 70);
    EXPECT_EQ(GetHp(unit), maximum - 70);
}

TEST_F(UnitCommandsTest, RepairUnderTheSkipFillsHpWithoutAnimation) {
    TagDun* squad = Squad(kPilotA, 1);
    ASSERT_NE(squad, nullptr);
    SubtractHp(squad->Unit(), 100);
    StartEventSkip();
    // No frame passes, yet the HP must still be filled, so that a skipped event ends with the same
    // unit values as a watched one.
    EXPECT_EQ(runner_.Run("SC_UNIT_REPAIR_EFFECT_B(" + Key(kPilotA) + ", 4, 0)"), 0);
    EXPECT_EQ(GetHp(squad->Unit()), GetMaxHp(squad->Unit()));
    EXPECT_TRUE(g_unitPlateEffects.empty());
}

TEST_F(UnitCommandsTest, SoftResetReleasesAUnitEffectItInterrupts) {
    TagDun* squad = Squad(kPilotA, 1);
    ASSERT_NE(squad, nullptr);
    const int before = CountRegisteredAllocations();
    const int32_t spirits[] = {3, 4};
    // Started directly and not from a script, so no frame runs and the effect is still in progress
    // when it is released. Both spirits go into one effect as two records.
    ASSERT_TRUE(ShowUnitCommands(squad->Unit(), spirits));
    ASSERT_NE(GetCurrentUnitEffect(), nullptr);
    EXPECT_EQ(GetCurrentUnitEffect()->records.size(), 2);
    ReleaseMapPlatesOnReset();
    // The plates are dropped first and then the effect they were showing; only after both does the
    // allocation count have to match.
    ReleaseUnitEffect();
    EXPECT_EQ(GetCurrentUnitEffect(), nullptr);
    EXPECT_EQ(CountRegisteredAllocations(), before);
    // A unit in no squad shows nothing.
    Coordinator* loose = world_.MakeUnit(contentkit::kDemoFirstRobotId, kPilotC);
    // Both starts refuse a unit without a squad and must leave no allocation behind.
    EXPECT_FALSE(ShowUnitCommands(loose, spirits));
    EXPECT_FALSE(StartRepairEffect(loose, 4, 0, "caption"));
    EXPECT_EQ(CountRegisteredAllocations(), before);
}

TEST_F(UnitCommandsTest, RemovalsAnimateByKindOrLeaveAtOnce) {
    TagDun* bombed = Squad(kPilotA, 1);
    TagDun* escaping = Squad(kPilotB, 2);
    TagDun* vanishing = Squad(kPilotC, 3);
    ASSERT_TRUE(bombed != nullptr && escaping != nullptr && vanishing != nullptr);
    Coordinator* first = bombed->Unit();
    Coordinator* second = escaping->Unit();
    // After the key come the speed index and the mode. The first call gives speed 1 and mode 1,
    // which plays animation 16; the second leaves both out and gets speed 3 and animation 19. With
    // both in one script, the notes also show that each removal ran with its own unit in the job.
    runner_.Run("SC_UNIT_ESCAPE_B(" + Key(kPilotA) + ", 1, 1)\nSC_UNIT_ESCAPE_B(" + Key(kPilotB) + ")");
    ASSERT_EQ(g_played.size(), 2u);
    EXPECT_EQ(g_played[0].unit, first);
    EXPECT_EQ(g_played[0].animation, 16);
    EXPECT_EQ(g_played[0].speedIndex, 1);
    EXPECT_EQ(g_played[1].unit, second);
    EXPECT_EQ(g_played[1].animation, 19);
    EXPECT_EQ(g_played[1].speedIndex, 3);
    EXPECT_EQ(bombed->Unit(), nullptr) << "the unit left its squad after its animation";
    EXPECT_EQ(escaping->Unit(), nullptr);

    // Mode 2 leaves at once, with no removal program.
    EXPECT_EQ(runner_.Run("SC_UNIT_ESCAPE_B(" + Key(kPilotC) + ", 3, 2)"), 0);
    EXPECT_EQ(vanishing->Unit(), nullptr);
    // Still the two animations from before, so the third squad was emptied without one.
    EXPECT_EQ(g_played.size(), 2u);
}

TEST_F(UnitCommandsTest, BombWithoutAnimationOrUnderTheSkipLeavesAtOnce) {
    TagDun* quiet = Squad(kPilotA, 1);
    TagDun* skipped = Squad(kPilotB, 2);
    TagDun* shown = Squad(kPilotC, 3);
    ASSERT_TRUE(quiet != nullptr && skipped != nullptr && shown != nullptr);
    Coordinator* shownUnit = shown->Unit();
    // The last argument 0 turns the animation off; the call further down leaves it out and plays
    // animation 16.
    EXPECT_EQ(runner_.Run("SC_UNIT_BOMB_B(" + Key(kPilotA) + ", 3, 0)"), 0);
    EXPECT_EQ(quiet->Unit(), nullptr);
    runner_.Run("SC_UNIT_BOMB_B(" + Key(kPilotC) + ")");
    ASSERT_EQ(g_played.size(), 1u);
    EXPECT_EQ(g_played[0].unit, shownUnit);
    EXPECT_EQ(g_played[0].animation, 16);
    // Comes last because the skip would also suppress the animation of the squad that is meant to
    // show one.
    StartEventSkip();
    EXPECT_EQ(runner_.Run("SC_UNIT_BOMB_B(" + Key(kPilotB) + ")"), 0);
    EXPECT_EQ(skipped->Unit(), nullptr);
    EXPECT_EQ(g_played.size(), 1u);
}

TEST_F(UnitCommandsTest, FlagSetDrivesOneBitPerMaskBit) {
    TagDun* squad = Squad(kPilotA, 1);
    ASSERT_NE(squad, nullptr);
    RobotGroupRecord* record = squad->Unit()->GetGroupRecord();
    ASSERT_NE(record, nullptr);
    struct Case {
        int mask, on;
        uint32_t stateBefore, flagsBefore, stateAfter, flagsAfter;
    };
    // Mask bits 0x01, 0x04 and 0x10 drive bits 9, 14 and 22 of the state word, 0x02 and 0x80 drive
    // bits 21 and 18 of the flags word. 0x08 works one way only and clears state bit 0. The last
    // mask, 0x97, is 0x80 + 0x10 + 0x04 + 0x02 + 0x01, so the five settable bits come on in one
    // call.
    const Case cases[] = {
        {0x01, 1, 0, 0, 1u << 9, 0},
        {0x02, 1, 0, 0, 0, 1u << 21},
        {0x04, 1, 0, 0, 1u << 14, 0},
        {0x10, 1, 0, 0, 1u << 22, 0},
        {0x80, 1, 0, 0, 0, 1u << 18},
        {0x01, 0, (1u << 9) | 1u, 0, 1u, 0},       // any value but 1 clears
        {0x02, 2, 0, 1u << 21, 0, 0},
        {0x08, 1, 1u | (1u << 9), 0, 1u << 9, 0},  // only on clears bit 0
        {0x08, 0, 1u, 0, 1u, 0},                   // off changes nothing
        {0x97, 1, 0, 0, (1u << 9) | (1u << 14) | (1u << 22), (1u << 21) | (1u << 18)},
    };
    for (const Case& c : cases) {
        // Both words are written anew for each row, so no row sees the bits of the one before.
        record->stateWord = c.stateBefore;
        record->flagsWord = c.flagsBefore;
        runner_.Run("SC_UNIT_FLAG_SET(" + Key(kPilotA) + ", " + std::to_string(c.mask) + ", " +
                    std::to_string(c.on) + ")");
        EXPECT_EQ(record->stateWord, c.stateAfter) << "mask " << c.mask << " on " << c.on;
        EXPECT_EQ(record->flagsWord, c.flagsAfter) << "mask " << c.mask << " on " << c.on;
    }
    record->stateWord = 0;
    record->flagsWord = 0;
    // This mask bit belongs to the pilot record, so neither word of the group record may move.
    runner_.Run("SC_UNIT_FLAG_SET(" + Key(kPilotA) + ", 0x20)");
    EXPECT_EQ(record->stateWord, 0u);
    EXPECT_EQ(record->flagsWord, 0u);
}

// Mask bits 0x20 and 0x40 reach the event flag bytes of the unit's pilot record and of the robot record of the unit
// that the key finds in the second unit list; the other bits of those bytes stay.
TEST_F(UnitCommandsTest, FlagSetDrivesThePilotAndRobotEventFlags) {
    TagDun* squad = Squad(kPilotA, 1);
    ASSERT_NE(squad, nullptr);
    Coordinator* unit = squad->Unit();
    PilotData* pilot = vela::mt::PilotRecordOf(unit);
    RobotData* robot = vela::mt::RobotRecordOf(unit);
    // Bit 0 is set beforehand to show that the command leaves foreign bits alone: 0x01 with 0x20
    // gives 0x21.
    pilot->eventFlags = 0x01;
    robot->eventFlags = 0x01;
    runner_.Run("SC_UNIT_FLAG_SET(" + Key(kPilotA) + ", 0x60)");
    EXPECT_EQ(pilot->eventFlags, 0x21);
    EXPECT_EQ(robot->eventFlags, 0x01) << "the unit is not in the second unit list";
    GetSecondUnitList().Append(unit);
    runner_.Run("SC_UNIT_FLAG_SET(" + Key(kPilotA) + ", 0x40)");
    // Mask bit 0x40 drives bit 0x80 of the robot's byte, so 0x01 becomes 0x81. Without a last
    // argument the flag is switched on.
    EXPECT_EQ(robot->eventFlags, 0x81);
    runner_.Run("SC_UNIT_FLAG_SET(" + Key(kPilotA) + ", 0x60, 0)");
    // Taken out before the checks, so the list does not go on pointing at this test's unit.
    GetSecondUnitList().Remove(unit);
    EXPECT_EQ(pilot->eventFlags, 0x01);
    EXPECT_EQ(robot->eventFlags, 0x01);
}

TEST_F(UnitCommandsTest, SquadMovesKeepEveryUnitInASquad) {
    TagDun* alone = Squad(kPilotA, 1);
    TagDun* occupied = Squad(kPilotB, 2, 3);
    ASSERT_TRUE(alone != nullptr && occupied != nullptr);
    Coordinator* unit = alone->Unit();
    // Leaving a squad of one unit does nothing.
    runner_.Run("SC_UNIT_LEAVE_FROM_TAG(" + Key(kPilotA) + ", 'Split')");
    EXPECT_EQ(alone->Unit(), unit);
    EXPECT_EQ(rask::mt::FindTagInUse(4, 20), nullptr) << "no squad was made for the leaving unit";
    // A squad that cannot take the unit leaves it in its own squad.
    runner_.Run("SC_UNIT_JOIN_TO_TAG(" + Key(kPilotA) + ", 5, 3, 'Joined', 2)");
    EXPECT_EQ(alone->Unit(), unit);
    EXPECT_STRNE(occupied->GetDisplayName(), "Joined");

    // An empty squad takes the unit and its name.
    TagDun* empty = rask::mt::FindOrCreateTag(1, 9);
    ASSERT_NE(empty, nullptr);
    empty->State().side = 7;
    rask::mt::RegisterTagInPlay(empty);
    // Side 7 was given to the empty squad above, so the key finds that one. The unit's old squad
    // is left empty by the move.
    runner_.Run("SC_UNIT_JOIN_TO_TAG(" + Key(kPilotA) + ", 5, 7, 'Joined', 2)");
    EXPECT_EQ(empty->Unit(), unit);
    EXPECT_STREQ(empty->GetDisplayName(), "Joined");
    EXPECT_EQ(alone->Unit(), nullptr);
}

TEST_F(UnitCommandsTest, JoiningASquadOnACellOfAnotherLayerAnimatesTheChangeOrSetsItAtOnce) {
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        // Pilot, squad numbers and side all differ by mode, so the second pass does not touch the
        // squads of the first.
        const int32_t pilot = mode == 0 ? kPilotA : kPilotB;
        TagDun* from = Squad(pilot, 1 + mode);
        TagDun* target = rask::mt::FindOrCreateTag(1, 10 + mode);
        ASSERT_TRUE(from != nullptr && target != nullptr);
        target->State().side = static_cast<uint8_t>(8 + mode);
        target->State().x = 12;
        target->State().y = 12;
        target->State().layer = 3;  // under the surface, which the open cell does not offer
        rask::mt::RegisterTagInPlay(target);
        // Asks for the layer the cell offers before the unit joins, as the value to compare with
        // later. It has to differ from 3, or there would be no change to animate or set.
        const int32_t cellLayer = rask::mt::CheckUnitCellAction(target, 3, -1, -1);
        ASSERT_GE(cellLayer, 0);
        ASSERT_NE(cellLayer, 3);
        const int frames = runner_.Run("SC_UNIT_JOIN_TO_TAG(" + Key(pilot) + ", 5, " + std::to_string(8 + mode) +
                                       ", nil, " + std::to_string(mode) + ")");
        ASSERT_NE(target->Unit(), nullptr);
        if (mode == 0) {
            EXPECT_EQ(frames, 1) << "waits while the squad's slot plays the change";
            ASSERT_EQ(g_played.size(), 1u);
            EXPECT_EQ(g_played[0].tag, target);
            EXPECT_EQ(g_played[0].animation, rask::mt::GetLayerTransition(3, cellLayer));
            EXPECT_EQ(target->State().layer, 3) << "the map plays the change";
            // The slot in the watch must lead back to the target squad; that is the slot whose
            // animation the command waits for.
            EXPECT_EQ(GetTagCtrlTag(GetTagCtrlWatch().slot), target) << "the squad's slot is watched";
        } else {
            EXPECT_EQ(frames, 0);
            // Mode 1 writes the new layer itself, within the call and without a frame passing.
            EXPECT_EQ(target->State().layer, cellLayer);
        }
    }
}

TEST_F(UnitCommandsTest, ReplacingASquadsOnlyUnitKeepsTheSquadOnTheMap) {
    TagDun* squad = Squad(kPilotA, 1);
    TagDun* other = Squad(kPilotB, 2);
    ASSERT_TRUE(squad != nullptr && other != nullptr);
    // A cell of its own, away from the (2, 1) of the joining unit, so the 4 and 6 read later can
    // only come from the squad it joined.
    squad->State().x = 4;
    squad->State().y = 6;
    Coordinator* leaving = squad->Unit();
    Coordinator* joining = other->Unit();
    runner_.Run("SC_UNIT_REPLACE_TWO_UNIT(" + Key(kPilotA) + ", " + Key(kPilotB) + ")");
    EXPECT_EQ(squad->Unit(), joining);
    EXPECT_NE(rask::mt::IndexOfTag(rask::mt::InPlayTagList(), squad), -1) << "the squad stays in play";
    EXPECT_EQ(other->Unit(), nullptr);
    const RobotGroupRecord* joined = joining->GetGroupRecord();
    EXPECT_EQ(joined->cellX, 4);
    EXPECT_EQ(joined->cellY, 6);
    // 0x200000 is bit 21, the flags word bit that mask 0x02 of the flag command drives.
    EXPECT_NE(joined->flagsWord & 0x200000u, 0u);
    EXPECT_EQ(GetUnitStatusBit20(joining), 0);
    EXPECT_EQ(rask::mt::GetUnitOwningTag(leaving), nullptr);
    EXPECT_EQ(GetUnitStatusBit20(leaving), -1) << "the leaving unit carries a removal mark";
}

TEST_F(UnitCommandsTest, QueriesAnswerTheirFailureValuesForKeysThatFindNothing) {
    TagDun* squad = Squad(kPilotA, 1, 2);
    ASSERT_NE(squad, nullptr);
    // One script stores each answer in a global, and the checks read them after it has run. The
    // key takes two arguments, so a further number, such as the 3 of partner3, is the third.
    runner_.Run("pos = SC_UNIT_GET_TAGPOS(" + Key(kPilotA) + ")\nmissing = SC_UNIT_GET_TAGPOS(" + Key(kNoPilot) +
                ")\nsame = SC_UNIT_TYPE_CHECK(" + Key(kPilotA) + ", 5, 2)\nother = SC_UNIT_TYPE_CHECK(" +
                Key(kPilotA) + ", 5, 4)\npid = SC_UNIT_GET_PID(" + Key(kNoPilot) + ")\nrid = SC_UNIT_GET_RID(" +
                Key(kNoPilot) + ")\npartner3 = SC_UNIT_GET_PARTNER_PID(" + Key(kPilotA) +
                ", 3)\npartner0 = SC_UNIT_GET_PARTNER_RID(" + Key(kPilotA) +
                ", 0)\nridA = SC_UNIT_GET_RID(" + Key(kPilotA) +
                ")\nride = SC_UNIT_RIDE_ON_ROBOT(5)\nboard = SC_UNIT_IS_BORDING(" + Key(kPilotA) +
                ")\nhp = SC_UNIT_PARAM_GET(" + Key(kPilotA) + ", 0)\nnone = SC_UNIT_PARAM_GET(" + Key(kNoPilot) +
                ", 0)\nodd = SC_UNIT_PARAM_GET(" + Key(kPilotA) + ", 99)");
    EXPECT_EQ(runner_.Global("pos"), 0);
    // The position query answers 3 when it finds no unit, whereas the parameter query below
    // answers -1, both for an unknown key and for an unknown kind such as 99.
    EXPECT_EQ(runner_.Global("missing"), 3);
    EXPECT_EQ(runner_.Global("same"), 1);
    EXPECT_EQ(runner_.Global("other"), 0);
    // The id queries fail with a text and not with nil, so a script can compare the answer like
    // any other id.
    EXPECT_EQ(Text("pid"), "pid_Invalid");
    EXPECT_EQ(Text("rid"), "rid_Invalid");
    EXPECT_EQ(Text("partner3"), "pid_Invalid");
    EXPECT_EQ(Text("partner0"), "rid_Invalid") << "a squad of one unit has no partner";
    EXPECT_EQ(Text("ridA"), "RB_FIRST");
    EXPECT_EQ(Text("ride"), "<nil>");
    EXPECT_EQ(runner_.Global("board"), 0);
    EXPECT_EQ(runner_.Global("hp"), GetHp(squad->Unit()));
    EXPECT_EQ(runner_.Global("none"), -1);
    EXPECT_EQ(runner_.Global("odd"), -1);
}

TEST_F(UnitCommandsTest, ParameterControlChangesTheUnitFoundByKey) {
    TagDun* squad = Squad(kPilotA, 1);
    ASSERT_NE(squad, nullptr);
    runner_.Run("SC_UNIT_PARAM_CTRL(" + Key(kPilotA) + ", 0, 3, 0)");
    EXPECT_EQ(GetHp(squad->Unit()), 0);
    const int32_t will = 100;
    vela::mt::PilotRecordOf(squad->Unit())->will = will;
    // The second command finds no unit and must change nothing: the Will ends at 110, not 120.
    runner_.Run("SC_UNIT_PARAM_CTRL(" + Key(kPilotA) + ", 16, 0, 10)\nSC_UNIT_PARAM_CTRL(" + Key(kNoPilot) +
                ", 16, 0, 10)");
    EXPECT_EQ(vela::mt::PilotRecordOf(squad->Unit())->will, will + 10);
}

TEST_F(UnitCommandsTest, SpiritReflectTakesTheArgumentsAfterTheThird) {
    TagDun* squad = Squad(kPilotA, 1);
    ASSERT_NE(squad, nullptr);
    PilotData* pilot = vela::mt::PilotRecordOf(squad->Unit());
    for (int32_t spirit = 1; spirit <= 6; ++spirit) pilot->activeSpiritFlags |= SpiritFlagMask(spirit);
    // The key fills the first two arguments and the 0 the third, so the list begins with spirit 1.
    // Five are taken, 1 to 5, and spirit 6 keeps its bit.
    runner_.Run("SC_UNIT_SP_REFLECT(" + Key(kPilotA) + ", 0, 1, 2, 3, 4, 5, 6)");
    EXPECT_EQ(pilot->activeSpiritFlags, SpiritFlagMask(6)) << "at most five spirits taken away";
}

TEST_F(UnitCommandsTest, GrowthCopyGivesTheTargetTheSourcesExperienceAndUpgrades) {
    TagDun* from = Squad(kPilotA, 1);
    TagDun* to = Squad(kPilotB, 2);
    ASSERT_TRUE(from != nullptr && to != nullptr);
    PilotData* source = vela::mt::PilotRecordOf(from->Unit());
    RobotData* sourceRobot = vela::mt::RobotRecordOf(from->Unit());
    ASSERT_TRUE(source != nullptr && sourceRobot != nullptr);
    // The target's level has to follow from this: 7000 / 500 + 1 = 15.
    source->experience = 7000;
    sourceRobot->weaponUpgradeLevel = 5;
    sourceRobot->upgrades[0] = 0x30;
    sourceRobot->upgrades[1] = 0x21;
    sourceRobot->upgrades[3] = 0x04;
    // Differs from the source's 0x04, so a copy of this byte would be noticed.
    vela::mt::RobotRecordOf(to->Unit())->upgrades[3] = 0x02;
    runner_.Run("SC_UNIT_GROWTH_COPY(" + Key(kPilotA) + ", " + Key(kPilotB) + ")");
    const PilotData* target = vela::mt::PilotRecordOf(to->Unit());
    const RobotData* targetRobot = vela::mt::RobotRecordOf(to->Unit());
    EXPECT_EQ(target->experience, 7000);
    EXPECT_EQ(target->level, 15);
    EXPECT_EQ(targetRobot->weaponUpgradeLevel, 5);
    // Only the upper four bits of this byte are compared; the lower ones are left open here.
    EXPECT_EQ(targetRobot->upgrades[0] & 0xF0, 0x30);
    EXPECT_EQ(targetRobot->upgrades[1], 0x21);
    EXPECT_EQ(targetRobot->upgrades[3], 0x02) << "the custom bonus is not a level";
    // The HP is compared with the maximum as it stands after the copied upgrades, so the unit must
    // be filled after they are in place.
    EXPECT_EQ(GetHp(to->Unit()), GetMaxHp(to->Unit()));
}

// The growth value goes over; the target's per-stage byte, its SP-related value (a fixed pilot keeps it) and its
// robot's event flag byte are cleared; the source keeps everything.
TEST_F(UnitCommandsTest, GrowthCopyCarriesTheGrowthValueAndClearsTheTargetsStageValues) {
    TagDun* from = Squad(kPilotA, 1);
    TagDun* to = Squad(kPilotB, 2);
    ASSERT_TRUE(from != nullptr && to != nullptr);
    PilotData* source = vela::mt::PilotRecordOf(from->Unit());
    PilotData* target = vela::mt::PilotRecordOf(to->Unit());
    RobotData* targetRobot = vela::mt::RobotRecordOf(to->Unit());
    // A reference into the pilot's definition, so the loop edits it in place. The old flags are
    // kept and written back at the end.
    uint64_t& targetFlags = to->Unit()->pilot->definition->flags;
    const uint64_t flagsBefore = targetFlags;
    // Both passes write all the values again, because the first leaves the target cleared. Only
    // spValue depends on the fixed flag: it stays 25 with it and becomes 0 without.
    for (const bool fixed : {false, true}) {
        targetFlags = fixed ? flagsBefore | kPilotFixed : flagsBefore & ~kPilotFixed;
        source->growthValue = 1234;
        source->stageByte = 5;
        source->spValue = 40;
        target->growthValue = 7;
        target->stageByte = 3;
        target->spValue = 25;
        targetRobot->eventFlags = 0x81;
        runner_.Run("SC_UNIT_GROWTH_COPY(" + Key(kPilotA) + ", " + Key(kPilotB) + ")");
        EXPECT_EQ(target->growthValue, 1234) << "fixed " << fixed;
        EXPECT_EQ(target->stageByte, 0) << "fixed " << fixed;
        EXPECT_EQ(target->spValue, fixed ? 25 : 0) << "fixed " << fixed;
        EXPECT_EQ(targetRobot->eventFlags, 0) << "fixed " << fixed;
        EXPECT_EQ(source->stageByte, 5);
        EXPECT_EQ(source->spValue, 40);
    }
    targetFlags = flagsBefore;
}

TEST_F(UnitCommandsTest, CarrierChangeMovesEverySquadOfTheFirstCarrierToTheSecond) {
    RobotDefinition* first = FindRobotMasterRecord(contentkit::kDemoFixedRobotId);
    RobotDefinition* second = FindRobotMasterRecord(contentkit::kDemoCarrierRobotId);
    ASSERT_TRUE(first != nullptr && second != nullptr);
    const uint16_t firstKey = first->carrierKey;
    const uint16_t secondKey = second->carrierKey;
    // Two different keys that no squad has by chance: one squad is linked to 5, the other to 7,
    // which belongs to neither carrier.
    first->carrierKey = 5;
    second->carrierKey = 6;
    TagDun* aboard = Squad(kPilotA, 1);
    TagDun* elsewhere = Squad(kPilotB, 2);
    ASSERT_TRUE(aboard != nullptr && elsewhere != nullptr);
    aboard->State().carrierLink = 5;
    elsewhere->State().carrierLink = 7;
    // The first command moves link 5 to 6. The second has a number where a robot key belongs and
    // must do nothing, or the squad would not still be at 6.
    runner_.Run("SC_UNIT_CHG_CARRY_MOTHER('RB_FIXED', 'RB_CARRIER')\nSC_UNIT_CHG_CARRY_MOTHER('RB_CARRIER', 7)");
    EXPECT_EQ(aboard->State().carrierLink, 6);
    EXPECT_EQ(elsewhere->State().carrierLink, 7);
    // The keys were changed in the master records themselves, so the old ones are written back.
    first->carrierKey = firstKey;
    second->carrierKey = secondKey;
}

// The demo roster's form triple registered as a game registers its roster, the base form in a squad: the script's
// form change puts the named form into the squad and records it as the robot's current form.
TEST_F(UnitCommandsTest, AFormChangeSwapsTheSquadsUnitForTheNamedForm) {
    // Starts from an empty holder, so only the forms registered below count; it is destroyed again
    // at the end for the same reason.
    vela::mt::ShapeChangeStateHolder::DestroyInstance();
    std::vector<Coordinator*> forms;
    for (const contentkit::DemoRosterUnit& member : std::span(contentkit::kDemoRoster).first(3)) {
        forms.push_back(world_.RegisterRosterUnit(member.robotId, member.pilotId, member.crewFlags));
        ASSERT_NE(forms.back(), nullptr);
    }
    // HasId answers for the current form only. The first form is current here, and after the
    // change the third one is and the first no longer.
    ASSERT_TRUE(vela::mt::ShapeChangeStateHolder::Instance()->HasId(contentkit::kDemoRoster[0].robotId));
    TagDun* tag = world_.PutInSquad(forms[0], 1, 4);
    ASSERT_NE(tag, nullptr);
    // The form change looks for its unit in the second unit list, so the base form has to be there
    // while the script runs.
    GetSecondUnitList().Append(forms[0]);
    runner_.Run("SC_UNIT_FORM_CHANGE(" + Key(contentkit::kDemoTriplePilotId) + ", 'RB_SHIFT_C')");
    GetSecondUnitList().Remove(forms[0]);
    EXPECT_EQ(tag->Unit(), forms[2]);
    EXPECT_TRUE(vela::mt::ShapeChangeStateHolder::Instance()->HasId(contentkit::kDemoRoster[2].robotId));
    EXPECT_FALSE(vela::mt::ShapeChangeStateHolder::Instance()->HasId(contentkit::kDemoRoster[0].robotId));
    vela::mt::ShapeChangeStateHolder::DestroyInstance();
}

TEST_F(UnitCommandsTest, FormAilmentAndRuntimeFlagCommandsPassTheirArgumentsOn) {
    TagDun* squad = Squad(kPilotA, 1);
    ASSERT_NE(squad, nullptr);
    Coordinator* unit = squad->Unit();
    // The form change finds its unit in the second unit list; a robot that is no form of the unit's, a missing robot
    // key or an unknown pilot change nothing.
    GetSecondUnitList().Append(unit);
    // Three calls that must change nothing run in one script, and a single look at the squad's
    // unit afterwards covers them.
    runner_.Run("SC_UNIT_FORM_CHANGE(" + Key(kPilotA) + ", 'RB_FIXED')\nSC_UNIT_FORM_CHANGE(" + Key(kPilotA) +
                ")\nSC_UNIT_FORM_CHANGE(" + Key(kNoPilot) + ", 'RB_FIXED')");
    GetSecondUnitList().Remove(unit);
    EXPECT_EQ(squad->Unit(), unit);

    runner_.Run("SC_UNIT_SET_SPWP(" + Key(kPilotA) + ", 8)");
    EXPECT_EQ(GetPilotAilmentLevel(unit->pilot, 8), 2) << "on by default";
    runner_.Run("SC_UNIT_SET_SPWP(" + Key(kPilotA) + ", 8, 0)");
    EXPECT_EQ(GetPilotAilmentLevel(unit->pilot, 8), 0);

    // The squad's EX action 2 is on: kinds 1 to 3 are asked as they are, any other as kind 0, which is off.
    SetTagExAction(squad, 2);
    const std::string check = "a = SC_UNIT_CHK_EXACTION(" + Key(kPilotA) + ", 2)\nb = SC_UNIT_CHK_EXACTION(" +
                              Key(kPilotA) + ", 7)\nc = SC_UNIT_CHK_EXACTION(" + Key(kPilotA) +
                              ", 1)\nd = SC_UNIT_CHK_EXACTION(" + Key(kNoPilot) + ", 2)";
    runner_.Run(check);
    // Kind 2 is on and gives 1. Kind 7 is asked as kind 0 and gives 0, kind 1 is off, and the
    // unknown pilot gives 0 too.
    EXPECT_EQ((std::vector<double>{runner_.Global("a"), runner_.Global("b"), runner_.Global("c"), runner_.Global("d")}),
              (std::vector<double>{1, 0, 0, 0}));
    // With kind 0 switched on, the same question about kind 7 has to turn from 0 to 1, which shows
    // that it really ends at kind 0.
    SetTagExAction(squad, 0);
    runner_.Run(check);
    EXPECT_EQ(runner_.Global("b"), 1) << "kind 7 is asked as kind 0";
    ClearTagExActions(squad);

    // The money spent on the robot's upgrades: weapon level 2 of cost row 0 is 1900; the levels stay.
    unit->robot->data->weaponUpgradeLevel = 2;
    runner_.Run("m = SC_UNIT_GET_CUSTOM_MONEY('RB_FIRST')");
    EXPECT_EQ(runner_.Global("m"), 1900);
    // The query must only read, so the level it priced is still 2 afterwards.
    EXPECT_EQ(unit->robot->data->weaponUpgradeLevel, 2);
    unit->robot->data->weaponUpgradeLevel = 0;
}

TEST_F(UnitCommandsTest, UnitUtilitiesReadAndSetTheirFlagBits) {
    TagDun* squad = Squad(kPilotA, 1);
    ASSERT_NE(squad, nullptr);
    Coordinator* unit = squad->Unit();
    RobotGroupRecord* record = unit->GetGroupRecord();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(GetUnitStatusBit20(nullptr), -1);
    // Three answers: 0 or 1 for the bit itself, and -1 for a null unit or one marked as removed.
    EXPECT_EQ(GetUnitStatusBit20(unit), 0);
    EXPECT_TRUE(PrepareUnitForPlacement(unit, 1));
    EXPECT_EQ(GetUnitStatusBit20(unit), 1);
    // Bit 25 marks the unit as removed and takes precedence: bit 20 is still set from the
    // placement, yet the answer is -1 until the mark is gone.
    record->stateWord |= 1u << 25;
    EXPECT_EQ(GetUnitStatusBit20(unit), -1) << "a removed unit";
    record->stateWord &= ~(1u << 25);
    EXPECT_TRUE(PrepareUnitForPlacement(unit, 0));
    EXPECT_EQ(GetUnitStatusBit20(unit), 0);
    EXPECT_FALSE(PrepareUnitForPlacement(nullptr, 1));
    EXPECT_TRUE(ReattachGroupSharers(unit));
    EXPECT_FALSE(ReattachGroupSharers(nullptr));

    EXPECT_EQ(GetTagFlagBit29(nullptr), -1);
    // Bits 29 and 2 are the ones that unregistering clears; bit 5 is set as well to show that the
    // rest of the word stays.
    squad->State().stateFlags = (1u << 29) | (1u << 2) | (1u << 5);
    EXPECT_EQ(GetTagFlagBit29(squad), 1);
    UnregisterTagAndClearFlags(squad);
    EXPECT_EQ(squad->State().stateFlags, 1u << 5);
    EXPECT_EQ(GetTagFlagBit29(squad), 0);
}

}  // namespace
