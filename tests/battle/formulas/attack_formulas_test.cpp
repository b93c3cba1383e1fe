// The unit-free arithmetic of an attack: the percent roll, the class and distance hit terms, the table lookups of
// master-data indexes, and the barrier rows' choice.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>

#include "battle/formulas/attack_formulas.h"
#include "battle/formulas/attack_tables.h"
#include "platform/os/random.h"

namespace {

// Runs the attack arithmetic on plain numbers, with no units or map. The tests go from single
// terms and table lookups up to the two choices built on them: the barrier that leaves the least
// damage and the defensive skill with the best chance. The two 32-bit limits here serve as inputs
// and as expected results, to show that sums are held to the range and do not wrap.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// A roll is the next draw modulo 100, so 18467 gives 67 and 26500 gives 0. The range is therefore
// 0 to 99.
TEST(AttackFormulasTest, RollPercentDrawsTheGameGeneratorModulo100) {
    plat::os::CrtRandom& random = plat::os::GameRandom();
    const uint32_t saved = random.State();
    random.Seed(1);
    // The generator's first draws from seed 1 are 41, 18467, 6334, 26500, 19169.
    for (const int32_t expected : {41, 67, 34, 0, 69}) EXPECT_EQ(RollPercent(), expected);
    // The generator is shared by the whole program and no fixture restores it here, so the test
    // puts the saved state back itself.
    random.Seed(saved);
}

// A surplus is multiplied by the class coefficient over 100, while a deficit is divided by it: 50
// x 10 / 100 = 5, but -50 x 100 / 10 = -500. A low coefficient therefore shrinks an advantage and
// magnifies a shortfall.
TEST(AttackFormulasTest, HitSurplusScaledByTheDefenderClass) {
    struct Case {
        int32_t surplus, robotClass, expected;
    };
    for (const Case& c : std::array<Case, 8>{{
             {50, 0, 5},         // class 0: coefficient 10
             {-50, 0, -500},     // a deficit is divided by it
             {50, 5, 80},        // class 5: 160
             {-50, 5, -31},      // -5000 / 160 truncates toward zero
             {50, 6, 50},        // class 6 and above: 100
             {50, 200, 50},
             {kMin, 0, kMin},    // extreme values are held to the 32-bit range
             {kMax, 5, kMax},
         }}) {
        EXPECT_EQ(ScaleHitByRobotClass(c.surplus, c.robotClass), c.expected) << c.surplus << " class " << c.robotClass;
    }
}

// The term is 15 less 3 for each step of the two offsets added without their signs: (2, -3) is 5
// steps and gives 15 - 15 = 0. It goes negative with distance and is not floored here.
TEST(AttackFormulasTest, DistanceTermFallsThreePerStep) {
    EXPECT_EQ(DistanceHitTerm(0, 0), 15);
    EXPECT_EQ(DistanceHitTerm(2, -3), 0);
    EXPECT_EQ(DistanceHitTerm(-4, 6), -15);
    // The lowest 32-bit value has no positive counterpart in 32 bits, so this pair checks that
    // taking the distance does not overflow.
    EXPECT_EQ(DistanceHitTerm(kMin, kMin), kMin);
}

TEST(AttackFormulasTest, IndexesPastTheirTablesFindNothing) {
    // Byte 133's six bits reach 63; rows 39..63 are no barrier, as is row 0.
    for (const int32_t row : {0, 39, 63, -1, 1000}) EXPECT_EQ(FindBarrierTableRow(row), nullptr) << row;
    // The row is the low six bits of the byte, so the two high bits must be masked away before the
    // lookup.
    EXPECT_EQ(OwnBarrierRowOfByte(0xFF), 63);
    EXPECT_EQ(FindBarrierTableRow(OwnBarrierRowOfByte(0xE6))->amount, 1000);  // 0xE6: row 38
    // Byte 134's four kind bits reach 15; only kinds 0..8 exist.
    EXPECT_EQ(FindDefensiveSkillRow(DefensiveSkillKindOfByte(0xFF)), nullptr);
    // The kind sits in bits 3 to 6: 0x28 >> 3 = 5. Row 5 is also the one that effects can grant,
    // with chance 40 and skill id 0.
    const DefensiveSkillRow* granted = FindDefensiveSkillRow(DefensiveSkillKindOfByte(0x28));  // kind 5
    // A null row must end the test here, since the next lines read through the pointer.
    ASSERT_NE(granted, nullptr);
    EXPECT_EQ(granted->chance, 40);
    EXPECT_EQ(granted->skillId, 0);
    EXPECT_EQ(FindDefensiveSkillRow(DefensiveSkillKindOfByte(0x38))->chance, 50);  // kind 7
    EXPECT_EQ(TerrainRankCoefficient(0), 110);
    EXPECT_EQ(TerrainRankCoefficient(6), 0);
    EXPECT_EQ(SurroundPercent(7), 115);  // only the two low bits are the level
    EXPECT_EQ(RobotClassCoefficient(255), 100);
}

// Bonus kind 1 depends on Will alone: 129 is 29 above 100, which holds two full tens, so 200. Kind
// 2 depends on the protagonist setting alone, and kind 0 gives nothing.
TEST(AttackFormulasTest, BarrierWillBonusSteps) {
    EXPECT_EQ(BarrierWillBonus(1, 129, -1), 200);  // full tens above 100
    EXPECT_EQ(BarrierWillBonus(1, 100, -1), 0);
    EXPECT_EQ(BarrierWillBonus(1, 95, -1), 0);
    struct Case {
        int32_t setting, bonus;
    };
    // The bonus rises by 100 for each five points begun above 50: 51 to 55 give 100, 56 already
    // gives 200, and 96 reaches 1000. The pairs sit on both sides of these edges.
    for (const Case& c : std::array<Case, 10>{{{96, 1000}, {95, 900}, {91, 900}, {90, 800}, {61, 300}, {60, 200},
                                              {56, 200}, {55, 100}, {51, 100}, {50, 0}}}) {
        EXPECT_EQ(BarrierWillBonus(2, 100, c.setting), c.bonus) << c.setting;
    }
    // A setting of -1 stands for no protagonist, and even Will 300 earns nothing under kind 2.
    EXPECT_EQ(BarrierWillBonus(2, 300, -1), 0);  // not a protagonist
    EXPECT_EQ(BarrierWillBonus(0, 300, 99), 0);
}

// The first argument is a barrier row, not a condition number; the row's own condition is looked
// up and tested against the weapon. A row past the table, such as 39, never holds.
TEST(AttackFormulasTest, BarrierWeaponConditions) {
    const BarrierAttack plain{};
    const BarrierAttack beam{.weaponKind = 1, .weaponFlag40 = true};
    const BarrierAttack flag40Kind0{.weaponKind = 0, .weaponFlag40 = true};
    EXPECT_TRUE(BarrierConditionHolds(1, plain));   // any weapon
    EXPECT_TRUE(BarrierConditionHolds(2, beam));    // flag 0x40 of kind 1 only
    EXPECT_FALSE(BarrierConditionHolds(2, flag40Kind0));
    EXPECT_FALSE(BarrierConditionHolds(38, plain));
    EXPECT_TRUE(BarrierConditionHolds(6, plain));   // only without flag 0x40
    EXPECT_FALSE(BarrierConditionHolds(6, beam));
    EXPECT_TRUE(BarrierConditionHolds(35, plain));  // the alternative rule acts on every weapon
    EXPECT_FALSE(BarrierConditionHolds(39, plain));
}

// A candidate is a row, its EN cost and a bonus from effects; an outcome is the row used, its
// cost, the damage left and the result bits.
struct BarrierCase {
    const char* what;
    std::array<BarrierCandidate, 2> candidates;
    // How many of the two candidate slots are filled; the rest must not be read.
    int32_t count;
    BarrierAttack attack;
    int32_t incoming, will, heroSetting;
    BarrierOutcome expected;
};

// The candidate that leaves the least damage wins, then the cheaper one, then the earlier. Against
// 3000, row 9 nullifies nothing and passes it whole, so row 7 wins with 3000 - 1500 = 1500
// although it costs more. A barrier that is pierced still reports its row and cost, with the
// reduced bit.
TEST(AttackFormulasTest, BarrierChoice) {
    const BarrierAttack plain{};
    const BarrierAttack unrestricted{.unrestricted = true};
    const BarrierAttack flag2000{.weaponFlag2000 = true};
    const BarrierAttack beam{.weaponKind = 1, .weaponFlag40 = true};
    const BarrierAttack fromBarrier20{.weaponKind = 0, .attackerOwnBarrier = 20};
    const BarrierAttack fromBarrier20Kind1{.weaponKind = 1, .attackerOwnBarrier = 20};
    for (const BarrierCase& c : std::array<BarrierCase, 14>{{
             {"no row: damage whole", {}, 0, plain, 1800, 100, -1, {0, 0, 1800, 0}},
             {"equal remaining: the cheaper", {{{1, 10, 0}, {5, 5, 0}}}, 2, plain, 1500, 100, -1,
              {5, 5, 0, kBarrierBitNullified}},
             {"equal both: the earlier", {{{5, 5, 0}, {11, 5, 0}}}, 2, plain, 1500, 100, -1,
              {5, 5, 0, kBarrierBitNullified}},
             {"nullifying row lets larger damage through whole", {{{9, 10, 0}, {7, 15, 0}}}, 2, plain, 3000, 100, -1,
              {7, 15, 1500, kBarrierBitReduced}},
             {"unrestricted pierces", {{{9, 10, 0}}}, 1, unrestricted, 2000, 100, -1, {9, 10, 2000, kBarrierBitReduced}},
             {"but not condition 5", {{{9, 10, 0}, {21, 10, 0}}}, 2, unrestricted, 2000, 100, -1,
              {21, 10, 0, kBarrierBitNullified}},
             {"condition 6 against flag 0x2000 nullifies", {{{35, 10, 0}}}, 1, flag2000, 2500, 100, -1,
              {35, 10, 0, kBarrierBitNullified}},
             {"condition 6 against flag 0x2000 passes larger", {{{35, 10, 0}}}, 1, flag2000, 3500, 100, -1,
              {35, 10, 3500, kBarrierBitReduced}},
             {"condition 6 against a beam of kind 1 nullifies", {{{36, 10, 0}}}, 1, beam, 2500, 100, -1,
              {36, 10, 0, kBarrierBitNullified}},
             {"condition 6 against others subtracts the alternative", {{{37, 10, 0}}}, 1, plain, 2500, 100, -1,
              {37, 10, 1500, kBarrierBitReduced}},
             {"Will bonus kind 1 and the effect bonus", {{{13, 10, 150}}}, 1, plain, 1000, 130, -1,
              {13, 10, 50, kBarrierBitReduced}},  // 500 + 300 + 150 = 950
             {"protagonist bonus", {{{20, 20, 0}}}, 1, fromBarrier20Kind1, 3500, 100, 96,
              {20, 20, 0, kBarrierBitNullified}},  // 3000 + 1000
             {"kind-0 weapon from a barrier-20 robot", {{{20, 20, 0}}}, 1, fromBarrier20, 3500, 100, 96,
              {20, 20, 3500, kBarrierBitReduced}},
             {"rows past the table are skipped", {{{39, 0, 0}, {63, 0, 0}}}, 2, plain, 700, 100, -1, {0, 0, 700, 0}},
         }}) {
        // The span ends at count, so a case with 0 candidates passes an empty list and gets its
        // damage back unchanged.
        const BarrierOutcome got = ChooseBarrier(std::span(c.candidates.data(), c.count), c.attack, c.incoming, c.will,
                                                 c.heroSetting);
        EXPECT_EQ(got.row, c.expected.row) << c.what;
        EXPECT_EQ(got.cost, c.expected.cost) << c.what;
        EXPECT_EQ(got.remaining, c.expected.remaining) << c.what;
        EXPECT_EQ(got.bits, c.expected.bits) << c.what;
    }
}

TEST(AttackFormulasTest, BarrierAmountsOfExtremeBonusesStayInRange) {
    // A subtracting row whose effect bonus makes its amount hugely negative adds to the damage up to the 32-bit top.
    const BarrierCandidate drained{7, 15, kMin};
    // Row 7 subtracts 1500 plus the bonus, here about -2147 million. Taking that from 2000 million
    // would give about 4147 million, past the 32-bit top.
    EXPECT_EQ(BarrierRemainingDamage(drained, {}, 2000000000, 100, -1), kMax);
    const BarrierCandidate boosted{7, 15, kMax};
    // The amount is held at the top as well, and the damage left stops at 0.
    EXPECT_EQ(BarrierRemainingDamage(boosted, {}, kMax, 300, -1), 0);
}

}  // namespace

