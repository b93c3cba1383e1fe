// The servicers over hand-built units: neutral answers on missing links, the HP share, the shared instances, the
// action codes and the group-record fields.
#include <gtest/gtest.h>

#include "data/coordinator.h"
#include "data/director/group_records.h"
#include "data/roster/change_record.h"
#include "data/roster/robot_servicer.h"
#include "data/roster/servicers.h"
#include "data/roster/unit_servicer.h"
#include "data/roster/weapon_servicer.h"
#include "contentkit/demo_master_data.h"
#include "support/world_fixture.h"

namespace {

using vela::mt::Coordinator;

// A unit whose robot, pilot, weapon table and group record are all present.
struct FullUnit {
    RobotDefinition robotDefinition{};
    RobotData robotData{};
    PilotDefinition pilotDefinition{};
    PilotData pilotData{};
    WeaponRecord weapon{};
    uint16_t gauge = 36;
    WeaponTable table{};
    // The robot and pilot objects store the addresses of their sibling members, and unit in turn
    // points to both of them and to record. A FullUnit therefore has to stay where it was built: a
    // copy would still point into the original.
    RobotObject robot{&robotDefinition, &robotData, &table};
    PilotObject pilot{&pilotDefinition, &pilotData};
    RobotGroupRecord record{};
    Coordinator unit;

