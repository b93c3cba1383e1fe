/*
 * Checks the status rules that sit on top of pilot and robot records: packed ailment levels,
 * protagonist values, Will systems and the checks for abilities and motions. Each test writes
 * bits, Will or definition numbers straight into a unit and asks the rule functions, with no
 * recompute in between. Some inputs are not on the unit: protagonist values and state flags are
 * global, and motion readiness comes from the test support. ValuesWorld resets them around each
 * test, while a test that changes one midway has to set it back itself.
 */
#include <gtest/gtest.h>

#include "data/lists/unit_list_mng.h"
#include "support/motion_ready.h"
#include "rules/status/ailments.h"
#include "rules/status/protagonist_values.h"
#include "rules/status/unit_checks.h"
#include "rules/status/will_systems.h"
#include "rules/values/values_fixture.h"

namespace {

using vela::mt::Coordinator;

// Adds nothing to ValuesWorld; it only gives these tests their own suite name.
class StatusTest : public ruletest::ValuesWorld {};

// Levels take two bits each, four kinds to a byte, counted from kind 1. Kind k lies in byte (k -
// 1) / 4 at bit 2 x ((k - 1) % 4), so kind 5 opens byte 1 and kind 9 opens byte 2.
TEST_F(StatusTest, AilmentLevelsStayOnTheirSide) {
    Coordinator* unit = Make();
    SetPilotAilmentLevel(unit->pilot, 5, 3);
    EXPECT_EQ(GetPilotAilmentLevel(unit->pilot, 5), 3);
    EXPECT_EQ(GetRobotAilmentLevel(unit->robot, 5), 0);
    EXPECT_EQ(unit->pilot->data->ailments[1], 0b11);  // kinds 5..8 in byte 1

    // A robot kind is not stored on the pilot, nor a pilot kind on the robot.
    SetPilotAilmentLevel(unit->pilot, 2, 1);
    EXPECT_EQ(unit->pilot->data->ailments[0], 0);
    EXPECT_EQ(SetRobotAilmentLevel(unit->robot->data, 5, 1), 0);
    EXPECT_EQ(unit->robot->data->ailments[1], 0);

    // Kind 9 in byte 2, kind 4 in bits 6-7 of byte 0; level & 3; the cleared byte is answered.
    unit->robot->data->ailments[0] = 0b00000100;
    // 6 & 3 is 2, stored as 0b10 in bits 6-7. The answer is the byte with only kind 4's field
    // emptied, so kind 2's level 1 is still in it.
    EXPECT_EQ(SetRobotAilmentLevel(unit->robot->data, 4, 6), 0b00000100);
    EXPECT_EQ(unit->robot->data->ailments[0], 0b10000100);
    SetRobotAilmentLevel(unit->robot->data, 9, 1);
    EXPECT_EQ(unit->robot->data->ailments[2], 1);
    EXPECT_EQ(GetRobotAilmentLevel(unit->robot, 2), 1);

    StepDownRobotAilment(unit->robot, 7);  // level 0 stays 0
    EXPECT_EQ(GetRobotAilmentLevel(unit->robot, 7), 0);
    // Level 2 goes down to 1.
    StepDownRobotAilment(unit->robot, 4);
    EXPECT_EQ(GetRobotAilmentLevel(unit->robot, 4), 1);
    ClearRobotAilments(unit->robot);
    // Kind 9 lies in the third byte, so this shows the clearing reaches past the first two.
    EXPECT_EQ(GetRobotAilmentLevel(unit->robot, 9), 0);

    // Valid kinds are 1 to 9; the numbers on either side answer level 0.
    EXPECT_EQ(GetPilotAilmentLevel(unit->pilot, 0), 0);
    EXPECT_EQ(GetPilotAilmentLevel(unit->pilot, 10), 0);
    EXPECT_EQ(IsPilotSideAilment(8), 1);
    EXPECT_EQ(IsPilotSideAilment(6), 0);
    EXPECT_EQ(GetAilmentSideEntry(7).second, 1);
    EXPECT_EQ(GetAilmentRow(4).columns[kAilmentArmour], -200);
    // A kind outside the table gets a row of zeros, so callers can add its columns without a check
    // of their own.
    EXPECT_EQ(GetAilmentRow(12).columns[0], 0);
}

// Three things are needed together: the definition's flag, the top bit of the game state and a
// first base stat other than 0. Each step changes one of them.
TEST_F(StatusTest, FlaggedDefinitionNeedsTheGameStateBit) {
    Coordinator* unit = Make();
    unit->pilot->definition->flags = kPilotFixed;
    EXPECT_FALSE(IsFlaggedDefinition(unit->pilot));
    GetDataModelState().gameStateFlags = 0x80000000u;
    EXPECT_TRUE(IsFlaggedDefinition(unit->pilot));
    unit->pilot->definition->baseStats[0] = 0;
    EXPECT_FALSE(IsFlaggedDefinition(unit->pilot));
}

TEST_F(StatusTest, ProtagonistValuesClampAndTiers) {
    Coordinator* unit = Make();
    unit->pilot->definition->definitionNumber = 371;
    EXPECT_EQ(GetProtagonistIndex(unit->pilot), 1);
    ASSERT_EQ(SetProtagonistValue(1, 10), 0);
    // 10 + 500 is held at 400. The answer is still 0, so a caller learns of success but not that
    // the value was cut.
    EXPECT_EQ(AddPilotProtagonistValue(unit->pilot, 500), 0);
    EXPECT_EQ(GetPilotProtagonistValue(unit->pilot), 400);
    // The value lives in the game progress under the protagonist's index, not on the pilot.
    EXPECT_EQ(GetGameProgress().unitRulesValues[1], 400);
    SetProtagonistValue(1, 10);
    // 10 - 50 stops at 0, the lower end.
    AddProtagonistValue(1, -50);
    EXPECT_EQ(GetPilotProtagonistValue(unit->pilot), 0);
    // An index outside the table is refused with -1, above it as well as below.
    EXPECT_EQ(AddProtagonistValue(4, 1), -1);
    EXPECT_EQ(SetProtagonistValue(-1, 1), -1);

    // The pairs fit (value - 20) / 4 with the fraction cut toward zero: 30 gives 2, 10 gives -2, 0
    // gives -5 and 400 gives 95.
    for (const auto& [value, tier] : {std::pair{30, 2}, std::pair{10, -2}, std::pair{0, -5}, std::pair{400, 95}}) {
        SetProtagonistValue(1, value);
        EXPECT_EQ(GetProtagonistValueTier(unit->pilot), tier) << value;
    }
    EXPECT_EQ(GetUnitProtagonistValue(unit), 400);

    // A definition number that is no protagonist's gives -1 from the value functions but tier 0,
    // so the tier stays neutral in a sum.
    unit->pilot->definition->definitionNumber = 369;
    EXPECT_EQ(GetProtagonistIndex(unit->pilot), -1);
    EXPECT_EQ(GetPilotProtagonistValue(unit->pilot), -1);
    EXPECT_EQ(GetProtagonistValueTier(unit->pilot), 0);
    EXPECT_EQ(AddPilotProtagonistValue(unit->pilot, 1), -1);
    Coordinator noPilot;
    // Without a pilot the answer is 65535, which is -1 seen as an unsigned 16-bit number. A test
    // for a negative result would miss it.
    EXPECT_EQ(GetUnitProtagonistValue(&noPilot), 65535);

    unit->pilot->data->level = 47;
    // Level 47 contributes 45 on top of 4.
    EXPECT_EQ(GetProtagonistStat(2, unit->pilot), 4 + 45);
    EXPECT_EQ(GetProtagonistStat(4, unit->pilot), -1);
}

TEST_F(StatusTest, WillSystemsByVariantAndWill) {
    struct Case {
        int bit;
        int16_t will;
        bool second;
        WillSystemBonus expected;
    };
    // Bits 42 and 43 belong to system 1, bits 44 and 45 to system 2. The pair 150 and 149 brackets
    // one Will step. The last case asks system 2 about a system 1 bit and gets the neutral answer:
    // 100 percent damage and no additions.
    const Case cases[] = {
        {43, 150, false, {115, 25, 25, 250}}, {43, 149, false, {110, 20, 20, 200}},
        {42, 170, false, {115, 30, 30, 300}}, {42, 50, false, {105, 10, 10, 100}},
        {44, 109, true, {100, 0, 0, 50}},     {45, 125, true, {110, 10, 10, 100}},
        {44, 300, true, {115, 30, 30, 300}},  {42, 150, true, {100, 0, 0, 0}},
    };
    // Systems 1 and 2 work while special motions 7 and 8 are ready.
    testsupport::MakeMotionReady(7);
    testsupport::MakeMotionReady(8);
    for (const Case& c : cases) {
        // A new unit for each case, so the ability bit of the case before cannot count as well.
        Coordinator* unit = Make();
        unit->robot->data->abilityBits.Set(c.bit, true);
        unit->pilot->data->will = c.will;
        WillSystemBonus bonus;
        if (c.second) {
            GetWillSystem2Bonus(unit, bonus);
        } else {
            GetWillSystem1Bonus(unit, bonus);
        }
        const std::vector<int32_t> got = {bonus.damagePercent, bonus.sight, bonus.mobility, bonus.armour};
        const std::vector<int32_t> want = {c.expected.damagePercent, c.expected.sight, c.expected.mobility,
                                           c.expected.armour};
        EXPECT_EQ(got, want) << "bit " << c.bit << " Will " << c.will;
    }
    Coordinator* unit = Make();
    unit->robot->data->abilityBits.Set(44, true);
    EXPECT_TRUE(HasWillSystem2(unit->robot, unit->pilot));
    EXPECT_FALSE(HasWillSystem1(unit->robot, unit->pilot));
    // The ability bit is still set; the missing motion alone switches the system off.
    testsupport::MakeMotionReady(8, false);
    EXPECT_FALSE(HasWillSystem2(unit->robot, unit->pilot));
    // Ready again, so the neutral bonus below is due to the missing pilot and not to the motion.
    testsupport::MakeMotionReady(8);
    unit->pilot = nullptr;
    WillSystemBonus bonus;
    GetWillSystem2Bonus(unit, bonus);
    EXPECT_EQ(bonus.damagePercent, 100);
    EXPECT_EQ(bonus.armour, 0);
}

}  // namespace

