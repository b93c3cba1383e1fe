// The roster wrapper's AI and rule services over squads on a stage map.
#include <gtest/gtest.h>

#include <deque>

#include "data/ai/ai_flag_word.h"
#include "data/providers/battle_evaluation.h"
#include "data/lists/unit_list_mng.h"
#include "data/roster/wrap_rule_services.h"
#include "rules/squads/squad_fixture.h"

namespace {

using rask::mt::TagDun;
using vela::mt::Coordinator;

class WrapRuleServicesTest : public ruletest::SquadWorld {
protected:
    void SetUp() override {
        SquadWorld::SetUp();
        GetAiFlagWord() = 0;
    }
    void TearDown() override {
        GetAiFlagWord() = 0;
        SquadWorld::TearDown();
    }

    // The unit's own map cell (its group record), apart from its squad's position.
    void SetCell(Coordinator* unit, uint8_t x, uint8_t y) {
        RobotGroupRecord& record = records_.emplace_back();
        record.cellX = x;
        record.cellY = y;
        unit->SetGroupRecord(&record);
    }

    // A unit whose attack deals 1000: stats 1..3 at 100, 4..6 at 0, Will 100, and a weapon of power 1000 with rank
    // 1 on every terrain in slot 0.
    static constexpr int32_t kFighterDamage = 1000;
    Coordinator* Fighter() {
        Coordinator* unit = Make();
        WeaponRecord& weapon = Arm(unit, 0, {.power = 1000, .maxRange = 3});
        for (uint8_t& rank : weapon.terrainRanks) rank = 1;
        constexpr int kSlot[6] = {0, 1, 4, 5, 2, 3};
        for (int n = 0; n < 6; ++n) unit->pilot->data->stats[kSlot[n]] = n < 3 ? 100 : 0;
        unit->pilot->data->will = 100;
        unit->robot->data->maxHp = unit->robot->data->hp = 5000;
        return unit;
    }

