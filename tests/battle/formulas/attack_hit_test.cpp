// The hit chance of a battle side's participant against another, and the estimate outside battle.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "battle/formulas/attack_damage.h"
#include "battle/formulas/attack_fixture.h"
#include "data/squads/tag_dun.h"

namespace attacktest {
namespace {

using HitArrange = std::function<void(Fighter& a, Fighter& d)>;

// Checks the hit chance in two forms: between two battle sides, and as an estimate from units
// alone. The fixture stands the fighters one cell apart with equal stats, so the battle form
// starts at 12, purely from distance, and a case's change shows as the difference from 12. The
// estimate has no distance term and starts at 0.
class AttackHitTest : public AttackWorld {};

// The raw number may go negative, while the value is floored at 0. The floor is applied to the
// base hit before the modifiers and again at the end: at distance 10 the base is -15, so spirit
// 6's 30 makes the raw number 15 but the value 0 + 30 = 30.
TEST_F(AttackHitTest, HitChancePair) {
    struct Case {
        const char* what;
        HitArrange arrange;
        HitChancePair expected;
    };
    const std::vector<Case> cases = {
        {"even at distance 1: 3 x (5 - 1)", [](Fighter&, Fighter&) {}, {12, 12}},
        {"distance 2: 9", [](Fighter& a, Fighter&) { a.tag->SetMapXY(4, 5); }, {9, 9}},
        {"distance 5: 0", [](Fighter& a, Fighter&) { a.tag->SetMapXY(1, 5); }, {0, 0}},
        {"distance 10: -15, the value floored", [](Fighter& a, Fighter&) { a.tag->SetMapXY(6, 15); },
         {0, -15}},
        {"surplus 50 against class 0 gives 5", [](Fighter& a, Fighter&) { a.weapon->baseHit = 50; }, {17, 17}},
        {"deficit 50 against class 0 gives -500",
         [](Fighter&, Fighter& d) { d.SetStat(5, 50); }, {0, -488}},
        {"surplus 50 against class 5 gives 80", [](Fighter& a, Fighter& d) {
             // 50 x 160 / 100 = 80, and the 12 for distance is added after the class scaling,
             // giving 92.
             a.weapon->baseHit = 50;
             d.unit->robot->definition->sizeClass = 5;
         },
         {92, 92}},
        {"sight and stat 6 on the attacker, mobility and stat 5 on the defender", [](Fighter& a, Fighter& d) {
             // Class 2 has a coefficient of 100, so the surplus 30 + 40 - 20 - 10 = 40 passes
             // unscaled and joins the 12. With the fixture's class 0 it would shrink to 4.
             d.unit->robot->definition->sizeClass = 2;
             a.Robot().sight = 30;
             a.SetStat(6, 40);
             d.Robot().mobility = 20;
             d.SetStat(5, 10);
         },
         {52, 52}},
        {"spirit 3 on the defender beats spirit 7 on the attacker",
         [](Fighter& a, Fighter& d) { a.GiveSpirit(7); d.GiveSpirit(3); }, {0, 0}},
        {"spirit 34 is spirit 3's flag", [](Fighter&, Fighter& d) { d.GiveSpirit(34); }, {0, 0}},
        {"spirit 7: 400", [](Fighter& a, Fighter&) { a.GiveSpirit(7); }, {400, 400}},
        {"spirit 8 is spirit 7's flag", [](Fighter& a, Fighter& d) { a.GiveSpirit(8); d.GiveSpirit(6); },
         {400, 400}},
        {"support from another squad: +20", [](Fighter& a, Fighter&) { a.side.kind = 1; }, {32, 32}},
        {"support from the own squad: nothing", [](Fighter& a, Fighter&) { a.side.kind = 2; }, {12, 12}},
        {"spirit 6 on the attacker: +30", [](Fighter& a, Fighter&) { a.GiveSpirit(6); }, {42, 42}},
        {"spirit 6 on the defender: -30", [](Fighter&, Fighter& d) { d.GiveSpirit(6); }, {0, -18}},
        {"evading halves", [](Fighter& a, Fighter& d) { a.weapon->baseHit = 90; d.side.action = 2; }, {10, 10}},
        {"evading halves toward zero",
         [](Fighter& a, Fighter& d) { a.tag->SetMapXY(6, 15); d.side.action = 2; }, {0, -7}},
        {"the value starts from the floored base hit",
         [](Fighter& a, Fighter&) { a.tag->SetMapXY(6, 15); a.GiveSpirit(6); }, {30, 15}},
        {"spirit 24 on the attacker squad's crew halves the base hit", [](Fighter& a, Fighter&) { a.GiveSpirit(24); },
         {6, 6}},
        {"and doubles a negative one", [](Fighter& a, Fighter&) { a.tag->SetMapXY(6, 15); a.GiveSpirit(24); },
         {0, -30}},
        {"debuff level 2: +10", [](Fighter&, Fighter& d) { d.tag->State().byte77 = 2; }, {22, 22}},
        {"a part of surround immunity cancels the debuff", [](Fighter&, Fighter& d) {
             // A high debuff level is set so that the plain 12 can only come from the part
             // cancelling it.
             d.tag->State().byte77 = 9;
             Part(5).special107 = 6;
             Equip(d.unit, 1, 5);
         },
         {12, 12}},
        {"the defender's forest cell: -10 evasion", [](Fighter&, Fighter&) { SetTerrain(6, 5, ruletest::kTerrainForest); }, {2, 2}},
        {"doubled with skill 20", [](Fighter&, Fighter& d) { SetTerrain(6, 5, ruletest::kTerrainForest); d.GiveSkill(0, 20); }, {0, -8}},
        {"not on the air layer", [](Fighter&, Fighter& d) { SetTerrain(6, 5, ruletest::kTerrainForest); d.tag->State().layer = 0; },
         {12, 12}},
        {"a protagonist's setting 40 adds 5 to the accuracy (class 2: 100 percent)", [](Fighter& a, Fighter& d) {
             // The setting raises accuracy before the class scaling. With class 0 the 5 points
             // would come to 5 x 10 / 100 = 0 and leave no trace, hence class 2.
             a.MakeProtagonist(0, 40);
             d.unit->robot->definition->sizeClass = 2;
         },
         {17, 17}},
        {"a setting of 0 takes nothing from the evasion", [](Fighter&, Fighter& d) {
             // A setting of 0 must not count as a negative bonus, which would lift the chance
             // above 12.
             d.MakeProtagonist(3, 0);
             d.unit->robot->definition->sizeClass = 2;
         },
         {12, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        // A new world for each row drops the spirits, terrain and parts of the one before; arrange
        // then works on the newly made fighters.
        SetUp();
        c.arrange(attacker_, defender_);
        const HitChancePair pair = attacker_.side.ComputeHitChance(0, defender_.side, 0, nullptr, nullptr);
        EXPECT_EQ(pair.value, c.expected.value);
        EXPECT_EQ(pair.raw, c.expected.raw);
    }
}

// An absent participant gives a raw chance of 0. The raw number is compared because the floored
// value would read 0 for a mere deficit too. The accessors answer a bad index with null, or with
// -1 for a weapon slot.
TEST_F(AttackHitTest, MissingParticipantGivesNoChance) {
    const BattleSide empty;
    EXPECT_EQ(attacker_.side.ComputeHitChance(0, empty, 0, nullptr, nullptr).raw, 0);
    EXPECT_EQ(attacker_.side.ComputeHitChance(4, defender_.side, 0, nullptr, nullptr).raw, 0);
    EXPECT_EQ(attacker_.side.Robot(0), attacker_.unit->robot);
    EXPECT_EQ(attacker_.side.Pilot(-1), nullptr);
    EXPECT_EQ(attacker_.side.WeaponSlot(4), -1);
}

// The surplus is floored at 0 before anything is added, so a deficit is not magnified by class 0
// as it is in battle. Spirit 3 gives 0 even against spirit 7, and spirit 7's 400 is returned whole
// even when halving is asked for.
TEST_F(AttackHitTest, EstimateOutsideBattle) {
    struct Case {
        const char* what;
        HitArrange arrange;
        int32_t halve;
        int32_t expected;
    };
    const std::vector<Case> cases = {
        {"stat 6 + sight + weapon hit - stat 5 - mobility", [](Fighter& a, Fighter& d) {
             // 40 + 30 + 50 - 20 - 10 = 90, kept whole by class 2.
             a.SetStat(6, 40);
             a.Robot().sight = 30;
             a.weapon->baseHit = 50;
             d.SetStat(5, 20);
             d.Robot().mobility = 10;
             d.unit->robot->definition->sizeClass = 2;
         },
         0, 90},
        {"class 0 scales a surplus down", [](Fighter& a, Fighter&) { a.weapon->baseHit = 90; }, 0, 9},
        {"a deficit counts as 0", [](Fighter&, Fighter& d) { d.SetStat(5, 20); }, 0, 0},
        {"spirit 6 both ways", [](Fighter& a, Fighter& d) {
             a.GiveSpirit(6);
             d.unit->robot->definition->sizeClass = 2;
             a.weapon->baseHit = 10;
         },
         0, 40},
        {"halved with flag 2", [](Fighter& a, Fighter& d) {
             // An odd number shows that halving truncates: 51 / 2 = 25.
             a.weapon->baseHit = 51;
             d.unit->robot->definition->sizeClass = 2;
         },
         2, 25},
        {"spirit 3 on the defender", [](Fighter& a, Fighter& d) { a.GiveSpirit(7); d.GiveSpirit(3); }, 0, 0},
        {"spirit 7 on the attacker", [](Fighter& a, Fighter&) { a.GiveSpirit(7); }, 2, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        c.arrange(attacker_, defender_);
        EXPECT_EQ(EstimateHitChance(attacker_.unit, attacker_.weapon, defender_.unit, defender_.unit->robot, c.halve),
                  c.expected);
    }
}

}  // namespace
}  // namespace attacktest