namespace {

TEST_F(StatusTest, UnitChecksOverAbilityBitsAndMotions) {
    Coordinator* unit = Make();
    CoordinatorListMng units;
    // An empty list has no unit to satisfy the check and answers false.
    EXPECT_FALSE(HasUnitRobotAbility24(units));
    units.Append(unit);
    // Position 24 stays clear next to 25, which would reveal a check that is off by one.
    unit->robot->data->abilityBits.Set(25, true);
    unit->robot->data->abilityBits.Set(34, true);
    unit->robot->data->abilityBits.Set(56, true);
    EXPECT_FALSE(HasRobotAbility24(unit));
    EXPECT_TRUE(HasUnitRobotAbility25(units));
    EXPECT_TRUE(HasRobotAbility34(unit));
    unit->pilot->data->will = 129;  // position 56 is usable from Will 130
    EXPECT_FALSE(CanUseAbility56(unit));
    unit->pilot->data->will = 130;
    EXPECT_TRUE(CanUseAbility56(unit));
    // Will is high enough by now, but position 37 was not set.
    EXPECT_FALSE(CanUseAbility37(unit->robot, unit->pilot));

    unit->robot->definition->motionField = 7;
    // Readiness is given for motion 4 on this one definition, so motion 3 stays unusable.
    testsupport::MakeMotionReady(4, true, unit->robot->definition);
    EXPECT_TRUE(CanUseMotion4(unit));
    EXPECT_FALSE(CanUseMotion3(unit));
    // The lock on the definition wins over a motion that is ready.
    unit->robot->definition->motionLock = 1;
    EXPECT_FALSE(CanUseMotion4(unit));
    ClearMotionStates();

    // Bit 34 is still set on the robot, yet without a pilot these checks answer false.
    unit->pilot = nullptr;
    EXPECT_FALSE(HasRobotAbility34(unit));
    EXPECT_FALSE(CanUseAbility56(unit));
}

}  // namespace
