// The read side of a context: one accumulator, a slot summed over lists, or a combined percentage.
#include <bit>

#include "data/coordinator.h"
#include "rules/effects/effect_conditions.h"
#include "rules/effects/effect_params.h"
#include "rules/tables/ability_table.h"

namespace {

// Turns the merged effect values of a built context into the numbers that callers ask for.
// ListSlot, SumOfLists and the two percent products read slots of the context's three lists, while
// WeaponAccumulator and WeaponField read the weapon rows of list 0. The getters choose the slot,
// the lists and the formula, so they must agree with the catalogue's slot numbers and with how
// each slot is stored, as integer or as float bits. The value getters change nothing and give
// meaningful results only after the gathers have filled the context. The condition tests at the
// end evaluate an ability's clauses against a context instead.
int32_t ListSlot(const UnitEffectParams& context, int32_t list, int32_t slot) {
    return context.lists[list].Slot(slot).value;
}

// In a battle pair list 2 has been swapped with the other side's, so this sum then includes what
// the opponent's gather put there.
int32_t SumOfLists(const UnitEffectParams& context, int32_t slot) {
    return ListSlot(context, 0, slot) + ListSlot(context, 1, slot) + ListSlot(context, 2, slot);
}

// Percent slots merged with PercentFloat keep the bits of a float in the integer value, so they
// must be read through here; ListSlot would return the raw bit pattern as a number.
float ListFloat(const UnitEffectParams& context, int32_t list, int32_t slot) {
    return std::bit_cast<float>(context.lists[list].Slot(slot).value);
}

// (list-1 + 100) x (list-0 + 100) in single precision, truncated.
int32_t PercentProduct(const UnitEffectParams& context, int32_t slot) {
    // The result is on a scale of 10000: empty slots give 100 x 100 = 10000, meaning unchanged,
    // and +20 in list 1 with +10 in list 0 gives 120 x 110 = 13200. List 2 takes no part.
    const float product = (ListFloat(context, 1, slot) + 100.0f) * (ListFloat(context, 0, slot) + 100.0f);
    return static_cast<int32_t>(product);
}

// ((list-1 + 100) x (list-0 + 100)) / 100 in integers.
int32_t PercentProductInt(const UnitEffectParams& context, int32_t slot) {
    // Multiplying before dividing keeps the precision: 20 and 10 give 120 x 110 / 100 = 132. Empty
    // slots give 100, so this result is on a scale of 100, not the 10000 of PercentProduct.
    return (ListSlot(context, 1, slot) + 100) * (ListSlot(context, 0, slot) + 100) / 100;
}

const EffectAccumulator* WeaponAccumulator(const UnitEffectParams& context, int32_t slot, int32_t field) {
    // The unsigned comparison also rejects negative slots, since -1 becomes a huge number. The
    // field is not checked, so callers must pass one that exists.
    if (static_cast<uint32_t>(slot) >= static_cast<uint32_t>(kWeaponSlotCount)) return nullptr;
    return &context.lists[0].weapons[slot].slots[field];
}

int32_t WeaponField(const UnitEffectParams& context, int32_t slot, int32_t field) {
    const EffectAccumulator* accumulator = WeaponAccumulator(context, slot, field);
    return accumulator != nullptr ? accumulator->value : 0;
}

}  // namespace

