/*
 * Works out what a weapon is worth in the hands of a given unit: power, hit, critical, cost, ammo,
 * range, terrain ranks and special properties. The queries start from the fixed WeaponRecord and,
 * where they take a mask, add what upgrades, parts, spirits and effects give for the sources it
 * names. Results are computed afresh on each call, so a value a caller keeps goes stale once the
 * unit changes. The ammo functions share a gauge: refilling stores units for the plain ammo, and a
 * percentage effect shrinks the units one shot takes. The range and terrain queries, single or
 * combined in GetWeaponReach, run through the same two helpers and so follow the same rules.
 */
#include "rules/weapons/weapon_values.h"

#include <algorithm>

#include "rules/effects/effect_front_ends.h"
#include "rules/pilots/pilot_skills.h"
#include "rules/robots/custom_bonus.h"
#include "rules/robots/part_bonus.h"
#include "rules/status/unit_checks.h"
#include "rules/unit_rule_values.h"
#include "rules/weapons/weapon_tables.h"

using vela::mt::Coordinator;

namespace {

// Part counters by their special value at byte 111 of the part row.
constexpr int kPartPenetration = 1;
constexpr int kPartBoostKind0 = 2;
constexpr int kPartBoostKind1 = 3;
constexpr int kPartHit = 4;
constexpr int kPartEnSaving = 5;

constexpr int32_t kSpiritLongRange = 21;
constexpr int32_t kSpiritAfterMove = 22;
constexpr int32_t kSkillWeaponRequirement = 91;
constexpr int32_t kSkillWeaponRequirementAlt = 100;

// GetWeaponAmmoKind uses the slot number as an index into the unit's weapon table, so a record
// with a slot past the end is turned away here, just like null.
bool ValidWeapon(const WeaponRecord* weapon) {
    return weapon != nullptr && weapon->slotNumber < kWeaponSlotCount;
}

bool Valid(const Coordinator* unit, const WeaponRecord* weapon) { return unit != nullptr && ValidWeapon(weapon); }

bool HasSource(uint32_t mask, uint32_t source) { return (mask & source) != 0; }

// Sums the unit's parts anew on each call, so a caller that needs several totals should keep the
// result, as GetWeaponPower does.
PartBonusTotals PartsOf(const Coordinator* unit) {
    PartBonusTotals totals{};
    SumPartBonuses(unit, totals);
    return totals;
}

// Plain ammo plus the flat bonus, with a negative bonus dropped. The percentage the effect also
// reports is left out on purpose of the sum: it acts through the gauge step, and adding it here
// too would count it twice.
int32_t AmmoOf(Coordinator* unit, const WeaponRecord* weapon) {
    int32_t percent = 0;
    const int32_t bonus = GetWeaponAmmoEffect(unit, weapon, percent);
    return weapon->baseAmmo + std::max(bonus, 0);
}

}  // namespace

// Adds upgrades, then parts, then effects to the base power. The sum is cut to 16 bits after each
// upgrade or part step, while the effect bonus is added in 32 bits and a bonus of zero or less is
// ignored.
int32_t GetWeaponPower(Coordinator* unit, const WeaponRecord* weapon, uint32_t mask) {
    if (!Valid(unit, weapon)) return 0;
    uint16_t power = weapon->basePower;
    if (HasSource(mask, kWeaponSourceUpgrades)) {
        const int32_t level = GetRobotDataByte45(unit->robot);
        if (level >= 1 && level <= kWeaponUpgradeLevels && weapon->upgradeClass < kWeaponUpgradeClasses) {
            // The table holds the total gain at each level, not the gain per level, so one lookup
            // is enough; level 3 reads entry 2. Level 0 has no entry and adds nothing.
            power = static_cast<uint16_t>(power + WeaponPowerTable[weapon->upgradeClass][level - 1]);
        }
    }
    if (HasSource(mask, kWeaponSourceParts)) {
        const PartBonusTotals parts = PartsOf(unit);
        power = static_cast<uint16_t>(power + parts.weaponPower);
        // These parts stack but help just the weapon kind they match: two of them give a kind 0
        // weapon 600 power and a kind 1 weapon nothing.
        if (parts.counts111[kPartBoostKind0] > 0 && weapon->weaponKind == 0) {
            power = static_cast<uint16_t>(power + 300 * parts.counts111[kPartBoostKind0]);
        }
        if (parts.counts111[kPartBoostKind1] > 0 && weapon->weaponKind == 1) {
            power = static_cast<uint16_t>(power + 300 * parts.counts111[kPartBoostKind1]);
        }
    }
    if (HasSource(mask, kWeaponSourceEffects)) {
        const int32_t bonus = GetWeaponPowerEffect(unit, weapon);
        if (bonus > 0) return power + bonus;
    }
    return power;
}

