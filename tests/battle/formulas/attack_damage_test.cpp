// Raw damage and the damage of one hit, on two units built the way the game holds them.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>
#include <vector>

#include "app/progress/game_progress.h"
#include "battle/formulas/attack_damage.h"
#include "battle/formulas/attack_formulas.h"
#include "battle/formulas/attack_fixture.h"
#include "data/records/group_record.h"
#include "data/squads/tag_dun.h"
#include "support/motion_ready.h"
#include "unitdev/rules/tac_customise.h"

namespace attacktest {
namespace {

using Arrange = std::function<void(Fighter& a, Fighter& d)>;

// The TAC critical option obtained and the attacker's squad at the tension given.
void ChargeForTacCritical(Fighter& a, uint8_t tension) {
    // The 140 percent critical needs both the option entry in the shared TAC state and the gauge
    // on the attacker's own tag. The cases below place the threshold between tension 2 (still 125
    // percent, 1250) and tension 3 (140 percent, 1400).
    GetTacState().obtained[8] = 1;
    a.tag->State().tensionGauge = tension;
}

// Adds two ways into the formulas on top of the base's attacker_ and defender_: Raw stops at the
// damage before criticals, spirits, shields and barriers, while Hit runs the whole hit and returns
// its record.
class AttackDamageTest : public AttackWorld {
protected:
    RobotGroupRecord& Group() { return group_; }
    // The unit is given this record by address, so it lives in the fixture, where it outlasts the
    // arrange lambda that hands it over. SetUp does not clear it: a flag set by one case stays set
    // until the test ends.
    RobotGroupRecord group_{};
    // Takes slot 0 of both sides and the attacker's weapon as they stand at the call, so changes
    // made by an arrange function count. The default realBattle of 0 is a forecast, in which the
    // surround bonus is left out.
    int32_t Raw(int32_t realBattle = 0) {
        return ComputeRawDamage(MemberOf(attacker_.side, 0), attacker_.weapon, MemberOf(defender_.side, 0),
                                realBattle, nullptr, nullptr);
    }
    // Passes the sides and slot numbers where Raw passes the members and the weapon. The defaults
    // stand for a hit with no defensive skill: outcome 0 and skill id -1, the id that the expected
    // records of ordinary hits carry too.
    DamageRecord Hit(const AttackStep& step, HitChancePair hit = {100, 100}, int32_t skillOutcome = 0,
                     int32_t skillId = -1) {
        return ComputeDamage(step, attacker_.side, 0, defender_.side, 0, hit, skillOutcome, skillId, nullptr,
                             nullptr);
    }
};

// The base is (attack stat + Will) x power / 200, less armour x (defender's Will + stat 3) / 200,
// and never under 10. Armour 995 leaves 5, which becomes 10. Terrain rank, size gap, cell defence
// and surround level then show up as percentages of the plain 1000.
TEST_F(AttackDamageTest, RawDamage) {
    struct Case {
        const char* what;
        Arrange arrange;
        int32_t realBattle;
        int32_t expected;
    };
    // An untouched pair gives 1000, so most expected values read directly as a percentage: 1100 is
    // 110 percent. A change to the fixture's default stats, Will or weapon power shifts nearly all
    // of them.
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
        {"on a space stage the air layer takes the space rank: rank 2, 80 percent",
         [](Fighter& a, Fighter& d) {
             // The two ranks differ so that the result tells which one was read: rank 0 from the
             // air entry would give 1100, rank 2 from the space entry gives 800.
             a.weapon->terrainRanks[0] = 0;
             a.weapon->terrainRanks[3] = 2;
             d.tag->State().layer = 0;
             SetSpaceStage(true);
         },
         0, 800},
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
             // Class 0 against 3 is a gap of -3, at 10 percent a class, so 70 percent and 700.
             // Attribute bit 0x100 lifts that to 100 percent, and the expected value is the full
             // 1000.
             d.unit->robot->definition->sizeClass = 3;
             a.weapon->attributes |= 0x100;
         },
         0, 1000},
        {"the forest's defence 10 where the position counts",
         [](Fighter&, Fighter&) { SetTerrain(6, 5, ruletest::kTerrainForest); }, 0, 900},
        {"doubled with skill 20",
         [](Fighter&, Fighter& d) { SetTerrain(6, 5, ruletest::kTerrainForest); d.GiveSkill(0, 20); }, 0, 800},
        {"not on the air layer of a land cell",
         [](Fighter&, Fighter& d) { SetTerrain(6, 5, ruletest::kTerrainForest); d.tag->State().layer = 0; }, 0, 1000},
        {"surround level 2 in a real battle: 110 percent",
         [](Fighter&, Fighter& d) { d.tag->State().stateFlags |= 2u << 7; }, 1, 1100},
        {"and none in a forecast", [](Fighter&, Fighter& d) { d.tag->State().stateFlags |= 2u << 7; }, 0, 1000},
        {"a protagonist's setting 40 adds (40 - 20) / 4 = 5: (100 + 100 + 5) x 1000 / 200",
         [](Fighter& a, Fighter&) { a.MakeProtagonist(1, 40); }, 0, 1025},
        {"a setting of 0 adds nothing: the bonus is never below 0",
         [](Fighter& a, Fighter&) { a.MakeProtagonist(1, 0); }, 0, 1000},
        {"nor does it lower the defender's armour term: 400 x 200 / 200",
         [](Fighter&, Fighter& d) {
             // Setting 12 would give (12 - 20) / 4 = -2. If that were let through, the armour term
             // would be 400 x 198 / 200 = 396 and the damage 604, so 600 shows that the bonus
             // stops at 0 for the defender as well.
             d.Robot().armour = 400;
             d.MakeProtagonist(2, 12);
         },
         0, 600},
    };
    // The framework calls SetUp once per test, not per case, so the loop rebuilds the world
    // itself. TearDown comes first to close the SetUp already made; the last SetUp is closed by
    // the framework. Without this, a terrain cell or skill from one case would leak into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        c.arrange(attacker_, defender_);
        EXPECT_EQ(Raw(c.realBattle), c.expected);
    }
}