int32_t UnitEffectParams::GetPilotStat1Bonus() const { return ListSlot(*this, 0, 0); }
int32_t UnitEffectParams::GetPilotStat2Bonus() const { return ListSlot(*this, 0, 1); }
// Stats 3 and 4 cross over: stat 3 reads slot 3 and stat 4 reads slot 2. The battle bonuses do the
// same with slots 9 and 8.
int32_t UnitEffectParams::GetPilotStat3Bonus() const { return ListSlot(*this, 0, 3); }
int32_t UnitEffectParams::GetPilotStat4Bonus() const { return ListSlot(*this, 0, 2); }
int32_t UnitEffectParams::GetPilotStat5Bonus() const { return ListSlot(*this, 0, 4); }
int32_t UnitEffectParams::GetPilotStat6Bonus() const { return ListSlot(*this, 0, 5); }
int32_t UnitEffectParams::GetMaxSpBonus() const { return ListSlot(*this, 0, 12); }
int32_t UnitEffectParams::GetBattlePilotStat1Bonus() const { return SumOfLists(*this, 6); }
int32_t UnitEffectParams::GetBattlePilotStat2Bonus() const { return SumOfLists(*this, 7); }
int32_t UnitEffectParams::GetBattlePilotStat3Bonus() const { return SumOfLists(*this, 9); }
int32_t UnitEffectParams::GetBattlePilotStat4Bonus() const { return SumOfLists(*this, 8); }
int32_t UnitEffectParams::GetBattlePilotStat5Bonus() const { return SumOfLists(*this, 10); }
int32_t UnitEffectParams::GetBattlePilotStat6Bonus() const { return SumOfLists(*this, 11); }
// The catalogue has list-0 types only for slots 33 to 46, so none of its types feeds the other two
// terms of these sums.
int32_t UnitEffectParams::GetMaxHpBonus() const { return SumOfLists(*this, 33); }
int32_t UnitEffectParams::GetMaxEnBonus() const { return SumOfLists(*this, 34); }
int32_t UnitEffectParams::GetStoredCombatStat1Bonus() const { return SumOfLists(*this, 35); }
int32_t UnitEffectParams::GetStoredCombatStat2Bonus() const { return SumOfLists(*this, 36); }
int32_t UnitEffectParams::GetStoredCombatStat3Bonus() const { return SumOfLists(*this, 37); }
int32_t UnitEffectParams::GetStoredMoveBonus() const { return SumOfLists(*this, 38); }
int32_t UnitEffectParams::GetTerrainRankBonus0() const { return SumOfLists(*this, 43); }
int32_t UnitEffectParams::GetTerrainRankBonus1() const { return SumOfLists(*this, 44); }
int32_t UnitEffectParams::GetTerrainRankBonus2() const { return SumOfLists(*this, 45); }
int32_t UnitEffectParams::GetTerrainRankBonus3() const { return SumOfLists(*this, 46); }
int32_t UnitEffectParams::GetCombatStat1Bonus() const { return SumOfLists(*this, 39); }
int32_t UnitEffectParams::GetCombatStat2Bonus() const { return SumOfLists(*this, 40); }
int32_t UnitEffectParams::GetCombatStat3Bonus() const { return SumOfLists(*this, 41); }
int32_t UnitEffectParams::GetMoveBonus() const { return SumOfLists(*this, 42); }
int32_t UnitEffectParams::GetAccuracyBonus() const { return SumOfLists(*this, 65); }
int32_t UnitEffectParams::GetEvasionBonus() const { return SumOfLists(*this, 66); }
// Slot 76 counts towards both hit and evade chance. With 10 in slot 67 and 15 in slot 76 this
// returns 25, and the same 15 is added to the evade chance.
int32_t UnitEffectParams::GetHitChanceBonus() const { return SumOfLists(*this, 67) + SumOfLists(*this, 76); }
int32_t UnitEffectParams::GetEvadeChanceBonus() const { return SumOfLists(*this, 68) + SumOfLists(*this, 76); }
// The one catalogue type for slot 69 goes to list 2, so in a battle pair this value comes from the
// opponent through the swap.
int32_t UnitEffectParams::GetHitHalving() const { return ListSlot(*this, 2, 69); }
int32_t UnitEffectParams::GetDamageDealtFactor() const { return PercentProduct(*this, 70); }
int32_t UnitEffectParams::GetDamageTakenFactor() const { return PercentProduct(*this, 71); }
int32_t UnitEffectParams::GetPointsFactor() const { return PercentProduct(*this, 79); }
int32_t UnitEffectParams::GetMoneyFactor() const { return PercentProduct(*this, 80); }
int32_t UnitEffectParams::GetExpFactor() const { return PercentProduct(*this, 81); }
// Slot 75 is merged with Add as a plain integer, hence the integer product, on a scale of 100,
// where the damage factors above use floats.
int32_t UnitEffectParams::GetBaseDamagePercent() const { return PercentProductInt(*this, 75); }
int32_t UnitEffectParams::GetCriticalBonus() const { return ListSlot(*this, 0, 73) + ListSlot(*this, 1, 73); }
int32_t UnitEffectParams::GetBattleWillBonus() const { return SumOfLists(*this, 77); }
int32_t UnitEffectParams::GetDefensiveSkillGrant() const { return ListSlot(*this, 0, 53); }
int32_t UnitEffectParams::GetDefensiveSkillWillCap() const { return ListSlot(*this, 0, 54); }