int32_t GetWeaponHit(Coordinator* unit, const WeaponRecord* weapon, uint32_t mask) {
    if (!Valid(unit, weapon)) return 0;
    int32_t hit = weapon->baseHit;
    // Each such part adds a flat 20, so three give 60; effects can raise the hit value but not
    // lower it.
    if (HasSource(mask, kWeaponSourceParts)) hit += 20 * PartsOf(unit).counts111[kPartHit];
    if (HasSource(mask, kWeaponSourceEffects)) hit += std::max(GetWeaponHitEffect(unit, weapon), 0);
    return static_cast<uint16_t>(hit);
}

int32_t GetWeaponCritical(Coordinator* unit, const WeaponRecord* weapon, uint32_t mask) {
    if (!Valid(unit, weapon)) return 0;
    int32_t critical = weapon->baseCritical;
    if (HasSource(mask, kWeaponSourceParts)) critical += PartsOf(unit).weaponCritical;
    if (HasSource(mask, kWeaponSourceEffects)) critical += std::max(GetWeaponCriticalEffect(unit, weapon), 0);
    return static_cast<uint16_t>(critical);
}

// A weapon with no base cost returns at once, so a flat effect bonus cannot give it one. The order
// matters because each step rounds down: a cost of 25 becomes 22 with a saving part, then 17 with
// an effect of 80 percent, and the flat bonus is added last, untouched by either percentage.
int32_t GetWeaponEnCost(Coordinator* unit, const WeaponRecord* weapon, uint32_t mask) {
    if (!Valid(unit, weapon) || weapon->baseEnCost == 0) return 0;
    int32_t cost = weapon->baseEnCost;
    // Tests for at least one saving part, so a second one does not save more.
    if (HasSource(mask, kWeaponSourceParts) && PartsOf(unit).counts111[kPartEnSaving] != 0) cost = cost * 90 / 100;
    if (HasSource(mask, kWeaponSourceEffects)) {
        int32_t percent = 100;
        int32_t bonus = 0;
        if (GetWeaponEnCostEffect(unit, weapon, percent, bonus)) cost = cost * percent / 100 + bonus;
    }
    return std::max(cost, 0);
}

int32_t GetWeaponEnCostB(Coordinator* unit, const WeaponRecord* weapon, uint32_t mask) {
    return GetWeaponEnCost(unit, weapon, mask);
}

// Turns the ammo percentage of the weapon in the slot into a kind 0 to 4 for GetAmmoGaugeStep. The
// record comes from the unit's own table, so callers that pass weapon->slotNumber rely on their
// record being the one in that slot.
int32_t GetWeaponAmmoKind(Coordinator* unit, int32_t slot) {
    if (unit == nullptr || unit->pilot == nullptr || slot < 0 || slot >= kWeaponSlotCount) return 0;
    const WeaponTable* table = unit->GetWeaponTable();
    const WeaponRecord* weapon = table != nullptr ? table->weapons[slot] : nullptr;
    if (!ValidWeapon(weapon) || weapon->basePower == 0 || weapon->baseAmmo == 0) return 0;
    int32_t percent = 0;
    GetWeaponAmmoEffect(unit, weapon, percent);
    // Matches exact percentages: 130, say, falls to kind 0 and has no effect on the shots. A new
    // percentage needs a case here and a matching step in GetAmmoGaugeStep.
    switch (percent) {
        case 120: return 1;
        case 150: return 2;
        case 180: return 3;
        case 225: return 4;
        default: return 0;
    }
}

int32_t GetAmmoGaugeStep(int32_t kind) {
    // Each step is 36 divided by the percentage of its kind: 36 / 1.2 = 30, 36 / 1.5 = 24, 36 /
    // 1.8 = 20 and 36 / 2.25 = 16. An unknown kind takes the plain step.
    constexpr int32_t kSteps[5] = {36, 30, 24, 20, 16};
    return kind >= 0 && kind < 5 ? kSteps[kind] : kSteps[0];
}

