/*
 * Checks the weapon value queries: power, hit, critical, EN cost, ammunition, range, terrain rank,
 * required will, attributes and combination attacks. A test edits the shared part table, makes a
 * unit, arms it with a weapon record, adds parts, spirits or pilot effects, and compares the query
 * result with a sum worked out by hand. Most queries take a source mask, so the same setup is
 * asked again with fewer sources to show which bonus belongs to which bit. Effects reach a weapon
 * through its slot number, which is why the slot given when arming and the slot mask in the effect
 * record must agree.
 */
#include "rules/weapons/weapon_values.h"

#include "rules/effects/effect_front_ends.h"
#include "rules/spirits/spirit_slots.h"
#include "rules/values/values_fixture.h"
#include "rules/weapons/combo_weapons.h"

namespace {

using namespace ruletest;
using vela::mt::Coordinator;

// Owns the records that the units under test point at. The unit's weapon table holds raw pointers
// into these members, so the records have to live as long as the fixture does.
class WeaponValuesTest : public ValuesWorld {
protected:
    // A weapon in slot `slot` of the unit's table, with a gauge.
    WeaponRecord* Arm(Coordinator* unit, int slot, uint16_t power = 1000) {
        // The reference is kept in the unit's table after this call. That works because growing a
        // deque at its end leaves references to existing elements valid; a vector could move them.
        WeaponRecord& weapon = weapons_.emplace_back();
        weapon.slotNumber = static_cast<uint8_t>(slot);
        weapon.basePower = power;
        unit->robot->weapons->weapons[slot] = &weapon;
        // The gauge starts at 0, so a newly armed weapon with ammunition counts as empty until a
        // refill is run.
        unit->robot->weapons->gauges[slot] = &gauges_.emplace_back(uint16_t{0});
        return &weapon;
    }
    // Gives the unit's pilot an ability holding `effects` (the caller keeps the vectors alive).
    void Give(Coordinator* unit, const std::vector<EffectRecord>& effects) {
        // The clause list is stored first because the entry on the next line is built from the
        // stored copy, not from a temporary.
        clauses_.push_back({ClauseOf({}, effects)});
        entries_.push_back(EntryOf(clauses_.back()));
        GivePilotAbility(unit, entries_.back());
        // A query made before this call may have left cached effect results. Clearing them lets a
        // test ask for a value, give the ability, and then see the new value on the same unit.
        ClearEffectCaches();
    }