// Slot 56 holds a single key with its value. Only the low 16 bits of the argument are compared, so
// 0x10005 matches a stored 5. A different key gives 0, which a caller can't tell from a stored
// value of 0.
int32_t UnitEffectParams::GetKeyedValue(int32_t key) const {
    const EffectAccumulator& slot = lists[0].Slot(56);
    return slot.key == static_cast<int16_t>(static_cast<uint16_t>(key & 0xFFFF)) ? slot.value : 0;
}

bool UnitEffectParams::GetSkillLevelRecord(EffectAccumulator& out) const {
    const EffectAccumulator& slot = lists[0].Slot(32);
    // Reset zeroes the lists, so key 0 means that no record was gathered; out is then left
    // untouched.
    if (slot.key == 0) return false;
    out = slot;
    return true;
}

int32_t UnitEffectParams::GetMotionWillThreshold() const { return ListSlot(*this, 0, 95); }
// The catalogue has no list-1 type for slot 58, so a list-0 value of 25 gives 100 x 125 / 100 =
// 125.
int32_t UnitEffectParams::GetRepairPercent() const { return PercentProductInt(*this, 58); }
int32_t UnitEffectParams::GetRepairRangeBonus() const { return ListSlot(*this, 0, 59); }
int32_t UnitEffectParams::GetSupplyRangeBonus() const { return ListSlot(*this, 0, 60); }
int32_t UnitEffectParams::GetWillEffectValue() const { return ListSlot(*this, 0, 62); }
// Returned without a base of 100: no effect gives 0 here, whereas GetRepairPercent gives 100.
int32_t UnitEffectParams::GetSpCostPercent() const { return SumOfLists(*this, 15); }
int32_t UnitEffectParams::GetPhaseSpGain() const { return SumOfLists(*this, 17); }
// List 0 is left out, so a value that type 45 puts in its slot 23 is not counted.
int32_t UnitEffectParams::GetAuraSpGain() const { return ListSlot(*this, 1, 23) + ListSlot(*this, 2, 23); }

// Includes the phase gain of slot 17, so adding GetPhaseSpGain to this result would count it
// twice.
int32_t UnitEffectParams::GetEntrySpGain() const {
    int32_t gain = SumOfLists(*this, 17) + SumOfLists(*this, 26);
    const int32_t percent = ListSlot(*this, 0, 27) + ListSlot(*this, 1, 27);
    const vela::mt::Coordinator* unit = subject.unit;
    if (const PilotData* pilot = PilotRecordOf(unit); percent != 0 && pilot != nullptr) {
        // Integer division drops the fraction: 10 percent of a maximum of 55 adds 5. Without a
        // pilot record only the flat gains remain.
        gain += percent * pilot->maxSp / 100;
    }
    return gain;
}

int32_t UnitEffectParams::GetCrewEntrySpGain() const {
    // The last two terms are those of GetAuraSpGain; the phase and entry slots 17, 26 and 27 are
    // not part of this gain.
    return ListSlot(*this, 0, 29) + ListSlot(*this, 1, 29) + ListSlot(*this, 1, 23) + ListSlot(*this, 2, 23);
}