namespace {

// A unit's own row applies once Will reaches its need, or the lower need given by effects. The
// granted row, chance 40 with id 0, applies even at Will 50, but replaces the own row only with a
// strictly higher chance: it beats kind 1's 30, loses to kind 7's 50 and leaves kind 8's equal 40
// in place.
TEST(AttackFormulasTest, DefensiveSkillChoice) {
    struct Case {
        const char* what;
        // An effectNeed of 0 means that effects do not change the need.
        int32_t kind, will, effectNeed;
        bool granted;
        DefensiveSkillChoice expected;
    };
    for (const Case& c : std::array<Case, 9>{{
             {"kind 7 at Will 130", 7, 130, 0, false, {true, 50, 2}},
             {"kind 7 short of Will", 7, 129, 0, false, {false, 0, -1}},
             {"a lower need from effects", 7, 110, 110, false, {true, 50, 2}},
             {"kind 0 has no own row", 0, 300, 0, false, {false, 0, -1}},
             {"granted row alone", 0, 50, 0, true, {true, 40, 0}},
             {"own row with the higher chance stays", 7, 130, 0, true, {true, 50, 2}},
             {"granted row beats a lower own chance", 1, 130, 0, true, {true, 40, 0}},
             {"granted row does not replace an equal chance", 8, 130, 0, true, {true, 40, 3}},
             {"kind 15 is past the table: none", 15, 300, 0, false, {false, 0, -1}},
         }}) {
        const DefensiveSkillChoice got = ChooseDefensiveSkill(c.kind, c.will, c.effectNeed, c.granted);
        EXPECT_EQ(got.applies, c.expected.applies) << c.what;
        EXPECT_EQ(got.chance, c.expected.chance) << c.what;
        // An id of -1 marks that no skill applies; 0 cannot serve, as it is the granted row's id.
        EXPECT_EQ(got.skillId, c.expected.skillId) << c.what;
    }
}

}  // namespace