    // Only slot 0 of the table is filled. Tests change the plain records after construction, and
    // because the objects hold pointers, the servicers read the new values without being attached
    // again.
    FullUnit() {
        robotDefinition.robotId = 0x01100001;
        // The literal is too large for a positive int32_t, so the cast spells out the wrap:
        // 0x80100001 becomes -2146435071.
        pilotDefinition.pilotId = static_cast<int32_t>(0x80100001u);
        table.weapons[0] = &weapon;
        table.gauges[0] = &gauge;
        unit.robot = &robot;
        unit.pilot = &pilot;
        unit.SetGroupRecord(&record);
    }
};

TEST(ServicerTest, NeutralAnswersWithoutUnitOrRecord) {
    Coordinator bare;  // no robot, pilot, table or record
    // The cast gives both list elements the type Coordinator*, which the braced list needs for its
    // deduction. One round has no unit at all, the other a unit whose links are null.
    for (Coordinator* unit : {static_cast<Coordinator*>(nullptr), &bare}) {
        const vela::mt::PilotServicer pilot(unit);
        const vela::mt::RobotServicer robot(unit);
        const vela::mt::WeaponServicer weapons(unit);
        const vela::mt::UnitServicer group(unit);
        EXPECT_EQ(pilot.GetPilotId(), -1);
        EXPECT_FALSE(pilot.AddGrowth(vela::mt::ChangeRecord{}));
        // The one expectation here that tells the two rounds apart: 1 without a unit, 2 for a unit
        // whose pilot is missing.
        EXPECT_EQ(pilot.GetActionCode18(), unit == nullptr ? 1 : 2);
        EXPECT_FALSE(pilot.HasActionNumber12());
        EXPECT_EQ(robot.GetHp(), -1);
        EXPECT_EQ(robot.GetMaxHp(), -1);
        EXPECT_EQ(robot.GetEn(), -1);
        EXPECT_EQ(robot.GetRobotValue16(), -1);
        // The share falls back to 100 while the raw values fall back to -1, so a caller that must
        // tell missing data from full health has to ask GetHp.
        EXPECT_EQ(robot.GetHpPercent(), 100);
        EXPECT_FALSE(robot.AddWeaponUpgrade(vela::mt::ChangeRecord{}));
        EXPECT_EQ(weapons.GetWeapon(0), nullptr);
        EXPECT_EQ(weapons.GetSlotId(nullptr), -1);
        EXPECT_EQ(group.GetMapCellX(), -1);
        EXPECT_EQ(group.GetTargetRobotId(), -1);
        EXPECT_EQ(group.GetAiMarker(), -1);
        EXPECT_EQ(group.GetAiResult(), -1);
        EXPECT_EQ(group.GetAiValueSlot(0), nullptr);
        EXPECT_FALSE(group.ResetAiState());
        EXPECT_FALSE(vela::mt::IsOnMap(unit));
        EXPECT_EQ(vela::mt::GetActionNumber18(unit), -1);
        int32_t x = 0, y = 0;
        EXPECT_FALSE(group.GetCellPair(x, y));
    }
}

TEST(ServicerTest, HpPercent) {
    // The share is cut to a whole number: 150 of 200 is 75, and 1 of 3 is 33.3, so 33. A maximum
    // of 0 or below answers 100 instead of being divided by.
    const struct {
        int32_t hp, maxHp, percent;
    } cases[] = {{150, 200, 75}, {1, 3, 33}, {0, 0, 100}, {5, -4, 100}};
    for (const auto& c : cases) {
        FullUnit full;
        full.robotData.hp = c.hp;
        full.robotData.maxHp = c.maxHp;
        EXPECT_EQ(vela::mt::RobotServicer(&full.unit).GetHpPercent(), c.percent) << c.hp << "/" << c.maxHp;
    }
}

TEST(ServicerTest, SharedInstanceKeepsTheLastAcceptedUnit) {
    // The shared instances have to exist before the Get...ServicerFor calls below can hand them
    // out.
    vela::mt::CreateSharedServicers();
    FullUnit full;
    Coordinator robotless;
    // The call attaches the unit to the shared instance and returns that instance, so a pointer
    // obtained earlier follows each later attach.
    vela::mt::RobotServicer* robot = vela::mt::GetRobotServicerFor(&full.unit);
    EXPECT_EQ(robot->GetUnit(), &full.unit);
    // A unit without a robot is refused, yet the same non-null instance comes back, still on
    // full.unit. The returned pointer alone does not show whether the attach was accepted.
    EXPECT_EQ(vela::mt::GetRobotServicerFor(&robotless), robot);
    EXPECT_EQ(robot->GetUnit(), &full.unit);
    // The unit servicer takes only units with a group record; the weapon servicer only units with a table.
    EXPECT_EQ(vela::mt::GetUnitServicerFor(&full.unit)->GetUnit(), &full.unit);
    EXPECT_EQ(vela::mt::GetUnitServicerFor(&robotless)->GetUnit(), &full.unit);
    EXPECT_EQ(vela::mt::GetWeaponServicerFor(&full.unit)->GetUnit(), &full.unit);
    EXPECT_EQ(vela::mt::GetWeaponServicerFor(&robotless)->GetUnit(), &full.unit);
    // An attach that stores an invalid robot answers null but keeps the unit.
    FullUnit noData;
    // Here the robot link exists and only its data is null, unlike robotless, which has no link.
    // That is why the unit is kept this time although the answer is null.
    noData.robot.data = nullptr;
    vela::mt::RobotServicer own;
    EXPECT_EQ(own.AttachRobot(&noData.unit), nullptr);
    EXPECT_EQ(own.GetUnit(), &noData.unit);
    // The shared servicers still point at full.unit, a local, so they are destroyed before it goes
    // out of scope.
    vela::mt::DestroySharedServicers();
}

TEST(ServicerTest, ActionCodesFollowTheRemainingActions) {
    FullUnit full;
    // Skill 12 goes into both lists, because the codes depend on more than the effective one: the
    // last check clears only the definition's id and the code drops to 2.
    full.pilotData.definitionSkills[0].id = 12;
    full.pilotData.effectiveSkills[0] = SkillEntry{12, 0, 1, 0};
    const vela::mt::PilotServicer pilot(&full.unit);
    // One or two remaining actions give the number 2 - remaining + 1, so 1 gives 2 and 2 gives 1.
    // None left gives 0, and 3 is out of range and gives -1. The code is number + 3 for 0 to 2,
    // and 1 for -1.
    const struct {
        uint32_t remaining;
        int32_t number, code;
    } cases[] = {{0, 0, 3}, {1, 2, 5}, {2, 1, 4}, {3, -1, 1}};
    for (const auto& c : cases) {
        // The count of remaining actions starts at bit 4 of the word, so 3 is written as 0x30. The
        // assignment also clears the other bits.
        full.record.stateWord = c.remaining << 4;
        EXPECT_EQ(vela::mt::GetActionNumber12(&full.unit), c.number) << c.remaining;
        EXPECT_EQ(pilot.GetActionCode12(), c.code) << c.remaining;
        // Number 0 still counts as having a number; only a negative one means none.
        EXPECT_EQ(pilot.HasActionNumber12(), c.number >= 0) << c.remaining;
    }
    full.record.stateWord = 1u << 4;
    EXPECT_TRUE(vela::mt::IsSecondOfTwoActions(&full.unit));
    // Without skill 12 among the definition's skills: code 2.
    full.pilotData.definitionSkills[0].id = 0;
    EXPECT_EQ(pilot.GetActionCode12(), 2);
}

TEST(ServicerTest, GrowthAndUpgradeTakeTheLowBytes) {
    FullUnit full;
    vela::mt::ChangeRecord record;
    // Only the low byte counts: 0x0103 adds 3, not 259, and 0x0202 below adds 2. The high bytes
    // are set so that a full-width addition would fail the checks.
    record.levelStep = 0x0103;
    record.killIncrement = 7;
    record.weaponLevelStep = 0x0202;
    ASSERT_TRUE(vela::mt::PilotServicer(&full.unit).AddGrowth(record));
    ASSERT_TRUE(vela::mt::RobotServicer(&full.unit).AddWeaponUpgrade(record));
    // The data start at zero, so each result equals its step.
    EXPECT_EQ(full.pilotData.level, 3);
    EXPECT_EQ(full.pilotData.killCount, 7);
    EXPECT_EQ(full.robotData.weaponUpgradeLevel, 2);
}

TEST(ServicerTest, GroupRecordFields) {
    FullUnit full;
    const vela::mt::UnitServicer group(&full.unit);
    // The cell is stored in 16 unsigned bits, so -1 reads back as 65535. The getters' own -1 is
    // thus left to mean that there is no record.
    group.SetMapCell(-1, -1);
    EXPECT_EQ(full.record.cellX, 0xFFFF);
    EXPECT_EQ(group.GetMapCellX(), 65535);
    EXPECT_EQ(group.GetMapCellY(), 65535);
    // The cell test and the cell pair use the low byte: 0x105 is compared and returned as 5.
    group.SetMapCell(0x105, 7);
    EXPECT_TRUE(group.IsAtCell(5, 7));
    int32_t x = 0, y = 0;
    ASSERT_TRUE(group.GetCellPair(x, y));
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 7);