int32_t UnitEffectParams::GetPhaseWillGain() const { return SumOfLists(*this, 16); }
// Contains the phase gain as well: 5 in slot 16 and 10 in slot 25 give 15.
int32_t UnitEffectParams::GetEntryWillGain() const { return SumOfLists(*this, 16) + SumOfLists(*this, 25); }
int32_t UnitEffectParams::GetHpRegenPercent() const { return SumOfLists(*this, 49); }
int32_t UnitEffectParams::GetHpRegen() const { return SumOfLists(*this, 47); }
int32_t UnitEffectParams::GetEnRegenPercent() const { return SumOfLists(*this, 50); }
int32_t UnitEffectParams::GetEnRegen() const { return SumOfLists(*this, 48); }
// A negative value counts as absent here, while HasType96 accepts any value but zero.
bool UnitEffectParams::HasType94() const { return ListSlot(*this, 0, 61) > 0; }
bool UnitEffectParams::HasType96() const { return ListSlot(*this, 0, 55) != 0; }
// Type 99 merges with Or, so the value is a set of bits. One shared bit is enough, and a mask of 0
// gives false.
bool UnitEffectParams::TestType99Bits(int32_t mask) const { return (ListSlot(*this, 0, 63) & mask) != 0; }

int32_t UnitEffectParams::GetWeaponPowerBonus(int32_t slot) const { return WeaponField(*this, slot, kWeaponPower); }
int32_t UnitEffectParams::GetWeaponRangeBonus(int32_t slot) const { return WeaponField(*this, slot, kWeaponRange); }
int32_t UnitEffectParams::GetWeaponCriticalBonus(int32_t slot) const {
    return WeaponField(*this, slot, kWeaponCritical);
}
int32_t UnitEffectParams::GetWeaponHitBonus(int32_t slot) const { return WeaponField(*this, slot, kWeaponHit); }

int32_t UnitEffectParams::GetWeaponAmmoPercent(int32_t slot) const {
    const EffectAccumulator* accumulator = WeaponAccumulator(*this, slot, kWeaponAmmoPercent);
    // The stored value is a change relative to 100, so a valid slot without effects gives 100. An
    // invalid slot gives 0 here but 100 in GetWeaponEnPercent, which is why neither can go through
    // WeaponField.
    return accumulator != nullptr ? accumulator->value + 100 : 0;
}

int32_t UnitEffectParams::GetWeaponAmmoBonus(int32_t slot) const { return WeaponField(*this, slot, kWeaponAmmo); }

int32_t UnitEffectParams::GetWeaponEnPercent(int32_t slot) const {
    const EffectAccumulator* accumulator = WeaponAccumulator(*this, slot, kWeaponEnPercent);
    return accumulator != nullptr ? accumulator->value + 100 : 100;
}

int32_t UnitEffectParams::GetWeaponEnBonus(int32_t slot) const { return WeaponField(*this, slot, kWeaponEn); }
int32_t UnitEffectParams::GetWeaponFlagBits(int32_t slot) const { return WeaponField(*this, slot, kWeaponFlagBits); }
int32_t UnitEffectParams::GetWeaponWillBonus(int32_t slot) const { return WeaponField(*this, slot, kWeaponWill); }

int32_t UnitEffectParams::GetWeaponTerrainBonus(int32_t slot, int32_t terrain) const {
    // WeaponAccumulator does not check the field, so this test keeps the sum below within the four
    // consecutive terrain fields.
    if (terrain < 0 || terrain > 3) return 0;
    return WeaponField(*this, slot, kWeaponTerrain0 + terrain);
}

bool UnitEffectParams::HasWeaponFlag(int32_t slot, int32_t mask) const {
    return (WeaponField(*this, slot, kWeaponFlagBits) & mask) != 0;
}

// True when at least one clause that has conditions is met. A tag that is null or not on the map,
// or an unknown ability, gives false before any clause is evaluated.
bool EffectSubject::TestAbilityConditions(UnitEffectParams& context, int32_t category, int32_t number) {
    if (!IsTagOnMap(context.subject.tag)) return false;
    const AbilityEntry* entry = LookUpAbility(category, number);
    if (entry == nullptr) return false;
    for (int32_t c = 0; c < entry->clauseCount; ++c) {
        const EffectClause& clause = entry->clauses[c];
        // Clauses without conditions are skipped, so an ability made up only of those returns
        // false. The first clause that holds ends the search, and later ones are not evaluated.
        if (clause.conditionCount > 0 && EvaluateClauseConditions(context, clause)) return true;
    }
    return false;
}

bool UnitEffectParams::TestSkillConditions(UnitEffectParams& context, int32_t number) {
    return EffectSubject::TestAbilityConditions(context, kAbilitySkill, number);
}
