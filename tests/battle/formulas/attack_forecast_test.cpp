// The damage forecast the unit rules and the AI ask for before a battle.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "rules/providers/battle_forecast.h"
#include "battle/formulas/attack_fixture.h"
#include "data/squads/tag_dun.h"

namespace attacktest {
namespace {

// Checks ForecastDamage against a base of 1000, the damage the fixture's two fighters give when a
// case changes nothing. A case alters a value or two of the fighters, Forecast hands them over as
// squads, units, robots and weapon, and the truncated result must match exactly.
class AttackForecastTest : public AttackWorld {
protected:
    int32_t Forecast(int32_t kind, int32_t defending) {
        return ForecastDamage(attacker_.tag, attacker_.unit, attacker_.unit->robot, attacker_.weapon, defender_.tag,
                              defender_.unit, defender_.unit->robot, kind, defending);
    }
};

// Two rows stack several steps. Spirits 5 and 4 give 1000 / 4 = 250, then 250 / 8 = 31. Armour
// 5000 outweighs a power of 1000, so the raw damage is held at 10; the support form and defending
// still cut that to 5 and then 3, below the floor.
TEST_F(AttackForecastTest, FormsAndDefences) {
    struct Case {
        const char* what;
        std::function<void(Fighter& a, Fighter& d)> arrange;
        int32_t kind, defending, expected;
    };
    auto none = [](Fighter&, Fighter&) {};
    const std::vector<Case> cases = {
        {"normal form", none, 2, 0, 1000},
        {"kinds past 2 are the normal form", none, 7, 0, 1000},
        {"support form: half", none, 0, 0, 500},
        {"kind 1 is the support form too", none, 1, 0, 500},
        {"no surround in a forecast", [](Fighter&, Fighter& d) { d.tag->State().stateFlags |= 3u << 7; }, 2, 0,
         1000},
        {"spirit 1: x2", [](Fighter& a, Fighter&) { a.GiveSpirit(1); }, 2, 0, 2000},
        {"spirit 2: x2 + a fifth", [](Fighter& a, Fighter&) { a.GiveSpirit(2); }, 2, 0, 2200},
        {"spirits do not double the support form", [](Fighter& a, Fighter&) { a.GiveSpirit(2); }, 0, 0, 500},
        {"defending: 60 percent", none, 2, 1, 600},
        {"a shield bearer defending: 40 percent", [](Fighter&, Fighter& d) { d.GiveShield(); }, 2, 1, 400},
        {"spirit 5 on the defender: a quarter", [](Fighter&, Fighter& d) { d.GiveSpirit(5); }, 2, 0, 250},
        {"spirits 5 and 4 both: 1000 / 4 / 8", [](Fighter&, Fighter& d) { d.GiveSpirit(5); d.GiveSpirit(4); }, 2, 0,
         31},
        {"byte 105 bit 6: a tenth", [](Fighter&, Fighter& d) { d.GiveTenthDamage(); }, 2, 0, 100},
        {"the raw floor of 10 before the forecast's steps", [](Fighter&, Fighter& d) { d.Robot().armour = 5000; },
         0, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // gtest has already called SetUp and will call TearDown at the end, so this order keeps
        // the calls paired. Arranging must wait for the new SetUp, which replaces both fighters.
        TearDown();
        SetUp();
        c.arrange(attacker_, defender_);
        EXPECT_EQ(Forecast(c.kind, c.defending), c.expected);
    }
}

TEST_F(AttackForecastTest, MissingParticipantsForecastNothing) {
    // No attacking unit or no weapon gives 0, not the floor of 10.
    EXPECT_EQ(ForecastDamage(attacker_.tag, nullptr, nullptr, attacker_.weapon, defender_.tag, defender_.unit,
                             defender_.unit->robot, 2, 0),
              0);
    EXPECT_EQ(ForecastDamage(attacker_.tag, attacker_.unit, attacker_.unit->robot, nullptr, defender_.tag,
                             defender_.unit, defender_.unit->robot, 2, 0),
              0);
    // Squads are optional: with both null, the units, robots and weapon still give the full 1000.
    EXPECT_EQ(ForecastDamage(nullptr, attacker_.unit, attacker_.unit->robot, attacker_.weapon, nullptr,
                             defender_.unit, defender_.unit->robot, 2, 0),
              1000);
}

}  // namespace
}  // namespace attacktest