    ASSERT_TRUE(group.ResetAiState());
    EXPECT_EQ(full.record.aiControl, 1);
    EXPECT_EQ(full.record.aiValue1, -1);
    // The reset values are all ones in their own width and are read unsigned, which keeps them
    // apart from the -1 answered without a record.
    EXPECT_EQ(group.GetAiResult(), 0xFFFF);
    EXPECT_EQ(group.GetAiMarker(), 0xFF);
    // x still holds 5 from the cell pair, so the -1 below shows that the call wrote it.
    ASSERT_TRUE(group.GetLastThinkTo(x, y));
    EXPECT_EQ(x, -1);

    ASSERT_TRUE(group.PlaceOnMap(ActivationRequest{0x103, 4, 0x21}));
    EXPECT_TRUE(vela::mt::IsPlaced(&full.unit));
    EXPECT_TRUE(vela::mt::IsAiControlledOnMap(&full.unit));
    EXPECT_TRUE(vela::mt::IsAiControlledWithActionsSpent(&full.unit));
    EXPECT_EQ(group.GetFacing(), 0x21);
    // The facing is kept whole, but the mask has 32 bits, so 33 selects bit 33 - 32 = 1.
    EXPECT_TRUE(group.IsFacingInMask(1u << 1));  // 0x21 mod 32
}

TEST(ServicerTest, WeaponsOfAValidTable) {
    FullUnit full;
    full.weapon.basePower = 1200;
    full.weapon.slotNumber = 4;
    const vela::mt::WeaponServicer weapons(&full.unit);
    EXPECT_EQ(weapons.GetWeapon(0), &full.weapon);
    // The table has slots 0 to 20; 21 is the first index past the end.
    EXPECT_EQ(weapons.GetWeapon(21), nullptr);
    EXPECT_EQ(weapons.GetWeapon(-1), nullptr);
    EXPECT_EQ(weapons.GetSlotId(&full.weapon), 4);
    EXPECT_TRUE(weapons.IsAttackWeapon(&full.weapon));
    WeaponRecord* const* begin = nullptr;
    WeaponRecord* const* end = nullptr;
    ASSERT_TRUE(weapons.GetWeaponRange(&begin, &end));
    // The range spans the slots, not the weapons carried: only slot 0 is filled here, so a caller
    // has to skip null entries.
    EXPECT_EQ(end - begin, 21);
    // Without a gauge pointer the table is not valid.
    full.table.gauges[0] = nullptr;
    // The servicer was built while the table was valid, so this shows that validity is judged at
    // each call and not remembered from the attach.
    EXPECT_EQ(weapons.GetWeapon(0), nullptr);
}

}  // namespace

namespace {

TEST(WeaponServicerValues, OwnWeaponsOnly) {
    testsupport::World world;
    Coordinator* unit = world.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
    ASSERT_NE(unit, nullptr);
    const vela::mt::WeaponServicer weapons(unit);
    WeaponRecord* own = nullptr;
    // Takes the first filled slot, so the test does not depend on where the demo robot carries its
    // weapons.
    for (int32_t i = 0; i < 21 && own == nullptr; ++i) own = weapons.GetWeapon(i);
    ASSERT_NE(own, nullptr);
    EXPECT_GT(weapons.GetPowerIfOwn(own), 0);
    EXPECT_GE(weapons.GetMaxRange(own), weapons.GetMinRange(own));
    // The unit forms answer the same.
    EXPECT_EQ(vela::mt::GetMaxRange(unit, own), weapons.GetMaxRange(own));
    EXPECT_EQ(vela::mt::GetMinRange(unit, own), weapons.GetMinRange(own));
    EXPECT_EQ(vela::mt::GetMaxRange(nullptr, own), 0);
    // Ownership goes by the record's address, so even an exact copy earns power 0.
    WeaponRecord foreign = *own;  // the same values, not one of the unit's records
    EXPECT_EQ(weapons.GetPowerIfOwn(&foreign), 0);
    EXPECT_EQ(weapons.GetPowerIfOwn(nullptr), 0);
    EXPECT_FALSE(weapons.IsUsableAfterMoveAt(21));
    // The weapon is real and only the unit is missing; the cost is then 0, not -1.
    EXPECT_EQ(vela::mt::WeaponServicer(static_cast<Coordinator*>(nullptr)).GetEnCost(own), 0);
}

}  // namespace
