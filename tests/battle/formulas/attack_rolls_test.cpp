// The critical, shield and defensive-skill rolls and the barrier choice of an attack step. From seed 1 the first
// roll draws 41.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

#include "battle/formulas/attack_fixture.h"
#include "battle/formulas/attack_rolls.h"
#include "data/squads/tag_dun.h"
#include "rules/unit_rule_values.h"

namespace attacktest {
namespace {

using RollArrange = std::function<void(Fighter& a, Fighter& d, BattleScriptOverride& row)>;

// Drives the random parts of an attack step with a known generator state, so that a chance can be
// tested to the point. RunRolls rebuilds the world for each RollCase, arranges it, seeds the
// generator and calls the roll under test with the case's script words and hit value. Since the
// first draw is 41 and a roll succeeds only when the draw is below the chance, 42 succeeds and 41
// fails. The barrier tests use no RollCase and compare the whole outcome instead.
struct RollCase {
    const char* what;
    RollArrange arrange;
    bool expected;
    int32_t hit = 90;
};

class AttackRollsTest : public AttackWorld {
protected:
    // The roll is any callable that takes the step and the hit value and returns whether it
    // succeeded.
    template <typename Roll>
    void RunRolls(const std::vector<RollCase>& cases, Roll roll) {
        for (const RollCase& c : cases) {
            SCOPED_TRACE(c.what);
            TearDown();
            SetUp();
            // A new row for each case, so no word set by one case can force the result of the
            // next.
            BattleScriptOverride row;
            c.arrange(attacker_, defender_, row);
            // Seeding comes last, after SetUp and arrange, so that nothing they might draw can
            // shift the 41 away from the roll.
            SeedRolls();
            // The step only points at the local row, so the roll must not keep it after returning.
            EXPECT_EQ(roll(AttackStep{.overrides = &row}, c.hit), c.expected);
        }
    }
    // The attacker's squad as a computer squad (control byte bit 0).
    static void MakeComputer(Fighter& f) { f.tag->State().aiBits |= 1; }
    // The bit is added with OR, so flags already set on the squad stay.
    static void SetRuntimeFlag(Fighter& f, int32_t bit) { f.tag->State().exActionFlags |= 1u << bit; }
};

// The chance is the attacker's stat 4 less the defender's, plus the weapon's critical, and a
// quarter of that for a computer squad. Word 5 overrides it: 1 forces a critical, 2 makes the
// chance 100 and 3 forbids it, even for a support pilot whose skill would make it certain.
TEST_F(AttackRollsTest, Critical) {
    const std::vector<RollCase> cases = {
        {"chance 42 (weapon critical)", [](Fighter& a, Fighter&, auto&) { a.weapon->baseCritical = 42; }, true},
        {"chance 41", [](Fighter& a, Fighter&, auto&) { a.weapon->baseCritical = 41; }, false},
        {"stat 4 of both pilots", [](Fighter& a, Fighter& d, auto&) {
             // 70 - 28 = 42, one above the draw.
             a.SetStat(4, 70);
             d.SetStat(4, 28);
         },
         true},
        {"a computer squad's chance is quartered: 168 / 4", [](Fighter& a, Fighter&, auto&) {
             MakeComputer(a);
             // 168 / 4 = 42 succeeds; the next case's 167 / 4 truncates to 41 and fails.
             a.weapon->baseCritical = 168;
         },
         true},
        {"167 / 4", [](Fighter& a, Fighter&, auto&) {
             MakeComputer(a);
             a.weapon->baseCritical = 167;
         },
         false},
        {"a role-1 support pilot with skill 2 always", [](Fighter& a, Fighter&, auto&) {
             a.side.kind = 1;
             a.GiveSkill(0, 2);
         },
         true},
        {"not from the own squad", [](Fighter& a, Fighter&, auto&) {
             a.side.kind = 2;
             a.GiveSkill(0, 2);
         },
         false},
        {"unless word 5 forbids it", [](Fighter& a, Fighter&, BattleScriptOverride& row) {
             a.side.kind = 1;
             a.GiveSkill(0, 2);
             row.words[5] = 3;
         },
         false},
        {"word 5 = 2: chance 100", [](Fighter&, Fighter&, BattleScriptOverride& row) { row.words[5] = 2; }, true},
        {"word 5 = 1", [](Fighter&, Fighter& d, BattleScriptOverride& row) {
             // Stat 4 of 500 on the defender sinks the computed chance, so success can only come
             // from the forcing word.
             d.SetStat(4, 500);
             row.words[5] = 1;
         },
         true},
        {"runtime flag bit 2", [](Fighter& a, Fighter&, auto&) { SetRuntimeFlag(a, 2); }, true},
    };
    RunRolls(cases, [this](const AttackStep& step, int32_t) {
        // The attacker's spirits are passed in as a word read from its crew, which lets the next
        // test hand over a word of its own.
        return RollCritical(step, attacker_.side, 0, defender_.side, 0, GetCrewSpiritFlags(attacker_.unit), nullptr,
                            nullptr);
    });
}

// Kind 1 with skill 2 would be critical whatever the draw, so a false result shows that these
// spirits are stronger than the skill.
TEST_F(AttackRollsTest, CriticalCrewSpiritsForbidIt) {
    attacker_.side.kind = 1;
    attacker_.GiveSkill(0, 2);
    for (const int32_t spirit : {1, 2}) {
        SeedRolls();
        uint32_t word = 0;
        // The word is 1 for spirit 1 and 2 for spirit 2. It goes straight to the roll, and no
        // spirit is set on the pilot.
        word |= spirit == 1 ? 1u : 2u;  // spirit n is flag bit n
        EXPECT_FALSE(RollCritical(AttackStep{}, attacker_.side, 0, defender_.side, 0, word, nullptr, nullptr));
    }
}

TEST_F(AttackRollsTest, CriticalChanceNeverBelowOne) {
    // A computer squad with nothing: 0 / 4 = 0, raised to 1. The fourth draw from seed 1 is 0.
    MakeComputer(attacker_);
    SeedRolls();
    // Uses up 41, 67 and 34, so that the next roll draws 0, the one number below a chance of 1.
    for (int i = 0; i < 3; ++i) RollPercent();
    EXPECT_TRUE(RollCritical(AttackStep{}, attacker_.side, 0, defender_.side, 0, 0, nullptr, nullptr));
    // The generator is not seeded again: this call takes the fifth draw, 69, which shows that the
    // raised chance is 1 and not a certainty.
    EXPECT_FALSE(RollCritical(AttackStep{}, attacker_.side, 0, defender_.side, 0, 0, nullptr, nullptr));  // 69
}

// The chance is the defender's stat 4 less the attacker's, plus 10, and a shield is required
// unless word 4 is 1. Word 4 as 2 makes the chance 100 and as 3 forbids the shield. A forced hit
// of 400 rules it out as well, while 199 does not.
TEST_F(AttackRollsTest, Shield) {
    // The defender is a computer squad (side 4): its chances are quartered.
    auto bearer = [](Fighter& d, int16_t stat4) {
        // Stat 4 of 500 gives (500 + 10) / 4 = 127, above any draw. Where such a bearer still
        // fails, the cause is the hit value, the word or the flag, not the roll.
        d.GiveShield();
        d.SetStat(4, stat4);
    };
    const std::vector<RollCase> cases = {
        {"(158 + 10) / 4 = 42", [&](Fighter&, Fighter& d, auto&) { bearer(d, 158); }, true},
        {"(154 + 10) / 4 = 41", [&](Fighter&, Fighter& d, auto&) { bearer(d, 154); }, false},
        {"a player squad's is not quartered", [&](Fighter&, Fighter& d, auto&) {
             // 32 + 10 = 42, enough without quartering; a quarter of it would be 10 and fail.
             bearer(d, 32);
             d.tag->State().side = 0;
         },
         true},
        {"a negative surplus gives 10", [&](Fighter& a, Fighter& d, auto&) {
             bearer(d, 0);
             a.SetStat(4, 50);
             d.tag->State().side = 0;
         },
         false},
        {"no shield", [](Fighter&, Fighter& d, auto&) { d.SetStat(4, 500); }, false},
        {"a forced hit of 400", [&](Fighter&, Fighter& d, auto&) { bearer(d, 500); }, false, 400},
        {"a hit value of 199", [&](Fighter&, Fighter& d, auto&) { bearer(d, 500); }, true, 199},
        {"word 4 = 2", [&](Fighter&, Fighter& d, BattleScriptOverride& row) {
             bearer(d, 0);
             row.words[4] = 2;
         },
         true},
        {"word 4 = 3", [&](Fighter&, Fighter& d, BattleScriptOverride& row) {
             bearer(d, 500);
             row.words[4] = 3;
         },
         false},
        {"word 4 = 1 without a shield", [](Fighter&, Fighter&, BattleScriptOverride& row) { row.words[4] = 1; },
         true},
        {"runtime flag bit 1 of a main attacker's squad", [&](Fighter& a, Fighter& d, auto&) {
             bearer(d, 500);
             SetRuntimeFlag(a, 1);
         },
         false},
        {"not of a support attacker", [&](Fighter& a, Fighter& d, auto&) {
             bearer(d, 500);
             SetRuntimeFlag(a, 1);
             // The squad flag counts only for a main attacker, so changing the role alone turns
             // the previous case's failure into success.
             a.side.kind = 2;
         },
         true},
    };
    RunRolls(cases, [this](const AttackStep& step, int32_t hit) {
        return RollShieldDefence(step, attacker_.side, 0, defender_.side, 0, hit, nullptr, nullptr);
    });
}

// A row must apply before its chance counts. Word 3 as 2 lifts even kind 2's chance of 0 to 100,
// but does nothing for kind 7 at Will 100, which is short of its need. Quartering turns 50 into
// 12, below the draw of 41.
TEST_F(AttackRollsTest, DefensiveSkill) {
    // Byte 134 bits 3-6 hold the kind: kind 7 (Will 130, chance 50, id 2), kind 1 (Will 130, chance 30, id 1).
    auto kind = [](Fighter& d, uint8_t k, int16_t will) {
        // The shift puts the kind into bits 3 to 6 and clears the others; 15, the largest kind
        // that fits, gives 120.
        d.Robot().subKindSummary = static_cast<uint8_t>(k << 3);
        d.Pilot().will = will;
        d.tag->State().side = 0;  // a player squad: no quartering
    };
    const std::vector<RollCase> cases = {
        {"kind 7 at Will 130: chance 50", [&](Fighter&, Fighter& d, auto&) { kind(d, 7, 130); }, true},
        {"Will 129 falls short", [&](Fighter&, Fighter& d, auto&) { kind(d, 7, 129); }, false},
        {"kind 1: chance 30", [&](Fighter&, Fighter& d, auto&) { kind(d, 1, 150); }, false},
        {"a computer squad: 50 / 4", [&](Fighter&, Fighter& d, auto&) {
             kind(d, 7, 130);
             d.tag->State().side = 4;
         },
         false},
        {"a forced hit of 400", [&](Fighter&, Fighter& d, auto&) { kind(d, 7, 130); }, false, 400},
        {"word 3 = 2 makes it 100", [&](Fighter&, Fighter& d, BattleScriptOverride& row) {
             kind(d, 2, 100);  // kind 2's chance is 0
             row.words[3] = 2;
         },
         true},
        {"but only with a row that applies", [&](Fighter&, Fighter& d, BattleScriptOverride& row) {
             kind(d, 7, 100);
             row.words[3] = 2;
         },
         false},
        {"word 3 = 3", [&](Fighter&, Fighter& d, BattleScriptOverride& row) {
             kind(d, 7, 130);
             row.words[3] = 3;
         },
         false},
        {"kind 15 is past the table: none", [&](Fighter&, Fighter& d, auto&) { kind(d, 15, 300); }, false},
        {"runtime flag bit 1 of a main attacker's squad", [&](Fighter& a, Fighter& d, auto&) {
             kind(d, 7, 130);
             SetRuntimeFlag(a, 1);
         },
         false},
    };
    RunRolls(cases, [this](const AttackStep& step, int32_t hit) {
        // Starts at a value no skill has, so a failed roll must be seen to write -1 and not merely
        // leave the id alone.
        int32_t id = 99;
        const bool negated =
            RollDefensiveSkill(step, attacker_.side, 0, defender_.side, 0, hit, id, nullptr, nullptr);
        // A plain shift is enough to get the kind back, since the cases leave bit 7 clear.
        const int32_t kind = defender_.Robot().subKindSummary >> 3;
        EXPECT_EQ(id, negated ? (kind == 7 ? 2 : kind == 1 ? 1 : 4) : -1);  // the ids of kinds 7, 1 and 2
        return negated;
    });
}

// Word 3 as 1 succeeds without regard to the draw, so nothing is seeded, and it overrides the
// forced hit of 400 that stops the skill in the ordinary roll. The id still comes from the unit's
// own row when it has one.
TEST_F(AttackRollsTest, DefensiveSkillForcedByWordThree) {
    BattleScriptOverride row;
    row.words[3] = 1;
    int32_t id = 99;
    defender_.Robot().subKindSummary = 8 << 3;  // kind 8: id 3
    EXPECT_TRUE(RollDefensiveSkill(AttackStep{.overrides = &row}, attacker_.side, 0, defender_.side, 0, 400, id,
                                   nullptr, nullptr));
    EXPECT_EQ(id, 3);
    defender_.Robot().subKindSummary = 0;  // none: the row any unit can be granted (id 0)
    EXPECT_TRUE(RollDefensiveSkill(AttackStep{.overrides = &row}, attacker_.side, 0, defender_.side, 0, 90, id,
                                   nullptr, nullptr));
    EXPECT_EQ(id, 0);
}

// A barrier must pass the Will need, the EN left, the script word, the squad flag and the weapon
// condition before it can reduce the 1000 incoming damage. If one of them fails, the outcome is
// row 0 at no cost with the full 1000. A pierced barrier differs: row 5 lets the 1000 through but
// still reports its cost of 5.
TEST_F(AttackRollsTest, BarrierQualification) {
    struct Case {
        const char* what;
        std::function<void(Fighter& a, Fighter& d)> arrange;
        AttackStep step;
        BarrierOutcome expected;
    };
    // Declared outside the table because a case's step keeps a pointer to it, so it has to outlive
    // the loop.
    BattleScriptOverride noBarrier;
    noBarrier.words[6] = 1;
    // Writes the whole byte; the row is its low six bits.
    auto own = [](Fighter& d, uint8_t row) { d.Robot().kindSummary = row; };
    // Row 1: 2000 nullified, EN 10, Will 130. Row 29: 10 subtracted, EN 5. The defender has 100 EN.
    const std::vector<Case> cases = {
        {"row 1 at Will 130", [&](Fighter&, Fighter& d) { own(d, 1); d.Pilot().will = 130; }, {},
         {1, 10, 0, kBarrierBitNullified}},
        {"Will 129", [&](Fighter&, Fighter& d) { own(d, 1); d.Pilot().will = 129; }, {}, {0, 0, 1000, 0}},
        {"EN 100 less 91 used before", [&](Fighter&, Fighter& d) { own(d, 1); d.Pilot().will = 130; },
         {.defenderEnUsed = 91}, {0, 0, 1000, 0}},
        {"EN 100 less 90", [&](Fighter&, Fighter& d) { own(d, 1); d.Pilot().will = 130; },
         {.defenderEnUsed = 90}, {1, 10, 0, kBarrierBitNullified}},
        {"half the cost with custom bonus kind 7", [&](Fighter&, Fighter& d) {
             // With 95 of 100 EN already used, 5 are left. Row 1's cost of 10 would be too much,
             // but half of it is exactly affordable.
             own(d, 1);
             d.Pilot().will = 130;
             d.Robot().upgrades[3] = 0x07;
         },
         {.defenderEnUsed = 95}, {1, 5, 0, kBarrierBitNullified}},
        {"no cost in a scripted battle", [&](Fighter&, Fighter& d) { own(d, 29); d.Robot().en = 0; },
         {.scripted = true}, {29, 0, 990, kBarrierBitReduced}},
        {"word 6", [&](Fighter&, Fighter& d) { own(d, 29); }, {.overrides = &noBarrier}, {0, 0, 1000, 0}},
        {"runtime flag bit 1 of the main attacker's squad",
         [&](Fighter& a, Fighter& d) { own(d, 29); SetRuntimeFlag(a, 1); }, {}, {0, 0, 1000, 0}},
        {"but not of a support attacker's",
         [&](Fighter& a, Fighter& d) { own(d, 29); SetRuntimeFlag(a, 1); a.side.kind = 1; }, {},
         {29, 5, 990, kBarrierBitReduced}},
        {"the weapon condition: row 6 only without flag 0x40",
         [&](Fighter& a, Fighter& d) { own(d, 6); a.weapon->attributes |= 0x40; }, {}, {0, 0, 1000, 0}},
        {"an unrestricted weapon pierces", [&](Fighter& a, Fighter& d) { own(d, 5); a.weapon->attributes |= 0x80; },
         {}, {5, 5, 1000, kBarrierBitReduced}},
        {"row 63 is no barrier", [&](Fighter&, Fighter& d) { own(d, 63); }, {}, {0, 0, 1000, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        c.arrange(attacker_, defender_);
        // ApplyBarrier collects the candidate rows from the defender itself, so the cases set up
        // robot data and not a candidate list.
        const BarrierOutcome outcome = ApplyBarrier(c.step, attacker_.side, 0, defender_.side, 0, nullptr, 1000);
        EXPECT_EQ(outcome.row, c.expected.row);
        EXPECT_EQ(outcome.cost, c.expected.cost);
        EXPECT_EQ(outcome.remaining, c.expected.remaining);
        EXPECT_EQ(outcome.bits, c.expected.bits);
    }
}

// A robot's own row and the rows of its parts compete under the same rule: least damage left, then
// cost, then order. Against 2200, row 9 nullifies everything while row 24 would leave 1200, so row
// 9 wins although it costs 10 and not 5.
TEST_F(AttackRollsTest, BarrierRowsOfParts) {
    // Parts 3 and 5 both grant barrier row 24 (1000 subtracted, EN 5); it is listed once after the robot's own row.
    Part(3).barrier = 1;
    Part(5).barrier = 1;
    Equip(defender_.unit, 0, 3);
    Equip(defender_.unit, 1, 5);
    struct Case {
        const char* what;
        // 0 stands for no barrier of the robot's own, which leaves the row from the parts as the
        // only candidate.
        uint8_t ownRow;
        int16_t will;
        int32_t incoming;
        BarrierOutcome expected;
    };
    for (const Case& c : std::array<Case, 4>{{
             {"the part's row alone", 0, 100, 1500, {24, 5, 500, kBarrierBitReduced}},
             {"own row 1 (2000, EN 10) and the part's leave 0 alike: the cheaper", 1, 130, 1000,
              {24, 5, 0, kBarrierBitNullified}},
             {"own row 23 (1000, EN 5) is as cheap: the earlier", 23, 100, 1000, {23, 5, 0, kBarrierBitNullified}},
             {"own row 9 (2500) leaves less", 9, 100, 2200, {9, 10, 0, kBarrierBitNullified}},
         }}) {
        SCOPED_TRACE(c.what);
        // The world is not rebuilt in this loop, because the equipped parts must stay. It is
        // enough that both values a case varies are written anew on each pass.
        defender_.Robot().kindSummary = c.ownRow;
        defender_.Pilot().will = c.will;
        const BarrierOutcome outcome =
            ApplyBarrier(AttackStep{}, attacker_.side, 0, defender_.side, 0, nullptr, c.incoming);
        EXPECT_EQ(outcome.row, c.expected.row);
        EXPECT_EQ(outcome.cost, c.expected.cost);
        EXPECT_EQ(outcome.remaining, c.expected.remaining);
        EXPECT_EQ(outcome.bits, c.expected.bits);
    }
}

}  // namespace
}  // namespace attacktest