// The full ammo in shots. With raw set the percentage is left out, which is the count
// RefillWeaponGauge builds on.
int32_t GetWeaponAmmo(Coordinator* unit, const WeaponRecord* weapon, bool raw) {
    if (!Valid(unit, weapon)) return 0;
    const int32_t ammo = AmmoOf(unit, weapon);
    if (raw) return ammo;
    const int32_t step = GetAmmoGaugeStep(GetWeaponAmmoKind(unit, weapon->slotNumber));
    if (step == kAmmoGaugeUnitsPerShot) return ammo;
    // Divides the full gauge by the step, rounded to nearest. With 36 units per shot, ammo 10 and
    // step 30 this is (360 + 15) / 30 = 12 shots.
    return (kAmmoGaugeUnitsPerShot * ammo + step / 2) / step;
}

int32_t GetWeaponAmmoForward(Coordinator* unit, const WeaponRecord* weapon, bool raw) {
    return GetWeaponAmmo(unit, weapon, raw);
}

int32_t GetRemainingShots(Coordinator* unit, const WeaponRecord* weapon, uint16_t gauge) {
    if (!Valid(unit, weapon)) return 0;
    const int32_t step = GetAmmoGaugeStep(GetWeaponAmmoKind(unit, weapon->slotNumber));
    if (step == kAmmoGaugeUnitsPerShot) return gauge / kAmmoGaugeUnitsPerShot;
    // Rounds to nearest, so a remainder of half a step still counts as a shot: at step 30 a gauge
    // of 45 gives 2 shots and 14 gives 0. StepDownWeaponGauge matches this by letting the last,
    // partly covered shot empty the gauge.
    return (gauge + step / 2) / step;
}

int32_t GetRemainingShotsForward(Coordinator* unit, const WeaponRecord* weapon, uint16_t gauge) {
    return GetRemainingShots(unit, weapon, gauge);
}

// The EN already spoken for by a weapon chosen earlier, with all sources counted. A slot outside
// the table, such as -1 for no choice, costs 0.
int32_t GetCommittedEnCost(Coordinator* unit, int32_t committedSlot) {
    const WeaponTable* table = unit != nullptr ? unit->GetWeaponTable() : nullptr;
    if (table == nullptr || committedSlot < 0 || committedSlot >= kWeaponSlotCount) return 0;
    const WeaponRecord* committed = table->weapons[static_cast<size_t>(committedSlot)];
    return committed != nullptr ? GetWeaponEnCost(unit, committed, kWeaponSourceAll) : 0;
}

int32_t ShotsLeftAfterCommitted(int32_t shots, int32_t maxAmmo, int32_t slot, int32_t committedSlot) {
    // Takes one shot off when the same weapon is already committed, so 3 becomes 2. Weapons
    // without ammo and an empty count pass through unchanged, and the test for slot >= 0 keeps two
    // -1 slots from matching.
    return maxAmmo != 0 && shots != 0 && slot >= 0 && slot == committedSlot ? shots - 1 : shots;
}

uint16_t StepDownWeaponGauge(Coordinator* unit, const WeaponRecord* weapon, uint16_t& gauge) {
    if (!Valid(unit, weapon)) return gauge;
    const int32_t step = GetAmmoGaugeStep(GetWeaponAmmoKind(unit, weapon->slotNumber));
    // Stops at 0 when less than a step is left; a plain subtraction would wrap round to a huge
    // gauge in 16 bits.
    gauge = gauge < step ? 0 : static_cast<uint16_t>(gauge - step);
    return gauge;
}

void RefillWeaponGauge(Coordinator* unit, const WeaponRecord* weapon, uint16_t& gauge) {
    if (!Valid(unit, weapon)) return;
    // Stores units for the plain ammo whatever the percentage is. The step is looked up when the
    // gauge is read, so the same gauge yields more or fewer shots if the percentage effect comes
    // or goes.
    gauge = static_cast<uint16_t>(kAmmoGaugeUnitsPerShot * AmmoOf(unit, weapon));
}