    // These four are deques so that later Arm and Give calls in the same test do not move records
    // that units already refer to.
    std::deque<WeaponRecord> weapons_;
    std::deque<uint16_t> gauges_;
    std::deque<std::vector<EffectClause>> clauses_;
    std::deque<AbilityEntry> entries_;
};

// Slot mask for effect records, with one bit per slot: 1 << 3 = 8 selects slot 3 alone. Tests that
// use it must arm their weapon in slot 3, or the effect will not apply.
constexpr int32_t kSlot3 = 1 << 3;

TEST_F(WeaponValuesTest, PowerAddsUpgradesPartsAndEffectsBySource) {
    SetBlankParts();
    Part(1).special111 = 2;  // +300 to kind-0 weapons
    Part(2).powerBonus = -100;
    struct Case {
        int level;
        uint8_t kind;
        std::vector<uint8_t> parts;
        uint32_t mask;
        int32_t expected;
    };
    // Power is the base plus the bonuses the mask lets in. In the fourth row one upgrade level
    // gives 200 and two copies of part 1 give 300 each, so 1000 + 200 + 600 = 1800. The fifth row
    // has the same two parts, but the weapon is of kind 1, so neither adds anything.
    const Case cases[] = {
        {12, 0, {}, kWeaponSourceAll, 1000 + 2600},
        {0, 0, {}, kWeaponSourceAll, 1000},
        {10, 0, {}, kWeaponSourceParts, 1000},  // the upgrade source left out
        {1, 0, {1, 1}, kWeaponSourceAll, 1000 + 200 + 600},
        {0, 1, {1, 1}, kWeaponSourceAll, 1000},
        {0, 0, {1, 2}, kWeaponSourceAll, 1000 + 300 - 100},
        {0, 0, {1, 1}, kWeaponSourceUpgrades, 1000},
    };
    for (const Case& c : cases) {
        // A fresh unit for each row keeps parts and upgrade levels of one row from leaking into
        // the next.
        Coordinator* unit = Make();
        WeaponRecord* weapon = Arm(unit, 3);
        weapon->weaponKind = c.kind;
        weapon->upgradeClass = 2;
        unit->robot->data->weaponUpgradeLevel = static_cast<uint8_t>(c.level);
        for (size_t i = 0; i < c.parts.size(); ++i) Equip(unit, static_cast<int>(i), c.parts[i]);
        EXPECT_EQ(GetWeaponPower(unit, weapon, c.mask), c.expected) << c.level << " kind " << int{c.kind};
    }

    Coordinator* unit = Make();
    const WeaponRecord* weapon = Arm(unit, 3, 65000);
    const std::vector<EffectRecord> effects = {Effect(61, 1000, 0, kSlot3)};
    // Asked before the effect is given, to fix the starting value that the bonus of 1000 is
    // measured against.
    EXPECT_EQ(GetWeaponPower(unit, weapon, kWeaponSourceAll), 65000);
    Give(unit, effects);
    EXPECT_EQ(GetWeaponPower(unit, weapon, kWeaponSourceAll), 66000);  // a positive bonus leaves 16 bits
    EXPECT_EQ(GetWeaponPower(unit, weapon, kWeaponSourceParts), 65000);
    EXPECT_EQ(GetWeaponPower(nullptr, weapon, kWeaponSourceAll), 0);
    // A copy is changed so that the armed record stays valid. Slot number 21 gives power 0 even
    // though the copied base power is still 65000.
    WeaponRecord outside = *weapon;
    outside.slotNumber = 21;
    EXPECT_EQ(GetWeaponPower(unit, &outside, kWeaponSourceAll), 0);
}

TEST_F(WeaponValuesTest, HitCriticalAndEnCost) {
    SetBlankParts();
    Part(1).special111 = 5;  // EN x 0.9
    Part(2).special111 = 4;  // hit +20
    Part(2).criticalBonus = 15;
    struct Case {
        uint8_t baseCost;
        std::vector<uint8_t> parts;
        int32_t enPercentDelta;  // type 66
        int32_t enBonus;         // type 67
        int32_t expected;
    };
    // The order is part factor, then percent effect, then flat bonus, in whole numbers. For the
    // last row 40 x 150 / 100 = 60, then 60 + 5 = 65; adding the bonus first would give 45 x 150 /
    // 100 = 67.
    const Case cases[] = {
        {10, {1}, -20, 0, 7},     // 10 x 90 / 100 = 9, then 9 x 80 / 100 = 7
        {10, {1, 1}, 0, 0, 9},    // once however many parts
        {10, {}, 0, -15, 0},      // never below 0
        {0, {1}, 50, 10, 0},      // no base cost: nothing raises it
        {40, {}, 50, 5, 65},
    };
    for (const Case& c : cases) {
        Coordinator* unit = Make();
        WeaponRecord* weapon = Arm(unit, 3);
        weapon->baseEnCost = c.baseCost;
        for (size_t i = 0; i < c.parts.size(); ++i) Equip(unit, static_cast<int>(i), c.parts[i]);
        std::vector<EffectRecord> effects;
        // A zero in the row means no record at all, so the row with two parts and no effects runs
        // on a pilot without the ability.
        if (c.enPercentDelta != 0) effects.push_back(Effect(66, c.enPercentDelta, 0, kSlot3));
        if (c.enBonus != 0) effects.push_back(Effect(67, c.enBonus, 0, kSlot3));
        if (!effects.empty()) Give(unit, effects);
        EXPECT_EQ(GetWeaponEnCost(unit, weapon, kWeaponSourceAll), c.expected) << int{c.baseCost};
        // Both cost queries have to agree on each row, so a change to one needs the same change in
        // the other.
        EXPECT_EQ(GetWeaponEnCostB(unit, weapon, kWeaponSourceAll), c.expected);
    }

    Coordinator* unit = Make();
    WeaponRecord* weapon = Arm(unit, 3);
    weapon->baseHit = 30;
    weapon->baseCritical = 10;
    // Two copies of part 2 stack for hit and critical: 2 x 20 = 40 hit and 2 x 15 = 30 critical.
    // This differs from the EN part above, which counts once.
    Equip(unit, 0, 2);
    Equip(unit, 1, 2);
    const std::vector<EffectRecord> effects = {Effect(63, -10, 0, kSlot3), Effect(62, 5, 0, kSlot3)};
    Give(unit, effects);
    EXPECT_EQ(GetWeaponHit(unit, weapon, kWeaponSourceAll), 30 + 40);  // a negative hit bonus is not applied
    EXPECT_EQ(GetWeaponCritical(unit, weapon, kWeaponSourceAll), 10 + 30 + 5);
    // The base value of 10 is counted whatever the mask says. The mask drops only the 30 from the
    // parts and leaves the 5 from the effect.
    EXPECT_EQ(GetWeaponCritical(unit, weapon, kWeaponSourceEffects), 10 + 5);
}

TEST_F(WeaponValuesTest, AmmunitionKindsScaleShotsAndGaugeSteps) {
    struct Case {
        std::vector<int32_t> percentDeltas;  // type-64 records, stacked
        int32_t ammoBonus;                   // type 65
        int32_t kind;
        int32_t maxShots;
        int32_t rawShots;
    };
    // The kind follows from the stacked percentage: 120, 150, 180 and 225 give kinds 1 to 4, and
    // other totals fall back to 0. The gauge always holds 36 units per raw shot, and a higher kind
    // makes each shot cost fewer units. For 80 % with a bonus of 2, 12 raw shots are 432 units; a
    // kind-3 shot costs 20, and adding half a step rounds to the nearest: 442 / 20 = 22.
    const Case cases[] = {
        {{}, 0, 0, 10, 10},
        {{20}, 0, 1, 12, 10},
        {{20, 20}, 0, 0, 10, 10},  // 144 %: no kind
        {{50}, 0, 2, 15, 10},
        {{80}, 2, 3, 22, 12},      // (432 + 10) / 20
        {{125}, 0, 4, 23, 10},     // (360 + 8) / 16
        {{}, -3, 0, 10, 10},       // a negative bonus is not applied
    };
    for (const Case& c : cases) {
        Coordinator* unit = Make();
        WeaponRecord* weapon = Arm(unit, 3);
        weapon->baseAmmo = 10;
        std::vector<EffectRecord> effects;
        // Type-64 records multiply instead of adding: two of 20 give 1.2 x 1.2 = 1.44, which
        // matches no kind, where a sum would have given 140.
        for (int32_t delta : c.percentDeltas) effects.push_back(Effect(64, delta, 0, kSlot3));
        if (c.ammoBonus != 0) effects.push_back(Effect(65, c.ammoBonus, 0, kSlot3));
        if (!effects.empty()) Give(unit, effects);
        EXPECT_EQ(GetWeaponAmmoKind(unit, 3), c.kind) << c.maxShots;
        EXPECT_EQ(GetWeaponAmmo(unit, weapon, false), c.maxShots);
        // With true the count is the base plus the flat bonus, before the kind scales it. This is
        // the number that the gauge is filled from.
        EXPECT_EQ(GetWeaponAmmo(unit, weapon, true), c.rawShots);
        uint16_t gauge = 0;
        RefillWeaponGauge(unit, weapon, gauge);
        EXPECT_EQ(gauge, 36 * c.rawShots);
        // A full gauge must read back as the maximum shot count, so both sides need the same
        // rounding. For kind 4, 360 units read as 368 / 16 = 23 shots, although 23 x 16 is 8 units
        // more than the gauge holds.
        EXPECT_EQ(GetRemainingShots(unit, weapon, gauge), c.maxShots);
    }

    // A kind-4 gauge of 36 units: 2 shots, then 1, then 0.
    Coordinator* unit = Make();
    WeaponRecord* weapon = Arm(unit, 3);
    weapon->baseAmmo = 1;
    const std::vector<EffectRecord> effects = {Effect(64, 125, 0, kSlot3)};
    Give(unit, effects);
    uint16_t gauge = 36;
    // Half a step is added before dividing by 16: (36 + 8) / 16 = 2, later (20 + 8) / 16 = 1, and
    // (4 + 8) / 16 = 0.
    EXPECT_EQ(GetRemainingShots(unit, weapon, gauge), 2);
    // The step changes the gauge in place and also returns the new value, which is why the later
    // calls can ignore the result.
    EXPECT_EQ(StepDownWeaponGauge(unit, weapon, gauge), 20);
    EXPECT_EQ(GetRemainingShots(unit, weapon, gauge), 1);
    StepDownWeaponGauge(unit, weapon, gauge);
    EXPECT_EQ(gauge, 4);
    EXPECT_EQ(GetRemainingShots(unit, weapon, gauge), 0);
    // Only 4 units are left and a shot costs 16. The gauge stops at 0; a plain 16-bit subtraction
    // would wrap round to a nearly full one.
    StepDownWeaponGauge(unit, weapon, gauge);
    EXPECT_EQ(gauge, 0);
    // Without a pilot the kind is 0 and a shot costs 36.
    unit->pilot = nullptr;
    // The effect came from the pilot's ability, so it is gone with the pilot: 40 - 36 = 4, not 40
    // - 16 = 24.
    gauge = 40;
    EXPECT_EQ(GetWeaponAmmoKind(unit, 3), 0);
    EXPECT_EQ(StepDownWeaponGauge(unit, weapon, gauge), 4);
}

// Three weapons separate the cases: one with ammunition, one with ammunition but no power, and one
// that spends EN. Only the first can make the unit need a refill.
TEST_F(WeaponValuesTest, GaugeRefillsAndTheRefillNeed) {
    Coordinator* unit = Make();
    WeaponRecord* ammo = Arm(unit, 0);
    ammo->baseAmmo = 4;
    WeaponRecord* powerless = Arm(unit, 1, 0);
    powerless->baseAmmo = 4;
    WeaponRecord* energy = Arm(unit, 2);
    energy->baseEnCost = 10;
    EXPECT_TRUE(NeedsAmmoRefill(unit));
    RefillWeaponGauges(unit);
    // 4 shots x 36 units = 144.
    EXPECT_EQ(*unit->robot->weapons->gauges[0], 144);
    EXPECT_EQ(*unit->robot->weapons->gauges[1], 0);  // an empty slot is never refilled
    EXPECT_EQ(*unit->robot->weapons->gauges[2], 0);
    // Two gauges are still 0 here, so the check must skip slots without power and weapons without
    // ammunition, or the need would never go away.
    EXPECT_FALSE(NeedsAmmoRefill(unit));
    // One shot takes the gauge from 144 to 108, and being one shot short is already enough to need
    // a refill.
    StepDownWeaponGauge(unit, ammo, *unit->robot->weapons->gauges[0]);
    EXPECT_TRUE(NeedsAmmoRefill(unit));
    RefillLinkedWeaponGauges(unit, false);
    EXPECT_FALSE(NeedsAmmoRefill(unit));
    EXPECT_FALSE(NeedsAmmoRefill(nullptr));
}

TEST_F(WeaponValuesTest, MaxRangeBonusesSkipMeleeAndMapWeapons) {
    SetBlankParts();
    Part(1).rangeAll = 1;
    Part(1).rangeNonMelee = 1;
    struct Case {
        uint8_t minRange;
        uint8_t maxRange;
        uint8_t mapKind;
        uint32_t mask;
        int32_t expected;
    };
    // In the second row the base of 3 gains 1 from the effect, 2 from the spirit, 1 + 1 from the
    // part and 1 from the custom bonus, 9 in total. The single-source rows split this up: the
    // custom bonus is counted with the parts, so that mask gives 3 + 1 + 1 + 1 = 6. The melee row
    // has range 1 to 1 and misses the spirit, the non-melee part bonus and the custom bonus: 1 + 1
    // + 1 = 3.
    const Case cases[] = {
        {1, 1, 0, kWeaponSourceAll, 3},   // melee: the effect and the all-weapon part only
        {1, 3, 0, kWeaponSourceAll, 3 + 1 + 2 + 1 + 1 + 1},
        {1, 3, 0, kWeaponSourceSpirits, 5},
        {1, 3, 0, kWeaponSourceParts, 6},
        {1, 3, 0, kWeaponSourceEffects, 4},
        {2, 3, 1, kWeaponSourceAll, 3},   // a map weapon keeps its range
        {4, 2, 0, 0, 4},                  // never below the minimum range
    };
    for (const Case& c : cases) {
        Coordinator* unit = Make();
        WeaponRecord* weapon = Arm(unit, 3);
        weapon->minRange = c.minRange;
        weapon->maxRange = c.maxRange;
        weapon->mapWeaponKind = c.mapKind;
        Equip(unit, 0, 1);
        unit->robot->data->upgrades[3] = 6;  // custom bonus: range
        SetSpiritFlag(unit->pilot, 21);
        const std::vector<EffectRecord> effects = {Effect(60, 1, 0, kSlot3)};
        Give(unit, effects);
        EXPECT_EQ(GetWeaponMaxRange(unit, weapon, c.mask), c.expected)
            << int{c.minRange} << "-" << int{c.maxRange} << " mask " << c.mask;
        // The minimum range stays as recorded whichever sources are let in.
        EXPECT_EQ(GetWeaponMinRange(unit, weapon, c.mask), c.minRange);
    }
}

TEST_F(WeaponValuesTest, TerrainRankOnlyEverFalls) {
    SetBlankParts();
    struct Case {
        uint8_t column;
        int32_t effectBonus;  // type 72 (terrain 1)
        int32_t customBonus;
        int32_t expected;
    };
    // An effect bonus b offers the rank 5 - b, and the lower of that and the weapon's own rank
    // wins. With rank 3, a bonus of 2 offers 3 and changes nothing, while a bonus of 3 offers 2
    // and is taken. Custom bonus 3 in the last row does not touch terrain 1, so rank 4 stays.
    const Case cases[] = {
        {3, 5, 0, 0},  // bonus 5 turns any rank into 0
        {4, 0, 0, 4},  // bonus 0 leaves the column
        {0, 0, 0, 0},
        {3, 2, 0, 3},  // 5 - 2 = 3 is not below 3
        {3, 3, 0, 2},
        {4, 0, 2, 0},  // custom bonus 2 frees terrain 1
        {4, 0, 3, 4},
    };
    for (const Case& c : cases) {
        Coordinator* unit = Make();
        WeaponRecord* weapon = Arm(unit, 3);
        weapon->terrainRanks[1] = c.column;
        unit->robot->data->upgrades[3] = static_cast<uint8_t>(c.customBonus);
        std::vector<EffectRecord> effects;
        if (c.effectBonus != 0) effects.push_back(Effect(72, c.effectBonus, 0, kSlot3));
        if (!effects.empty()) Give(unit, effects);
        EXPECT_EQ(GetWeaponTerrainRank(unit, weapon, 1, kWeaponSourceAll), c.expected) << int{c.column};
    }
    Coordinator* unit = Make();
    WeaponRecord* weapon = Arm(unit, 3);
    weapon->terrainRanks[0] = 3;
    // Terrain indexes run from 0 to 3. One past either end gives rank 0 and does not read outside
    // the table.
    EXPECT_EQ(GetWeaponTerrainRank(unit, weapon, 4, kWeaponSourceAll), 0);
    EXPECT_EQ(GetWeaponTerrainRank(unit, weapon, -1, kWeaponSourceAll), 0);
    EXPECT_EQ(GetWeaponTerrainRankForward(unit, weapon, 0, kWeaponSourceAll), 3);
}

// GetWeaponReach answers the range and the four terrain ranks in one call. Each row compares it
// with the expected numbers and with the single queries, so the two ways of computing them cannot
// drift apart unnoticed.
TEST_F(WeaponValuesTest, ReachGivesTheRangesAndRanksOfTheSingleQueries) {
    SetBlankParts();
    Part(1).rangeAll = 2;
    Part(2).rangeNonMelee = 1;
    Part(2).terrainOverride = 3;  // land 0
    // This part counts only once the pilot's will reaches 150. The rows with will 100 and 150 show
    // both sides, and 150 itself is enough.
    Part(3).requiredWill = 150;
    Part(3).rangeAll = 5;
    Part(3).terrainOverride = 6;  // every terrain 0
    Coordinator* unit = Make();
    WeaponRecord* weapon = Arm(unit, 3);
    weapon->minRange = 2;
    weapon->maxRange = 4;
    for (int t = 0; t < 3; ++t) weapon->terrainRanks[t] = 3;
    weapon->terrainRanks[3] = 4;
    Equip(unit, 0, 1);
    Equip(unit, 1, 2);
    Equip(unit, 2, 3);
    unit->robot->data->upgrades[3] = 1;  // custom bonus: air rank 0
    const std::vector<EffectRecord> effects = {Effect(60, 1, 0, kSlot3), Effect(73, 3, 0, kSlot3)};  // water 5 - 3
    Give(unit, effects);
    struct Case {
        int16_t will;
        uint32_t mask;
        int32_t maxRange;
        std::array<int8_t, 4> ranks;
    };
    // At will 100 with all sources, the effect lowers water to 5 - 3 = 2, part 2 sets land to 0
    // and the custom bonus sets air to 0. Neither the parts mask nor the effects mask alone brings
    // in that custom bonus, so air stays 3 in those rows, unlike the custom range bonus, which
    // comes with the parts.
    const Case cases[] = {
        {100, kWeaponSourceAll, 4 + 1 + 2 + 1, {0, 0, 2, 4}},  // the Will part does not count yet
        {100, kWeaponSourceParts, 4 + 2 + 1, {3, 0, 3, 4}},
        {100, kWeaponSourceEffects, 4 + 1, {3, 3, 2, 4}},
        {150, kWeaponSourceAll, 4 + 1 + 2 + 1 + 5, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Will changes on the same unit with no cache clearing in between, so the part's will
        // condition has to take effect at the next query.
        unit->pilot->data->will = c.will;
        const WeaponReach reach = GetWeaponReach(unit, weapon, c.mask);
        EXPECT_EQ(reach.minRange, 2);
        EXPECT_EQ(reach.maxRange, c.maxRange) << c.will << " mask " << c.mask;
        EXPECT_EQ(GetWeaponMaxRange(unit, weapon, c.mask), c.maxRange) << c.will << " mask " << c.mask;
        for (int t = 0; t < 4; ++t) {
            EXPECT_EQ(reach.terrainRanks[static_cast<size_t>(t)], c.ranks[static_cast<size_t>(t)]) << t;
            EXPECT_EQ(GetWeaponTerrainRank(unit, weapon, t, c.mask), c.ranks[static_cast<size_t>(t)]) << t;
        }
    }

    // A map weapon's range needs no look at parts or effects: its ranks are left unasked.
    weapon->mapWeaponKind = 1;
    // Will is still 150 here, so part 3 would add 5 if parts counted; the range stays 4.
    const WeaponReach area = GetWeaponReach(unit, weapon, kWeaponSourceAll);
    EXPECT_EQ(area.maxRange, 4);
    // The value -1 means the rank was not worked out. It must not be read as rank 0, which is a
    // real result; a caller has to use the single rank query for a map weapon.
    EXPECT_EQ(area.terrainRanks, (std::array<int8_t, 4>{-1, -1, -1, -1}));
    EXPECT_EQ(GetWeaponReach(nullptr, weapon, kWeaponSourceAll).maxRange, 0);
}

TEST_F(WeaponValuesTest, RequiredWillAndPilotRequirements) {
    Coordinator* unit = Make();
    WeaponRecord* plain = Arm(unit, 3);
    WeaponRecord* demanding = Arm(unit, 4);
    demanding->requiredWill = 120;
    // The effect selects every slot and raises required will by 10. The weapon without a
    // requirement must stay at 0, while the other goes from 120 to 130.
    const std::vector<EffectRecord> effects = {Effect(69, 10, 0, kWeaponSelectAll)};
    Give(unit, effects);
    EXPECT_EQ(GetWeaponRequiredWill(unit, plain), 0);
    EXPECT_EQ(GetWeaponRequiredWill(unit, demanding), 130);

    WeaponSkillCheck check{};
    CheckPilotSkillRequirement(plain, unit->pilot, check);
    // The ok field has more than two states: -1 means the weapon asks for no skill, and 0 means it
    // asks for one that the pilot does not meet. Testing it as a plain true or false would mix up
    // the two.
    EXPECT_EQ(check.ok, -1);
    EXPECT_EQ(check.skillKey, 0);
    demanding->requirementKind = 1;
    demanding->requiredSkillLevel = 2;
    // The same struct is passed again, so the call has to overwrite what the first check left in
    // it.
    CheckPilotSkillRequirement(demanding, unit->pilot, check);
    EXPECT_EQ(check.ok, 0);
    EXPECT_EQ(check.skillKey, 91);
    EXPECT_EQ(check.kind, 1);
    EXPECT_EQ(check.requiredLevel, 2);

    // The pilot ids have their top bit set and are therefore negative as int32_t. A caller must
    // compare with -1 to find out that no pilot is required; a test for less than zero would
    // reject real ids as well.
    EXPECT_EQ(GetWeaponRequiredPilot(0x03000802, 9), static_cast<int32_t>(0x84500102u));
    EXPECT_EQ(GetWeaponRequiredPilot(0x03500304, 6), static_cast<int32_t>(0x85400104u));
    EXPECT_EQ(GetWeaponRequiredPilot(0x03500304, 5), -1);
    // The increase is summed between two levels: 600 for the two steps from 10 to 12, 200 for the
    // first step. A target level of 16 gives 0 and not a partial sum.
    EXPECT_EQ(GetWeaponPowerIncrease(0, 10, 12), 600);
    EXPECT_EQ(GetWeaponPowerIncrease(0, 0, 1), 200);
    EXPECT_EQ(GetWeaponPowerIncrease(0, 3, 16), 0);
}

TEST_F(WeaponValuesTest, AttributesFromFlagsPartsSpiritsAndEffects) {
    SetBlankParts();
    Part(1).special111 = 1;  // barrier penetration and size-gap ignoring
    Coordinator* unit = Make();
    WeaponRecord* weapon = Arm(unit, 3);
    EXPECT_FALSE(IsWeaponUsableAfterMove(unit, weapon, kWeaponSourceAll));
    EXPECT_FALSE(IsWeaponBarrierPenetrating(unit, weapon, kWeaponSourceAll));
    EXPECT_FALSE(IsWeaponSizeGapIgnoring(unit, weapon));
    SetSpiritFlag(unit->pilot, 22);
    EXPECT_TRUE(IsWeaponUsableAfterMove(unit, weapon, kWeaponSourceAll));
    weapon->mapWeaponKind = 2;
    // The spirit is still set, but it does not help a map weapon.
    EXPECT_FALSE(IsWeaponUsableAfterMove(unit, weapon, kWeaponSourceAll));
    EXPECT_TRUE(IsMapWeapon(weapon));
    weapon->attributes = 0x20;
    // The weapon is still a map weapon and the mask is 0, so only the weapon's own flag can make
    // this true. That flag depends on neither the map kind nor the sources.
    EXPECT_TRUE(IsWeaponUsableAfterMove(unit, weapon, 0));
    Equip(unit, 0, 1);
    EXPECT_TRUE(IsWeaponBarrierPenetrating(unit, weapon, kWeaponSourceParts));
    EXPECT_FALSE(IsWeaponBarrierPenetrating(unit, weapon, kWeaponSourceEffects));
    EXPECT_TRUE(IsWeaponSizeGapIgnoring(unit, weapon));

    weapon->attributes = 0x10 | 0x40 | 0x1000 | 0x2000;
    weapon->maxRange = 48;
    EXPECT_TRUE(IsComboWeapon(weapon));
    EXPECT_TRUE(IsBeamWeapon(unit, weapon));
    EXPECT_TRUE(IsCounterWeapon(unit, weapon));
    EXPECT_TRUE(IsGravityWeapon(unit, weapon));
    EXPECT_TRUE(IsInfiniteRangeWeapon(weapon));
    EXPECT_FALSE(WeaponUsesAmmo(weapon));
    // Arming with power 0 is how the tests make an empty slot.
    EXPECT_FALSE(IsWeaponPresent(unit, Arm(unit, 5, 0)));
    EXPECT_FALSE(IsBeamWeapon(nullptr, weapon));
}

// Units in play with the robots of combination rows.
class ComboWeaponsTest : public WeaponValuesTest {
protected:
    // Builds one participant of a combination attack. The x value serves twice, as the offset that
    // keeps the first id different between units and as the map position, so members of one test
    // need different values.
    Coordinator* Member(uint32_t robotId, int slot, uint16_t power, int x) {
        Coordinator* unit = Make(static_cast<int32_t>(0x80010000u) + x, static_cast<int32_t>(robotId));
        WeaponRecord* weapon = Arm(unit, slot, power);
        // This bit marks the combination weapon. Without it the power query gives the weapon's own
        // power.
        weapon->attributes = 0x10;
        Place(unit, 0, static_cast<int16_t>(x), 0);
        return unit;
    }
};

TEST_F(ComboWeaponsTest, PowerIsTheMembersAverageRaisedToFifty) {
    struct Case {
        uint16_t powers[3];
        int32_t expected;
    };
    // The average goes up to the next multiple of 50: 9020 / 3 is a little over 3006 and becomes
    // 3050, while an exact 3000 stays 3000.
    const Case cases[] = {{{3000, 3100, 3200}, 3100}, {{3000, 3000, 3020}, 3050}, {{3000, 3000, 3000}, 3000}};
    // The members are armed with power 0 only as a placeholder, since each row writes its own
    // powers before asking.
    Coordinator* members[3] = {Member(0x19900011, 5, 0, 1), Member(0x0CB00011, 4, 0, 2),
                               Member(0x0CC00011, 4, 0, 3)};
    const int slots[3] = {5, 4, 4};
    for (const Case& c : cases) {
        for (int i = 0; i < 3; ++i) members[i]->robot->weapons->weapons[slots[i]]->basePower = c.powers[i];
        EXPECT_EQ(GetComboWeaponPower(members[0], members[0]->robot->weapons->weapons[5], kWeaponSourceAll),
                  c.expected);
        // Asked again from another member, with its own weapon in another slot; the result must
        // not depend on who starts the attack.
        EXPECT_EQ(GetComboWeaponPower(members[2], members[2]->robot->weapons->weapons[4], kWeaponSourceAll),
                  c.expected);
    }
    // Without its combination flag the weapon has its own power.
    members[0]->robot->weapons->weapons[5]->attributes = 0;
    EXPECT_EQ(GetComboWeaponPower(members[0], members[0]->robot->weapons->weapons[5], kWeaponSourceAll), 3000);
}

TEST_F(ComboWeaponsTest, MembersOnTheMapAndMissingOnes) {
    // Row 15: the second member may not initiate, so only the first one's power counts.
    Coordinator* lead = Member(0x22400009, 6, 3010, 1);
    Coordinator* partner = Member(0x25A00009, 4, 5000, 5);
    // 3010 goes up to 3050. If the partner's 5000 counted, the average would be 4005 and the
    // result 4050.
    EXPECT_EQ(GetComboWeaponPower(lead, lead->robot->weapons->weapons[6], kWeaponSourceAll), 3050);
    ComboMemberRecord members[kComboMembersMax];
    ASSERT_EQ(ListComboMembersOnMap(15, members), 2);
    EXPECT_EQ(members[1].unit, partner);
    EXPECT_EQ(members[1].status, 0);
    EXPECT_EQ(members[1].mayInitiate, 0);
    EXPECT_EQ(members[1].anywhere, 1);
    EXPECT_EQ(members[1].tag, partner->owner);
    EXPECT_EQ(ListComboMembersOnMap(16, members), 0);

    // Row 7 without its second robot on the map: the plain power.
    Coordinator* alone = Member(0x0820060E, 8, 2990, 7);
    // 2990 comes back unrounded, whereas the combination path would have made it 3000. This shows
    // that a missing member switches the whole calculation off.
    EXPECT_EQ(GetComboWeaponPower(alone, alone->robot->weapons->weapons[8], kWeaponSourceAll), 2990);
    // A missing member keeps its place in the list, so the count alone does not tell whether the
    // attack is possible. The status and the unit pointer of the entry do.
    ASSERT_EQ(ListComboMembersOnMap(7, members), 2);
    EXPECT_EQ(members[1].status, -1);
    EXPECT_EQ(members[1].unit, nullptr);

    ComboWeaponMembers listed{};
    GetComboWeaponMembers(partner, 4, listed);
    ASSERT_EQ(listed.count, 2);
    // The order is that of the row, not of the unit asking: the partner asks, yet the lead robot
    // comes first, and isOwnRobot marks the asker's entry.
    EXPECT_EQ(listed.robotIds[0], 0x22400009);
    EXPECT_FALSE(listed.isOwnRobot[0]);
    EXPECT_TRUE(listed.isOwnRobot[1]);
    // Slot 3 belongs to no combination of this robot. The struct is reused on purpose, so the
    // count of 2 from the last call has to be reset to 0.
    GetComboWeaponMembers(partner, 3, listed);
    EXPECT_EQ(listed.count, 0);

    EXPECT_EQ(GetComboWeaponRow(0x0CB00011, 5), 9);
    // The row depends on robot and slot together: the same robot has row 13 for slot 5 and none
    // for slot 7.
    EXPECT_EQ(GetComboWeaponRow(0x32E00009, 5), 13);
    EXPECT_EQ(GetComboWeaponRow(0x32E00009, 7), -1);
    EXPECT_EQ(GetComboWeaponRow(-1, 0), -1);
}

}  // namespace
