// Raw damage and the damage of one hit, on two units built the way the game holds them.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

#include "battle/formulas/attack_damage.h"
#include "battle/formulas/attack_fixture.h"
#include "data/records/group_record.h"
#include "data/squads/tag_dun.h"

namespace attacktest {
namespace {

using Arrange = std::function<void(Fighter& a, Fighter& d)>;

class AttackDamageTest : public AttackWorld {
protected:
    int32_t Raw(int32_t realBattle = 0) {
        return ComputeRawDamage(MemberOf(attacker_.side, 0), attacker_.weapon, MemberOf(defender_.side, 0),
                                realBattle, nullptr, nullptr);
    }
    DamageRecord Hit(const AttackStep& step, HitChancePair hit = {100, 100}, int32_t skillOutcome = 0,
                     int32_t skillId = -1) {
        return ComputeDamage(step, attacker_.side, 0, defender_.side, 0, hit, skillOutcome, skillId, nullptr,
                             nullptr);
    }
};

TEST_F(AttackDamageTest, RawDamage) {
    struct Case {
        const char* what;
        Arrange arrange;
        int32_t realBattle;
        int32_t expected;
    };
    const std::vector<Case> cases = {
        {"(100 + 100) x 1000 / 200", [](Fighter&, Fighter&) {}, 0, 1000},
        {"weapon kind 1 takes stat 2", [](Fighter& a, Fighter&) { a.weapon->weaponKind = 1; a.SetStat(2, 50); }, 0,
         750},
        {"armour 400 with the defender's Will 100 and stat 3 of 100",
         [](Fighter&, Fighter& d) { d.Robot().armour = 400; }, 0, 600},
        {"armour x (Will 150 + stat 3 50) / 200",
         [](Fighter&, Fighter& d) { d.Robot().armour = 400; d.Pilot().will = 150; d.SetStat(3, 50); }, 0, 600},
        {"below 10 becomes 10", [](Fighter&, Fighter& d) { d.Robot().armour = 995; }, 0, 10},
        {"armour above the base: 10", [](Fighter&, Fighter& d) { d.Robot().armour = 3000; }, 0, 10},
        {"weapon rank 0 on the air layer: 110 percent",
         [](Fighter& a, Fighter& d) { a.weapon->terrainRanks[0] = 0; d.tag->State().layer = 0; }, 0, 1100},
        {"rank 2 on the ground layer: 80 percent",
         [](Fighter& a, Fighter& d) { a.weapon->terrainRanks[1] = 2; d.tag->State().layer = 1; }, 0, 800},
        {"smaller attacker: class 0 against 3 gives 70 percent",
         [](Fighter&, Fighter& d) { d.unit->robot->definition->sizeClass = 3; }, 0, 700},
        {"skill 68 level 2 narrows the gap",
         [](Fighter& a, Fighter& d) { d.unit->robot->definition->sizeClass = 3; a.GiveSkill(0, 68, 2); }, 0, 900},
        {"skill 68 never lifts above the own class",
         [](Fighter& a, Fighter& d) { d.unit->robot->definition->sizeClass = 3; a.GiveSkill(0, 68, 6); }, 0, 1000},
        {"larger attacker: class 3 against 0 gives 130 percent",
         [](Fighter& a, Fighter&) { a.unit->robot->definition->sizeClass = 3; }, 0, 1300},
        {"a size-gap weapon takes at least 100 percent",
         [](Fighter& a, Fighter& d) {
             d.unit->robot->definition->sizeClass = 3;
             a.weapon->attributes |= 0x100;
         },
         0, 1000},
        {"the forest's defence 10 where the position counts",
         [](Fighter&, Fighter&) { SetTerrain(6, 5, 1); }, 0, 900},
        {"doubled with skill 20",
         [](Fighter&, Fighter& d) { SetTerrain(6, 5, 1); d.GiveSkill(0, 20); }, 0, 800},
        {"not on the air layer of a land cell",
         [](Fighter&, Fighter& d) { SetTerrain(6, 5, 1); d.tag->State().layer = 0; }, 0, 1000},
        {"surround level 2 in a real battle: 110 percent",
         [](Fighter&, Fighter& d) { d.tag->State().stateFlags |= 2u << 7; }, 1, 1100},
        {"and none in a forecast", [](Fighter&, Fighter& d) { d.tag->State().stateFlags |= 2u << 7; }, 0, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        c.arrange(attacker_, defender_);
        EXPECT_EQ(Raw(c.realBattle), c.expected);
    }
}

}  // namespace
}  // namespace attacktest