int32_t GetWeaponRequiredWill(Coordinator* unit, const WeaponRecord* weapon) {
    // A weapon without a will requirement returns before the effect is asked, so no bonus can give
    // it one.
    if (!Valid(unit, weapon) || weapon->requiredWill == 0) return 0;
    int32_t bonus = 0;
    GetWeaponWillEffect(unit, weapon, bonus);
    return static_cast<uint16_t>(weapon->requiredWill + bonus);
}

namespace {

PartReachTotals PartReachOf(const Coordinator* unit) {
    PartReachTotals totals{};
    SumPartReachTotals(unit, totals);
    return totals;
}

// The maximum range of a weapon that is no map weapon, from the parts' totals and the effect's range bonus (each
// counted only when the mask takes its source).
int32_t MaxRangeFrom(Coordinator* unit, const WeaponRecord* weapon, uint32_t mask, const PartReachTotals& parts,
                     int32_t effect) {
    int32_t range = weapon->maxRange;
    // Judged by the record's own range, so a 1 to 1 weapon stays melee even after an effect or
    // part lengthens it, and gets none of the bonuses in the block below.
    const bool melee = weapon->minRange == 1 && weapon->maxRange == 1;
    if (HasSource(mask, kWeaponSourceEffects)) range += std::max(effect, 0);
    // Unlike the effect bonus, the part total may be negative and shorten the range; the last line
    // then keeps it from falling below the minimum.
    if (HasSource(mask, kWeaponSourceParts)) range += static_cast<int16_t>(parts.rangeAll);
    if (!melee) {
        if (HasSource(mask, kWeaponSourceSpirits) && unit->pilot != nullptr &&
            HasCrewSpiritEffect(unit, kSpiritLongRange)) {
            range += 2;
        }
        if (HasSource(mask, kWeaponSourceParts)) {
            range += static_cast<int16_t>(parts.rangeNonMelee);
            // This custom bonus counts with the parts source, whereas the one that frees a terrain
            // goes with the upgrades source in CustomKindOf.
            if (HasCustomBonusRange6(unit, weapon)) range += 1;
        }
    }
    return static_cast<uint16_t>(std::max<int32_t>(range, weapon->minRange));
}

// The robot's custom bonus kind when the mask takes upgrades, else 0 (no kind).
int32_t CustomKindOf(const Coordinator* unit, uint32_t mask) {
    return HasSource(mask, kWeaponSourceUpgrades) ? GetCustomBonusKind(unit->robot) : 0;
}

// The terrain rank (terrain 0..3) from the effect's rank, the parts' totals (each counted only when the mask takes
// its source) and CustomKindOf (kinds 1..4 free terrains 0..3).
int32_t TerrainRankFrom(const WeaponRecord* weapon, int32_t terrain, uint32_t mask, int32_t effect,
                        const PartReachTotals& parts, int32_t customKind) {
    // Lower is better, and each source can only improve the rank: a base of 3 with effect 1 and
    // part override 2 ends at 1. Negative values mean no change, and a custom kind of 2 makes
    // terrain 1 rank 0 whatever came before.
    int32_t rank = weapon->terrainRanks[terrain];
    if (HasSource(mask, kWeaponSourceEffects) && effect >= 0 && effect < rank) rank = effect;
    if (HasSource(mask, kWeaponSourceParts)) {
        const int32_t override = parts.terrainOverrides[terrain];
        if (override >= 0 && override < rank) rank = override;
    }
    if (customKind == terrain + 1) rank = 0;
    return rank;
}

}  // namespace

int32_t GetWeaponMaxRange(Coordinator* unit, const WeaponRecord* weapon, uint32_t mask) {
    if (!Valid(unit, weapon)) return 0;
    // Range bonuses from parts, effects and spirits do not reach map weapons.
    if (IsMapWeapon(weapon)) return std::max<int32_t>(weapon->maxRange, weapon->minRange);
    const PartReachTotals parts = HasSource(mask, kWeaponSourceParts) ? PartReachOf(unit) : PartReachTotals{};
    const int32_t effect = HasSource(mask, kWeaponSourceEffects) ? GetWeaponRangeEffect(unit, weapon) : 0;
    return MaxRangeFrom(unit, weapon, mask, parts, effect);
}