    std::deque<RobotGroupRecord> records_;
};

TEST_F(WrapRuleServicesTest, ReachIsTheSquadTestWhenBothHaveSquadsElseTheCellRange) {
    Coordinator* unit = Make();
    Arm(unit, 0, {.minRange = 1, .maxRange = 2});
    Place(unit, 0, 5, 5);
    SetCell(unit, 5, 5);
    struct Case {
        const char* name;
        int32_t side;  // -1: the target has no squad
        int16_t squadX;
        uint8_t cellX;
        bool reach;
    };
    const Case cases[] = {
        {"hostile squad next to it, cells 3 apart", 4, 6, 8, true},
        {"friendly squad next to it, cells 2 apart", 0, 6, 7, false},
        {"hostile squad 3 away, cells 1 apart", 4, 8, 6, false},
        {"no squad, cells 2 apart", -1, 0, 7, true},
        {"no squad, cells 3 apart", -1, 0, 8, false},
    };
    for (const Case& c : cases) {
        Coordinator* target = Make();
        if (c.side >= 0) Place(target, c.side, c.squadX, 5);
        SetCell(target, c.cellX, 5);
        EXPECT_EQ(vela::mt::CanReachTarget(unit, target, 0), c.reach) << c.name;
    }
    EXPECT_FALSE(vela::mt::CanReachTarget(unit, nullptr, 0));
}

TEST_F(WrapRuleServicesTest, ReachTestIsAnOwnAttackOnlyWhileTheAiHasADestination) {
    // A map weapon serves an own attack, never a counter-attack.
    Coordinator* unit = Make();
    Arm(unit, 0, {.minRange = 1, .maxRange = 2, .mapKind = 1});
    Place(unit, 0, 5, 5);
    Place(Make(), 4, 6, 5);
    EXPECT_FALSE(vela::mt::TestReach(unit, 0, 0));
    GetAiFlagWord() |= 0x4u;
    EXPECT_TRUE(vela::mt::TestReach(unit, 0, 0));
    EXPECT_FALSE(vela::mt::TestReach(Make(), 0, 0));  // no squad
}

TEST_F(WrapRuleServicesTest, BattleSimulationRebuildsTheSquadsOnceThenGivesUp) {
    Coordinator* unit = Fighter();
    Coordinator* target = Fighter();
    const WeaponRecord& weapon = *unit->robot->weapons->weapons[0];
    Place(unit, 4, 5, 5);
    TagDun* targetTag = Place(target, 0, 6, 5);

    // Stats 1 and Will of 100, power 1000 at coefficient 100 and no armour: the attack deals 1000.
    EXPECT_EQ(vela::mt::SimulateBattle(unit, unit->robot, &weapon, target, target->robot, 2), kFighterDamage);
    EXPECT_EQ(vela::mt::SimulateBattle(unit, unit->robot, &weapon, target, target->robot), kFighterDamage);

    // The target lost track of its squad: the squads are rebuilt and the battle goes ahead.
    ASSERT_TRUE(target->SetOwnerTag(nullptr));
    EXPECT_EQ(vela::mt::SimulateBattle(unit, unit->robot, &weapon, target, target->robot, 0), kFighterDamage);
    EXPECT_EQ(target->owner, targetTag);

    // A robot that no squad holds in that unit stays failing; a missing argument never gets that far; a weapon the
    // robot does not carry makes no attack.
    Coordinator* stranger = Make();
    const WeaponRecord foreign{};
    EXPECT_EQ(vela::mt::SimulateBattle(unit, unit->robot, &weapon, target, stranger->robot, 0), 0);
    EXPECT_EQ(vela::mt::SimulateBattle(unit, unit->robot, nullptr, target, target->robot, 0), 0);
    EXPECT_EQ(vela::mt::SimulateBattle(unit, nullptr, &weapon, target, target->robot, 0), 0);
    EXPECT_EQ(vela::mt::SimulateBattle(unit, unit->robot, &foreign, target, target->robot, 0), 0);
}

TEST_F(WrapRuleServicesTest, AttackEvaluationNeedsFullUnitsAndIsNeverNegative) {
    Coordinator* unit = Fighter();
    Coordinator* target = Fighter();
    Place(unit, 4, 5, 5);
    Place(target, 0, 6, 5);
    WeaponRecord& weapon = *unit->robot->weapons->weapons[0];
    EXPECT_EQ(vela::mt::EvaluateAttack(unit, target, &weapon), kFighterDamage);
    // An attack the unit cannot make (Will below the weapon's need) is negative, and raised to 0 here.
    weapon.requiredWill = 101;
    EXPECT_EQ(EvaluateUnitAttack(unit, unit->robot, &weapon, target, target->robot, 0), -1);
    EXPECT_EQ(vela::mt::EvaluateAttack(unit, target, &weapon), 0);
    weapon.requiredWill = 0;
    Coordinator* noPilot = Make();
    noPilot->ClearPilot();
    Coordinator* noRobot = Make();
    noRobot->ClearRobot();
    EXPECT_EQ(vela::mt::EvaluateAttack(noPilot, target, &weapon), 0);
    EXPECT_EQ(vela::mt::EvaluateAttack(unit, noRobot, &weapon), 0);
    EXPECT_EQ(vela::mt::EvaluateAttack(unit, nullptr, &weapon), 0);
}

// The battle calculation gives no map-weapon target rows: the list is emptied and nothing is collected, with or
// without squads on both sides.
TEST_F(WrapRuleServicesTest, MapWeaponTargetsEmptyTheList) {
    Coordinator* unit = Make();
    Coordinator* target = Make();
    Place(unit, 0, 5, 5);
    Place(target, 4, 6, 5);
    Coordinator* loose = Make();
    CoordinatorListMng list;
    ASSERT_TRUE(list.Append(unit));
    EXPECT_FALSE(vela::mt::CollectMapWeaponTargets(unit, target, 1, list));
    EXPECT_EQ(list.Count(), 0);
    ASSERT_TRUE(list.Append(unit));
    EXPECT_FALSE(vela::mt::CollectMapWeaponTargets(unit, loose, 1, list));
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(WrapRuleServicesTest, SquadTargetsAddTheirFirstUnits) {
    Coordinator* unit = Make();
    Arm(unit, 0, {.minRange = 1, .maxRange = 2});
    Place(unit, 0, 5, 5);
    Coordinator* near = Make();
    Coordinator* two = Make();
    Place(near, 4, 6, 5);
    Place(two, 4, 5, 7);
    Place(Make(), 0, 4, 5);  // friendly
    Place(Make(), 4, 8, 5);  // out of range
    CoordinatorListMng list;
    ASSERT_TRUE(list.Append(unit));  // kept
    EXPECT_TRUE(vela::mt::CollectTargetsOfSquad(unit, 0, 0, 0, list));
    ASSERT_EQ(list.Count(), 3);
    EXPECT_TRUE(vela::mt::HasTargetsOfSquad(unit, 0, 0, 0));
    EXPECT_FALSE(vela::mt::HasTargetsOfSquad(unit, 1, 0, 0));  // empty slot
    EXPECT_FALSE(vela::mt::HasTargetsOfSquad(Make(), 0, 0, 0));  // no squad
}

}  // namespace