// Critical and shield rolls are forced off (word 5 and word 4 = 3) unless a case forces them on.
TEST_F(AttackDamageTest, DamageOfOneHit) {
    // The expected record is written in the order damage, bits, skill id, barrier row, barrier EN.
    // The words go into the script override of the step, and special marks a Special battle.
    struct Case {
        const char* what;
        Arrange arrange;
        std::array<int32_t, 14> words;
        bool special;
        DamageRecord expected;
    };
    // Elements not listed are 0. Word 5 governs the critical roll and word 4 the shield roll: 3
    // forces the result off and 1 forces it on, so no case in this table depends on random draws.
    constexpr std::array<int32_t, 14> kQuiet = {0, 0, 0, 0, 3, 3};
    constexpr std::array<int32_t, 14> kCritical = {0, 0, 0, 0, 3, 1};
    // Forces the block even though the case using it gives the defender no shield. That case also
    // defends, and gets 400 rather than 1000 x 40 / 100 x 60 / 100 = 240: a block replaces the
    // defend reduction instead of stacking with it.
    constexpr std::array<int32_t, 14> kBlock = {0, 0, 0, 0, 1, 3};
    // Word 1 set to 1 switches forced damage on and word 11 holds the amount. The barrier then
    // takes nothing off, but its row and EN are still recorded, and the bit follows the amount:
    // 777 reports a reduction even for row 5, which would otherwise nullify the hit.
    constexpr std::array<int32_t, 14> kForced777 = {0, 1, 0, 0, 3, 3, 0, 0, 0, 0, 0, 777};
    // Word 11 is left at 0, so the forced amount is 0. Row 29 normally only takes 10 away, yet
    // here the record reports the hit as nullified.
    constexpr std::array<int32_t, 14> kForced0 = {0, 1, 0, 0, 3, 3};
    auto none = [](Fighter&, Fighter&) {};
    // Divisions drop the fraction: 1000 / 4 / 8 = 31. Floors apply after the step they guard:
    // armour 950 leaves 50, an eighth is 6, held at 10; armour 985 leaves 15, row 29 takes 10, and
    // the remaining 5 is raised to 10.
    const std::vector<Case> cases = {
        {"plain", none, kQuiet, false, {1000, 0, -1, 0, 0}},
        {"critical: 125 percent", none, kCritical, false, {1250, kDamageBitCritical, -1, 0, 0}},
        {"critical with the TAC option, not charged at tension 2",
         [](Fighter& a, Fighter&) { ChargeForTacCritical(a, 2); }, kCritical, false,
         {1250, kDamageBitCritical, -1, 0, 0}},
        {"critical with the TAC option while charged: 140 percent",
         [](Fighter& a, Fighter&) { ChargeForTacCritical(a, 3); }, kCritical, false,
         {1400, kDamageBitCritical, -1, 0, 0}},
        {"spirit 1: x2", [](Fighter& a, Fighter&) { a.GiveSpirit(1); }, kQuiet, false, {2000, 0, -1, 0, 0}},
        {"spirit 2 wins over 1: x2 + a fifth", [](Fighter& a, Fighter&) { a.GiveSpirit(1); a.GiveSpirit(2); },
         kQuiet, false, {2200, 0, -1, 0, 0}},
        {"spirit 31 on the defender: +10 percent", [](Fighter&, Fighter& d) { d.GiveSpirit(31); }, kQuiet, false,
         {1100, 0, -1, 0, 0}},
        {"spirit 31 on the attacker: -10 percent", [](Fighter& a, Fighter&) { a.GiveSpirit(31); }, kQuiet, false,
         {900, 0, -1, 0, 0}},
        {"spirit 5 on the defender: a quarter", [](Fighter&, Fighter& d) { d.GiveSpirit(5); }, kQuiet, false,
         {250, 0, -1, 0, 0}},
        {"spirit 4: an eighth of the final damage", [](Fighter&, Fighter& d) { d.GiveSpirit(4); }, kQuiet, false,
         {125, 0, -1, 0, 0}},
        {"spirits 4 and 5: 1000 / 4 / 8", [](Fighter&, Fighter& d) { d.GiveSpirit(4); d.GiveSpirit(5); }, kQuiet,
         false, {31, 0, -1, 0, 0}},
        {"the eighth is floored at 10", [](Fighter&, Fighter& d) { d.GiveSpirit(4); d.Robot().armour = 950; },
         kQuiet, false, {10, 0, -1, 0, 0}},
        {"support attack from another squad: half", [](Fighter& a, Fighter&) { a.side.kind = 1; }, kQuiet, false,
         {500, 0, -1, 0, 0}},
        {"support attack from the own squad: half", [](Fighter& a, Fighter&) { a.side.kind = 2; }, kQuiet, false,
         {500, 0, -1, 0, 0}},
        {"Special battle: a fifth more for the main attacker", none, kQuiet, true, {1200, 0, -1, 0, 0}},
        {"not for a support attacker", [](Fighter& a, Fighter&) { a.side.kind = 1; }, kQuiet, true,
         {500, 0, -1, 0, 0}},
        {"combo 3 for a player squad's main attacker: x (3 + 20) x 5 / 100",
         [](Fighter&, Fighter&) { GetGameProgress().comboCount = 3; }, kQuiet, false, {1150, 0, -1, 0, 0}},
        {"then the Special fifth", [](Fighter&, Fighter&) { GetGameProgress().comboCount = 3; }, kQuiet, true,
         {1380, 0, -1, 0, 0}},
        {"no combo for a computer squad",
         [](Fighter& a, Fighter&) {
             // The combo count is set as in the 1150 case, so bit 0 of aiBits, which marks a
             // computer squad, is the one difference that brings the result back to 1000.
             GetGameProgress().comboCount = 3;
             a.tag->State().aiBits |= 1;
         },
         kQuiet, false, {1000, 0, -1, 0, 0}},
        {"nor for a support attacker",
         [](Fighter& a, Fighter&) {
             // If the combo counted for support attacks, half of 1150 would give 575; the expected
             // 500 is half of the plain 1000.
             GetGameProgress().comboCount = 3;
             a.side.kind = 2;
         },
         kQuiet, false, {500, 0, -1, 0, 0}},
        {"byte 105 bit 6: a tenth", [](Fighter&, Fighter& d) { d.GiveTenthDamage(); }, kQuiet, false,
         {100, 0, -1, 0, 0}},
        {"defending: 60 percent", [](Fighter&, Fighter& d) { d.side.action = 1; }, kQuiet, false,
         {600, kDamageBitDefend, -1, 0, 0}},
        {"defending with a shield-bearing robot: 40 percent",
         [](Fighter&, Fighter& d) { d.side.action = 1; d.GiveShield(); }, kQuiet, false,
         {400, kDamageBitDefendShield, -1, 0, 0}},
        {"a support defender defends", [](Fighter&, Fighter& d) { d.side.kind = 5; }, kQuiet, false,
         {600, kDamageBitDefend, -1, 0, 0}},
        {"a shield block: 40 percent, before defending", [](Fighter&, Fighter& d) { d.side.action = 1; }, kBlock,
         false, {400, kDamageBitShieldBlock, -1, 0, 0}},
        {"the robot's own barrier row 5 nullifies up to 2000",
         [](Fighter&, Fighter& d) { d.Robot().kindSummary = 5; }, kQuiet, false,
         {0, kBarrierBitNullified, -1, 5, 5}},
        {"row 29 takes 10 away", [](Fighter&, Fighter& d) { d.Robot().kindSummary = 29; }, kQuiet, false,
         {990, kBarrierBitReduced, -1, 29, 5}},
        {"what a barrier leaves is floored at 10",
         [](Fighter&, Fighter& d) { d.Robot().kindSummary = 29; d.Robot().armour = 985; }, kQuiet, false,
         {10, kBarrierBitReduced, -1, 29, 5}},
        {"forced damage", none, kForced777, false, {777, 0, -1, 0, 0}},
        {"forced damage behind a barrier keeps the bit as an indication",
         [](Fighter&, Fighter& d) { d.Robot().kindSummary = 5; }, kForced777, false,
         {777, kBarrierBitReduced, -1, 5, 5}},
        {"forced 0 behind a barrier", [](Fighter&, Fighter& d) { d.Robot().kindSummary = 29; }, kForced0, false,
         {0, kBarrierBitNullified, -1, 29, 5}},
        {"the group flag 0x40000 lets no damage through",
         [this](Fighter&, Fighter& d) {
             // The flag is read from the record attached to the defender's unit, so it must be
             // attached as well as set. The result is a true 0, below the usual floor of 10, and
             // no bit in the record gives the reason.
             d.unit->SetGroupRecord(&Group());
             Group().stateWord = 0x40000;
         },
         kQuiet, false, {0, 0, -1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        c.arrange(attacker_, defender_);
        // The step holds only a pointer to this row, so the row has to stay alive until Hit
        // returns.
        BattleScriptOverride row;
        row.words = c.words;
        const DamageRecord record = Hit(AttackStep{.overrides = &row, .special = c.special, .realBattle = 0});
        EXPECT_EQ(record.damage, c.expected.damage);
        EXPECT_EQ(record.bits, c.expected.bits);
        EXPECT_EQ(record.skillId, c.expected.skillId);
        EXPECT_EQ(record.barrierRow, c.expected.barrierRow);
        EXPECT_EQ(record.barrierEn, c.expected.barrierEn);
    }
}

// The Will-driven systems are the robot's power modes: ability bits 42/43 and 44/45, usable while special motions 7
// and 8 are ready, at the main pilot's Will.
TEST_F(AttackDamageTest, WillSystemsRaiseTheDamage) {
    struct Case {
        const char* what;
        std::vector<int32_t> bits;
        int16_t will;
        bool motionsReady;
        int32_t expected;
    };
    // Each system truncates on its own. With both at Will 150, 1250 x 115 / 100 = 1437 and 1437 x
    // 110 / 100 = 1580; multiplying the percentages first would give 1581. Will also enters the
    // base: Will 105 makes it (100 + 105) x 1000 / 200 = 1025.
    const std::vector<Case> cases = {
        {"no system", {}, 100, true, 1000},
        {"first system, variant A below Will 140: 105 percent", {42}, 100, true, 1050},
        {"Will 150 raises the base to 1250; variant B of the first: 115 percent", {43}, 150, true, 1437},
        {"both at Will 150: 1250 x 115 / 100, then the second's variant A: x 110 / 100", {43, 44}, 150, true, 1580},
        {"second system, variant B at Will 105: 100 percent", {45}, 105, true, 1025},
        {"the systems wait for their special motions", {43, 45}, 150, false, 1250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        // Both motions are set in each case, to ready or not ready, so that no case relies on what
        // the one before it left behind.
        testsupport::MakeMotionReady(7, c.motionsReady);
        testsupport::MakeMotionReady(8, c.motionsReady);
        for (const int32_t bit : c.bits) attacker_.Robot().abilityBits.Set(bit, true);
        attacker_.Pilot().will = c.will;
        BattleScriptOverride quiet;
        quiet.words[4] = 3;
        quiet.words[5] = 3;
        EXPECT_EQ(Hit(AttackStep{.overrides = &quiet, .realBattle = 0}).damage, c.expected);
    }
    // Readiness is set through free functions rather than on a fighter, so it is put back by hand.
    // EXPECT_EQ does not leave the test when it fails, so these lines still run; an ASSERT in the
    // loop would skip them.
    testsupport::MakeMotionReady(7, false);
    testsupport::MakeMotionReady(8, false);
}

// The attacker's spirit doubles and the defender's quarters: 1000 x 2 / 4 = 500. Ignoring only one
// of them would give 2000 or 250, so 1000 in the scripted step proves that both are left out.
TEST_F(AttackDamageTest, ScriptedBattlesIgnoreSpirits) {
    BattleScriptOverride quiet;
    quiet.words[4] = 3;
    quiet.words[5] = 3;
    attacker_.GiveSpirit(1);
    defender_.GiveSpirit(5);
    EXPECT_EQ(Hit(AttackStep{.overrides = &quiet, .realBattle = 0}).damage, 500);
    EXPECT_EQ(Hit(AttackStep{.overrides = &quiet, .scripted = true, .realBattle = 0}).damage, 1000);
}

// The outcome passed in decides the record. The plain negation reports its own bit and the skill
// id; the quiet one reports a different bit and drops the id to -1, although the same id 2 was
// passed.
TEST_F(AttackDamageTest, NegatedHitsComputeNothing) {
    const DamageRecord skill = Hit(AttackStep{}, {100, 100}, kDefensiveSkillNegated, 2);
    EXPECT_EQ(skill.damage, 0);
    EXPECT_EQ(skill.bits, kDamageBitDefensiveSkill);
    EXPECT_EQ(skill.skillId, 2);
    const DamageRecord quiet = Hit(AttackStep{}, {100, 100}, kDefensiveSkillNegatedQuiet, 2);
    EXPECT_EQ(quiet.damage, 0);
    EXPECT_EQ(quiet.bits, kDamageBitNegated);
    EXPECT_EQ(quiet.skillId, -1);
}

// The critical roll draws before the shield roll: from seed 1 they draw 41 and 67. The attacker's stat 4 is 0 and
// the defender's 262 or 258, so the critical chance is the weapon's critical - 262 (or - 258) and the shield chance
// against a computer squad (262 + 10) / 4 = 68 or (258 + 10) / 4 = 67.
TEST_F(AttackDamageTest, CriticalRollsBeforeShield) {
    // The defender's stat 4 feeds both chances, so the weapon's critical moves along with it: 304
    // - 262 and 300 - 258 both give 42. A roll succeeds only when it is below the chance. The last
    // row shows that a failed critical still uses up its draw: were 41 left for the shield roll,
    // 41 < 67 would block.
    struct Case {
        int32_t shieldStat;
        int32_t weaponCritical;
        DamageRecord expected;
    };
    for (const Case& c : std::array<Case, 4>{{
             {262, 304, {500, kDamageBitCritical | kDamageBitShieldBlock, -1, 0, 0}},  // 41 < 42, 67 < 68
             {262, 303, {400, kDamageBitShieldBlock, -1, 0, 0}},                       // 41 = 41
             {258, 300, {1250, kDamageBitCritical, -1, 0, 0}},                         // 67 = 67
             {258, 299, {1000, 0, -1, 0, 0}},
         }}) {
        SCOPED_TRACE(c.weaponCritical);
        // This loop does not rebuild the world. It is enough to overwrite the weapon's critical
        // and stat 4 in each round, since the shield is wanted in all four cases.
        attacker_.weapon->baseCritical = static_cast<uint16_t>(c.weaponCritical);
        defender_.GiveShield();
        defender_.SetStat(4, static_cast<int16_t>(c.shieldStat));
        // Must run in each round, directly before the hit, so that the draws start again at 41 and
        // 67. The step below has no overrides, which leaves both rolls to chance.
        SeedRolls();
        const DamageRecord record = Hit(AttackStep{.realBattle = 0}, {90, 90});
        EXPECT_EQ(record.damage, c.expected.damage);
        EXPECT_EQ(record.bits, c.expected.bits);
    }
}

// The factors are pushed to the limits of their field types. Stat and Will add up to 65534, and
// the product with the power, 4,294,770,690, already exceeds a signed 32-bit integer before the
// division by 200.
TEST_F(AttackDamageTest, ExtremeValuesAreHeldToTheRange) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    attacker_.SetStat(1, 32767);
    attacker_.Pilot().will = 32767;
    attacker_.weapon->basePower = 65535;
    attacker_.unit->robot->definition->sizeClass = 255;
    defender_.Robot().armour = -32768;
    defender_.tag->State().stateFlags |= 3u << 7;
    // 65534 x 65535 / 200 = 21,473,853 (the negative armour counts as none), x 2650 / 100 for the class gap of
    // 255 = 569,057,104; x 115 percent in a real battle = 654,415,669.
    EXPECT_EQ(Raw(0), 569057104);
    EXPECT_EQ(Raw(1), 654415669);
    attacker_.GiveSpirit(2);
    ChargeForTacCritical(attacker_, 3);
    // The steps using this row leave realBattle at its default, which counts as a real battle: the
    // expected values build on 654,415,669, the result with the surround bonus.
    BattleScriptOverride critical;
    critical.words[4] = 3;
    critical.words[5] = 1;
    // x 140 percent = 916,181,936, x2 + a fifth = 2,015,600,259, a fifth more in a Special battle: past the 32-bit
    // range, held at its top.
    EXPECT_EQ(Hit(AttackStep{.overrides = &critical}).damage, 2015600259);
    EXPECT_EQ(Hit(AttackStep{.overrides = &critical, .special = true}).damage, kMax);
    // Index bytes past their tables: no barrier (own row 63), no defensive skill (kind 15).
    defender_.Robot().kindSummary = 0x3F;
    // 0x78 is 15 shifted left by three bits, which is how the kind number 15 is placed in this
    // byte.
    defender_.Robot().subKindSummary = 0x78;
    defender_.side.action = 1;
    // Defending takes 60 percent of the value already held at the top: 2,147,483,647 x 60 / 100 =
    // 1,288,490,188. Holding the range only at the very end would give about 1,451,232,186
    // instead.
    EXPECT_EQ(Hit(AttackStep{.overrides = &critical, .special = true}).damage, 1288490188);
}

}  // namespace
}  // namespace attacktest