int32_t GetWeaponMinRange(Coordinator* unit, const WeaponRecord* weapon, uint32_t) {
    return Valid(unit, weapon) ? weapon->minRange : 0;
}

int32_t GetWeaponTerrainRank(Coordinator* unit, const WeaponRecord* weapon, int32_t terrain, uint32_t mask) {
    // Invalid input gives 0, the same value as the best rank, so the result alone does not show
    // that the query failed.
    if (!Valid(unit, weapon) || terrain < 0 || terrain > 3) return 0;
    const int32_t effect =
        HasSource(mask, kWeaponSourceEffects) ? GetWeaponTerrainRankEffect(unit, weapon, terrain) : 5;
    const PartReachTotals parts = HasSource(mask, kWeaponSourceParts) ? PartReachOf(unit) : PartReachTotals{};
    return TerrainRankFrom(weapon, terrain, mask, effect, parts, CustomKindOf(unit, mask));
}

// Gives the range and the four terrain ranks together, asking for the part totals and the effects
// once instead of once per value. It should agree with GetWeaponMaxRange and GetWeaponTerrainRank,
// so a new rule belongs in the shared helpers.
WeaponReach GetWeaponReach(Coordinator* unit, const WeaponRecord* weapon, uint32_t mask) {
    if (!Valid(unit, weapon) || IsMapWeapon(weapon)) {
        // A map weapon's range needs neither parts nor effects: its ranks are left to be asked if a target needs them.
        return {GetWeaponMinRange(unit, weapon, mask), GetWeaponMaxRange(unit, weapon, mask), {-1, -1, -1, -1}};
    }
    const PartReachTotals parts = HasSource(mask, kWeaponSourceParts) ? PartReachOf(unit) : PartReachTotals{};
    WeaponReachEffects effects{0, {5, 5, 5, 5}};
    if (HasSource(mask, kWeaponSourceEffects)) effects = GetWeaponReachEffects(unit, weapon);
    WeaponReach reach{GetWeaponMinRange(unit, weapon, mask), MaxRangeFrom(unit, weapon, mask, parts, effects.range),
                      {}};
    const int32_t customKind = CustomKindOf(unit, mask);
    for (int32_t terrain = 0; terrain < 4; ++terrain) {
        reach.terrainRanks[static_cast<size_t>(terrain)] = static_cast<int8_t>(TerrainRankFrom(
            weapon, terrain, mask, effects.terrainRanks[static_cast<size_t>(terrain)], parts, customKind));
    }
    return reach;
}

int32_t GetWeaponTerrainRankForward(Coordinator* unit, const WeaponRecord* weapon, int32_t terrain, uint32_t mask) {
    return GetWeaponTerrainRank(unit, weapon, terrain, mask);
}

int32_t GetWeaponKind(Coordinator* unit, const WeaponRecord* weapon) {
    return Valid(unit, weapon) ? weapon->weaponKind : 0;
}

// The record's own attribute counts whatever the mask says. The spirit is withheld from map
// weapons, while the attribute and the granted effect apply to them too.
bool IsWeaponUsableAfterMove(Coordinator* unit, const WeaponRecord* weapon, uint32_t mask) {
    if (!Valid(unit, weapon)) return false;
    if ((weapon->attributes & 0x20u) != 0) return true;
    if (HasSource(mask, kWeaponSourceSpirits) && !IsMapWeapon(weapon) && HasCrewSpiritEffect(unit, kSpiritAfterMove)) {
        return true;
    }
    return HasSource(mask, kWeaponSourceEffects) && IsWeaponFlag65536Granted(unit, weapon);
}

bool IsWeaponBarrierPenetrating(Coordinator* unit, const WeaponRecord* weapon, uint32_t mask) {
    if (!Valid(unit, weapon)) return false;
    if ((weapon->attributes & 0x80u) != 0) return true;
    if (HasSource(mask, kWeaponSourceParts) && PartsOf(unit).counts111[kPartPenetration] != 0) return true;
    if (HasSource(mask, kWeaponSourceSpirits) && CanUseAbility56(unit)) return true;
    return HasSource(mask, kWeaponSourceEffects) && IsWeaponFlag1024Granted(unit, weapon);
}

