/*
 * Checks the calls that turn a unit's effect records into single values, the turn and
 * battle-result runs that apply effects to squads, and the weapon selector predicates. In most
 * tests, records are grouped into clauses, clauses into an ability entry, and the entry is put
 * behind a pilot-ability number before the call under test. An entry only points to its clauses,
 * and these to their records, so the vectors must outlive the calls that evaluate them. The runs
 * leave their results on squads and pilots, as tension and SP, and the tests read them from there.
 */
#include "rules/effects/effect_front_ends.h"

#include "effect_fixture.h"
#include "rules/effects/weapon_selectors.h"
#include "rules/squads/squad_tension.h"

namespace {

using namespace ruletest;

class EffectFrontEndsTest : public EffectWorld {
protected:
    // A weapon in slot 3 of the unit's table.
    WeaponRecord* ArmSlot3(vela::mt::Coordinator* unit, uint8_t ailment) {
        WeaponRecord& weapon = weapons_.emplace_back();
        // Slot number and table index agree, so selector bit 3 and the table lookup mean the same
        // weapon.
        weapon.slotNumber = 3;
        weapon.ailmentKind = ailment;
        weapon.basePower = 1000;
        unit->robot->weapons->weapons[3] = &weapon;
        return &weapon;
    }
    // A deque, because the robot's weapon table keeps raw pointers and emplace_back on a deque
    // leaves earlier elements where they are.
    std::deque<WeaponRecord> weapons_;
};

TEST_F(EffectFrontEndsTest, WillEffectValueIsTheType95TotalLessTen) {
    vela::mt::Coordinator* plain = Make();
    // Without records the total is 0, so the result is 0 - 10 = -10; a null unit gives 0 instead,
    // with no subtraction.
    EXPECT_EQ(GetUnitWillEffectValue(plain, nullptr), -10);
    EXPECT_EQ(GetUnitWillEffectValue(nullptr, nullptr), 0);

    vela::mt::Coordinator* gifted = Make();
    // Both types share one clause but are read apart: 25 - 10 = 15 for the first, and 120 as the
    // threshold for the second.
    const std::vector<EffectRecord> effects = {Effect(95, 25), Effect(114, 120, 0, 0, 16)};
    const std::vector<EffectClause> clauses = {ClauseOf({}, effects)};
    const AbilityEntry entry = EntryOf(clauses);
    GivePilotAbility(gifted, entry);
    EXPECT_EQ(GetUnitWillEffectValue(gifted, nullptr), 15);
    int32_t threshold = -1;
    EXPECT_TRUE(QueryUnitEffectValue(gifted, threshold));
    EXPECT_EQ(threshold, 120);
    // Reset to -1 to show that a failed query leaves the caller's value untouched.
    threshold = -1;
    gifted->pilot->data->pilotAbility = 0;
    EXPECT_FALSE(QueryUnitEffectValue(gifted, threshold));
    EXPECT_EQ(threshold, -1);
}

TEST_F(EffectFrontEndsTest, AilmentOverrideTakesTheLowestGrantedBit) {
    struct Case {
        int32_t flagBits;  // granted through a type-68 record on every weapon
        int32_t expected;
    };
    const Case cases[] = {
        {0, 7},            // nothing granted: the weapon's own ailment
        {2 | 8, 1},        // bits 1 and 3: the lowest
        {4 | 256, 2},      // bits 2 and 8
        {1, 7},            // bit 0 alone is not an override
        {1 | 16, 0},       // bit 4 opens the override and bit 0 is then the lowest
        {512, 7},          // bit 9 opens it but no bit 0..8 is set
        {1024 | 4096, 7},  // bits 10 and above
    };
    for (const Case& c : cases) {
        // The entry and its vectors live for one pass only, so contexts cached in the pass before
        // are dropped first.
        ClearEffectCaches();
        vela::mt::Coordinator* unit = Make();
        const WeaponRecord* weapon = ArmSlot3(unit, 7);
        const std::vector<EffectRecord> effects = {Effect(68, c.flagBits, 0, kWeaponSelectAll)};
        const std::vector<EffectClause> clauses = {ClauseOf({}, effects)};
        const AbilityEntry entry = EntryOf(clauses);
        // With no bits the unit gets no ability at all, so this case covers a missing record and
        // not a record of value 0.
        if (c.flagBits != 0) GivePilotAbility(unit, entry);
        EXPECT_EQ(GetWeaponAilmentOverride(unit, weapon), c.expected) << c.flagBits;
        // Bit 10 is reported separately and does not change the ailment: 1024 | 4096 leaves 7
        // above, yet is true here.
        EXPECT_EQ(IsWeaponFlag1024Granted(unit, weapon), (c.flagBits & 1024) != 0) << c.flagBits;
    }
    vela::mt::Coordinator* unit = Make();
    // With either argument null the answer is 0, even where the weapon's own ailment is 7.
    EXPECT_EQ(GetWeaponAilmentOverride(unit, nullptr), 0);
    EXPECT_EQ(GetWeaponAilmentOverride(nullptr, ArmSlot3(unit, 7)), 0);
}

TEST_F(EffectFrontEndsTest, WeaponValuesReadTheWeaponsSlot) {
    vela::mt::Coordinator* unit = Make();
    const WeaponRecord* weapon = ArmSlot3(unit, 0);
    // Selectors are slot bits: 1 << 3 reaches the armed weapon, while the type-62 record on 1 << 4
    // must not leak into its values.
    const std::vector<EffectRecord> effects = {Effect(61, 300, 0, 1 << 3), Effect(71, 2, 0, 1 << 3),
                                               Effect(67, -20, 0, 1 << 3), Effect(62, 30, 0, 1 << 4)};
    const std::vector<EffectClause> clauses = {ClauseOf({}, effects)};
    const AbilityEntry entry = EntryOf(clauses);
    GivePilotAbility(unit, entry);
    EXPECT_EQ(GetWeaponPowerEffect(unit, weapon), 300);
    EXPECT_EQ(GetWeaponCriticalEffect(unit, weapon), 0);  // slot 4 only
    // The null unit's 5 and the type-71 value of 2 fit a result of 5 - 2 = 3.
    EXPECT_EQ(GetWeaponTerrainRankEffect(unit, weapon, 0), 3);
    EXPECT_EQ(GetWeaponTerrainRankEffect(nullptr, weapon, 0), 5);
    int32_t percent = 0;
    int32_t bonus = 0;
    // Percent starts at 0 and comes back as 100, so the call itself writes the neutral percentage
    // when no record changes it.
    EXPECT_TRUE(GetWeaponEnCostEffect(unit, weapon, percent, bonus));
    EXPECT_EQ(bonus, -20);
    EXPECT_EQ(percent, 100);
    EXPECT_FALSE(GetWeaponEnCostEffect(unit, nullptr, percent, bonus));
    EXPECT_EQ(percent, 100);
}

TEST_F(EffectFrontEndsTest, TagTurnRunsRaiseTensionOnlyUnderTheirMask) {
    vela::mt::Coordinator* turn = Make();
    vela::mt::Coordinator* before = Make();
    rask::mt::TagDun* turnTag = Place(turn, 0, 1, 1);
    rask::mt::TagDun* beforeTag = Place(before, 0, 3, 3);
    const std::vector<EffectCondition> at32 = {Condition(59, 32)};
    const std::vector<EffectCondition> at64 = {Condition(59, 64)};
    const std::vector<EffectRecord> tension = {Effect(57, 2)};
    const std::vector<EffectClause> clauses32 = {ClauseOf(at32, tension)};
    const std::vector<EffectClause> clauses64 = {ClauseOf(at64, tension)};
    const AbilityEntry entry32 = EntryOf(clauses32);
    const AbilityEntry entry64 = EntryOf(clauses64);
    // The two entries need different numbers: a second entry behind number 1 would replace the
    // first for both pilots.
    GivePilotAbility(turn, entry32, 1);
    GivePilotAbility(before, entry64, 2);

    // Both squads are in the list passed in, so only the kind-59 condition separates them: 32 & 32
    // is non-zero and the clause adds 2, while 64 & 32 is 0.
    RunTagListEffectsMask32(rask::mt::InPlayTagList());
    EXPECT_EQ(GetTagTension(turnTag), 2);
    EXPECT_EQ(GetTagTension(beforeTag), 0);
}

TEST_F(EffectFrontEndsTest, BattleResultEffectsRunBothSidesThenEachSupporterWithItsAura) {
    // An after-battle ability: 5 SP to its holder; an after-battle aura: 7 SP to the unit its holder supported.
    const std::vector<EffectCondition> afterBattle = {Condition(59, 4)};
    const std::vector<EffectRecord> ownSp = {Effect(32, 5)};
    const std::vector<EffectRecord> supportedSp = {Effect(153, 7)};
    const std::vector<EffectClause> ownClauses = {ClauseOf(afterBattle, ownSp)};
    // The aura entry also carries the plain 5 SP clause, which makes the two receivers
    // distinguishable: the holder gains 5, the supported unit 7.
    const std::vector<EffectClause> auraClauses = {ClauseOf(afterBattle, ownSp), ClauseOf(afterBattle, supportedSp)};
    const AbilityEntry own = EntryOf(ownClauses);
    const AbilityEntry aura = EntryOf(auraClauses);
    struct Units {
        vela::mt::Coordinator *attacker, *defender, *supporter, *guard, *covered;
        rask::mt::TagDun *attackerTag, *defenderTag, *supporterTag, *guardTag;
    };
    const auto make = [&] {
        Units u{Make(), Make(), Make(), Make(), nullptr, nullptr, nullptr, nullptr, nullptr};
        u.covered = u.defender;
        u.attackerTag = Place(u.attacker, 0, 1, 1);
        u.defenderTag = Place(u.defender, 8, 2, 1);
        u.supporterTag = Place(u.supporter, 0, 1, 2);
        u.guardTag = Place(u.guard, 8, 3, 1);
        GivePilotAbility(u.attacker, own, 1);
        GivePilotAbility(u.defender, own, 1);
        GivePilotAbility(u.supporter, aura, 2);
        GivePilotAbility(u.guard, aura, 2);
        return u;
    };
    const auto sp = [](vela::mt::Coordinator* unit) { return unit->pilot->data->sp; };

    // Every unit starts at 20 SP (of 50).
    Units u = make();
    // Each support argument pairs the supporter with the unit it supported. The attacker reaches
    // 20 + 5 + 7 = 32, the supporter 20 + 5 = 25.
    RunBattleResultEffects(SideOf(u.attackerTag, u.attacker), SideOf(u.defenderTag, u.defender),
                           {{u.supporterTag, u.supporter}, {u.attackerTag, u.attacker}},
                           {{u.guardTag, u.guard}, {u.defenderTag, u.covered}}, false);
    EXPECT_EQ(sp(u.attacker), 32);   // its own 5 and the supporter's aura 7
    EXPECT_EQ(sp(u.defender), 32);   // the same from the guard
    EXPECT_EQ(sp(u.supporter), 25);  // its own evaluation only: the aura lands on the supported unit
    EXPECT_EQ(sp(u.guard), 25);

    // A scripted battle runs nothing; a support subject without squad is passed over.
    for (const bool scripted : {true, false}) {
        SCOPED_TRACE(scripted ? "scripted" : "supporter without squad");
        // The fixture is reset by hand between passes, which empties the play lists, caches and
        // ability index; make() then registers new squads and both entries again.
        TearDown();
        SetUp();
        u = make();
        // The supporter has no tag here, so neither its aura nor its own clause runs: the attacker
        // stops at 20 + 5 = 25 and the supporter stays at 20.
        RunBattleResultEffects(SideOf(u.attackerTag, u.attacker), SideOf(u.defenderTag, u.defender),
                               {{nullptr, u.supporter}, {u.attackerTag, u.attacker}}, {}, scripted);
        EXPECT_EQ(sp(u.attacker), scripted ? 20 : 25);
        EXPECT_EQ(sp(u.defender), scripted ? 20 : 25);
        EXPECT_EQ(sp(u.supporter), 20);
    }
}

TEST(WeaponSelectorsTest, PredicatesRejectMissingWeaponsAndSlotsPast20) {
    WeaponRecord weapon{};
    weapon.maxRange = 1;
    EXPECT_TRUE(WeaponSelectorKind0(&weapon));
    // With a maximum range of 1 the second argument decides: 0 fails and 1 passes. Turning the
    // weapon into a map weapon below then fails even with 1.
    EXPECT_FALSE(WeaponSelectorLongRange(&weapon, 0));
    EXPECT_TRUE(WeaponSelectorLongRange(&weapon, 1));
    weapon.mapWeaponKind = 1;
    EXPECT_FALSE(WeaponSelectorLongRange(&weapon, 1));
    EXPECT_TRUE(WeaponSelectorMapWeapon(&weapon));
    weapon.attributes = 0x2000;
    EXPECT_TRUE(WeaponSelectorFlag2000(&weapon));
    EXPECT_FALSE(WeaponSelectorNoFlag40Or2000(&weapon));
    // The long-range predicate is absent because its extra parameter gives it another function
    // type, which this list cannot hold.
    for (auto predicate : {WeaponSelectorByte32One, WeaponSelectorNotMapWeapon, WeaponSelectorMapWeapon,
                           WeaponSelectorKind0, WeaponSelectorKind1, WeaponSelectorNoFlag40Or2000,
                           WeaponSelectorFlag40, WeaponSelectorFlag2000}) {
        EXPECT_FALSE(predicate(nullptr));
    }
    // Slot 20 is the last valid index; the values just outside the range, 21 and -1, are both
    // rejected.
    EXPECT_TRUE(IsWeaponSlotIndex(20));
    EXPECT_FALSE(IsWeaponSlotIndex(21));
    EXPECT_FALSE(IsWeaponSlotIndex(-1));
}

}  // namespace