// Takes no mask, so parts and effects are always counted. It reads the same part counter as
// IsWeaponBarrierPenetrating, so one such part gives both properties.
bool IsWeaponSizeGapIgnoring(Coordinator* unit, const WeaponRecord* weapon) {
    if (!Valid(unit, weapon)) return false;
    return (weapon->attributes & 0x100u) != 0 || PartsOf(unit).counts111[kPartPenetration] != 0 ||
           IsWeaponFlag2048Granted(unit, weapon);
}

bool IsBeamWeapon(Coordinator* unit, const WeaponRecord* weapon) {
    return Valid(unit, weapon) && (weapon->attributes & 0x40u) != 0;
}

bool IsCounterWeapon(Coordinator* unit, const WeaponRecord* weapon) {
    return Valid(unit, weapon) && (weapon->attributes & 0x1000u) != 0;
}

bool IsGravityWeapon(Coordinator* unit, const WeaponRecord* weapon) {
    return Valid(unit, weapon) && (weapon->attributes & 0x2000u) != 0;
}

int32_t GetWeaponSpecialEffect(Coordinator* unit, const WeaponRecord* weapon) {
    return Valid(unit, weapon) ? GetWeaponAilmentOverride(unit, weapon) : 0;
}

bool IsWeaponPresent(Coordinator* unit, const WeaponRecord* weapon) {
    // A slot can hold a record and still be empty: zero base power marks it, and GetWeaponAmmoKind
    // goes by the same sign.
    return Valid(unit, weapon) && weapon->basePower != 0;
}

bool IsInfiniteRangeWeapon(const WeaponRecord* weapon) {
    return weapon != nullptr && weapon->maxRange >= kInfiniteWeaponRange;
}

bool WeaponUsesAmmo(const WeaponRecord* weapon) { return weapon != nullptr && weapon->baseAmmo != 0; }
bool IsComboWeapon(const WeaponRecord* weapon) { return weapon != nullptr && (weapon->attributes & 0x10u) != 0; }
bool IsMapWeapon(const WeaponRecord* weapon) { return weapon != nullptr && weapon->mapWeaponKind != 0; }

void CheckPilotSkillRequirement(const WeaponRecord* weapon, const PilotObject* pilot, WeaponSkillCheck& out) {
    out = WeaponSkillCheck{-1, 0, 0, 0};
    // A weapon that asks for no skill keeps the reset values, so callers can tell "nothing
    // required" from a passed or failed check.
    if (weapon == nullptr || weapon->requirementKind != 1) return;
    int32_t level = PilotHasSkill(pilot, kSkillWeaponRequirement);
    // The second skill is asked only when the pilot lacks the first; their levels are neither
    // added nor compared. The key reported is the first skill's in both cases.
    if (level == 0) level = PilotHasSkill(pilot, kSkillWeaponRequirementAlt);
    out.ok = level >= weapon->requiredSkillLevel ? 1 : 0;
    out.skillKey = kSkillWeaponRequirement;
    out.kind = 1;
    out.requiredLevel = weapon->requiredSkillLevel;
}

int32_t GetWeaponRequiredPilot(int32_t robotId, int32_t slot) {
    for (const WeaponPilotRow& row : WeaponPilotTable) {
        // A robot id of -1 ends the table, so rows after it are not read; -1 as the result means
        // that no special pilot is needed.
        if (row.robotId == -1) break;
        if (row.robotId == robotId && row.slotNumber == slot) return row.requiredPilot;
    }
    return -1;
}

int32_t GetRobotDataByte45(const RobotObject* robot) {
    return robot != nullptr && robot->data != nullptr ? robot->data->weaponUpgradeLevel : 0;
}

// The power gained between two upgrade levels, as the difference of the table's running totals.
// With a row starting 100, 250, 450, going from 1 to 3 gives 450 - 100 = 350, and from 0 to 3 the
// full 450. A target level of 0 gives 0.
int32_t GetWeaponPowerIncrease(int32_t upgradeClass, int32_t from, int32_t to) {
    if (upgradeClass < 0 || upgradeClass >= kWeaponUpgradeClasses) return 0;
    if (to <= 0 || to > kWeaponUpgradeLevels || from < 0 || from > kWeaponUpgradeLevels) return 0;
    const int32_t (&row)[kWeaponUpgradeLevels] = WeaponPowerTable[upgradeClass];
    return row[to - 1] - (from != 0 ? row[from - 1] : 0);
}
