// The read side of a context: one accumulator, a slot summed over lists, or a combined percentage.
#include <bit>

#include "rules/effects/effect_conditions.h"
#include "rules/effects/effect_params.h"
#include "rules/tables/ability_table.h"

namespace {

int32_t SlotOf(const UnitEffectParams& context, int32_t list, int32_t slot) {
    return context.lists[list].Slot(slot).value;
}

int32_t AllLists(const UnitEffectParams& context, int32_t slot) {
    return SlotOf(context, 0, slot) + SlotOf(context, 1, slot) + SlotOf(context, 2, slot);
}

float FloatSlot(const UnitEffectParams& context, int32_t list, int32_t slot) {
    return std::bit_cast<float>(context.lists[list].Slot(slot).value);
}

// (list-1 + 100) x (list-0 + 100) in single precision, truncated.
int32_t FloatFactor(const UnitEffectParams& context, int32_t slot) {
    const float product = (FloatSlot(context, 1, slot) + 100.0f) * (FloatSlot(context, 0, slot) + 100.0f);
    return static_cast<int32_t>(product);
}

// ((list-1 + 100) x (list-0 + 100)) / 100 in integers.
int32_t IntPercent(const UnitEffectParams& context, int32_t slot) {
    return (SlotOf(context, 1, slot) + 100) * (SlotOf(context, 0, slot) + 100) / 100;
}

const EffectAccumulator* WeaponSlot(const UnitEffectParams& context, int32_t slot, int32_t field) {
    if (static_cast<uint32_t>(slot) >= static_cast<uint32_t>(kWeaponSlotCount)) return nullptr;
    return &context.lists[0].weapons[slot].slots[field];
}

int32_t WeaponValue(const UnitEffectParams& context, int32_t slot, int32_t field) {
    const EffectAccumulator* accumulator = WeaponSlot(context, slot, field);
    return accumulator != nullptr ? accumulator->value : 0;
}

}  // namespace

int32_t UnitEffectParams::GetPilotStat1Bonus() const { return SlotOf(*this, 0, 0); }
int32_t UnitEffectParams::GetPilotStat2Bonus() const { return SlotOf(*this, 0, 1); }
int32_t UnitEffectParams::GetPilotStat3Bonus() const { return SlotOf(*this, 0, 3); }
int32_t UnitEffectParams::GetPilotStat4Bonus() const { return SlotOf(*this, 0, 2); }
int32_t UnitEffectParams::GetPilotStat5Bonus() const { return SlotOf(*this, 0, 4); }
int32_t UnitEffectParams::GetPilotStat6Bonus() const { return SlotOf(*this, 0, 5); }
int32_t UnitEffectParams::GetMaxSpBonus() const { return SlotOf(*this, 0, 12); }
int32_t UnitEffectParams::GetBattlePilotStat1Bonus() const { return AllLists(*this, 6); }
int32_t UnitEffectParams::GetBattlePilotStat2Bonus() const { return AllLists(*this, 7); }
int32_t UnitEffectParams::GetBattlePilotStat3Bonus() const { return AllLists(*this, 9); }
int32_t UnitEffectParams::GetBattlePilotStat4Bonus() const { return AllLists(*this, 8); }
int32_t UnitEffectParams::GetBattlePilotStat5Bonus() const { return AllLists(*this, 10); }
int32_t UnitEffectParams::GetBattlePilotStat6Bonus() const { return AllLists(*this, 11); }
int32_t UnitEffectParams::GetMaxHpBonus() const { return AllLists(*this, 33); }
int32_t UnitEffectParams::GetMaxEnBonus() const { return AllLists(*this, 34); }
int32_t UnitEffectParams::GetStoredCombatStat1Bonus() const { return AllLists(*this, 35); }
int32_t UnitEffectParams::GetStoredCombatStat2Bonus() const { return AllLists(*this, 36); }
int32_t UnitEffectParams::GetStoredCombatStat3Bonus() const { return AllLists(*this, 37); }
int32_t UnitEffectParams::GetStoredMoveBonus() const { return AllLists(*this, 38); }
int32_t UnitEffectParams::GetTerrainRankBonus0() const { return AllLists(*this, 43); }
int32_t UnitEffectParams::GetTerrainRankBonus1() const { return AllLists(*this, 44); }
int32_t UnitEffectParams::GetTerrainRankBonus2() const { return AllLists(*this, 45); }
int32_t UnitEffectParams::GetTerrainRankBonus3() const { return AllLists(*this, 46); }
int32_t UnitEffectParams::GetCombatStat1Bonus() const { return AllLists(*this, 39); }
int32_t UnitEffectParams::GetCombatStat2Bonus() const { return AllLists(*this, 40); }
int32_t UnitEffectParams::GetCombatStat3Bonus() const { return AllLists(*this, 41); }
int32_t UnitEffectParams::GetMoveBonus() const { return AllLists(*this, 42); }
int32_t UnitEffectParams::GetAccuracyBonus() const { return AllLists(*this, 65); }
int32_t UnitEffectParams::GetEvasionBonus() const { return AllLists(*this, 66); }
int32_t UnitEffectParams::GetHitChanceBonus() const { return AllLists(*this, 67) + AllLists(*this, 76); }
int32_t UnitEffectParams::GetEvadeChanceBonus() const { return AllLists(*this, 68) + AllLists(*this, 76); }
int32_t UnitEffectParams::GetHitHalving() const { return SlotOf(*this, 2, 69); }
int32_t UnitEffectParams::GetDamageDealtFactor() const { return FloatFactor(*this, 70); }
int32_t UnitEffectParams::GetDamageTakenFactor() const { return FloatFactor(*this, 71); }
int32_t UnitEffectParams::GetPointsFactor() const { return FloatFactor(*this, 79); }
int32_t UnitEffectParams::GetMoneyFactor() const { return FloatFactor(*this, 80); }
int32_t UnitEffectParams::GetExpFactor() const { return FloatFactor(*this, 81); }
int32_t UnitEffectParams::GetBaseDamagePercent() const { return IntPercent(*this, 75); }
int32_t UnitEffectParams::GetCriticalBonus() const { return SlotOf(*this, 0, 73) + SlotOf(*this, 1, 73); }
int32_t UnitEffectParams::GetBattleWillBonus() const { return AllLists(*this, 77); }
int32_t UnitEffectParams::GetDefensiveSkillGrant() const { return SlotOf(*this, 0, 53); }
int32_t UnitEffectParams::GetDefensiveSkillWillCap() const { return SlotOf(*this, 0, 54); }

int32_t UnitEffectParams::GetKeyedValue(int32_t key) const {
    const EffectAccumulator& slot = lists[0].Slot(56);
    return slot.key == static_cast<int16_t>(static_cast<uint16_t>(key & 0xFFFF)) ? slot.value : 0;
}

bool UnitEffectParams::GetSkillLevelRecord(EffectAccumulator& out) const {
    const EffectAccumulator& slot = lists[0].Slot(32);
    if (slot.key == 0) return false;
    out = slot;
    return true;
}

int32_t UnitEffectParams::GetMotionWillThreshold() const { return SlotOf(*this, 0, 95); }
int32_t UnitEffectParams::GetRepairPercent() const { return IntPercent(*this, 58); }
int32_t UnitEffectParams::GetRepairRangeBonus() const { return SlotOf(*this, 0, 59); }
int32_t UnitEffectParams::GetSupplyRangeBonus() const { return SlotOf(*this, 0, 60); }
int32_t UnitEffectParams::GetWillEffectValue() const { return SlotOf(*this, 0, 62); }
int32_t UnitEffectParams::GetSpCostPercent() const { return AllLists(*this, 15); }
int32_t UnitEffectParams::GetPhaseSpGain() const { return AllLists(*this, 17); }
int32_t UnitEffectParams::GetAuraSpGain() const { return SlotOf(*this, 1, 23) + SlotOf(*this, 2, 23); }

int32_t UnitEffectParams::GetEntrySpGain() const {
    int32_t gain = AllLists(*this, 17) + AllLists(*this, 26);
    const int32_t percent = SlotOf(*this, 0, 27) + SlotOf(*this, 1, 27);
    const vela::mt::Coordinator* unit = subject.unit;
    if (percent != 0 && unit != nullptr && unit->pilot != nullptr && unit->pilot->data != nullptr) {
        gain += percent * unit->pilot->data->maxSp / 100;
    }
    return gain;
}

int32_t UnitEffectParams::GetCrewEntrySpGain() const {
    return SlotOf(*this, 0, 29) + SlotOf(*this, 1, 29) + SlotOf(*this, 1, 23) + SlotOf(*this, 2, 23);
}

int32_t UnitEffectParams::GetPhaseWillGain() const { return AllLists(*this, 16); }
int32_t UnitEffectParams::GetEntryWillGain() const { return AllLists(*this, 16) + AllLists(*this, 25); }
int32_t UnitEffectParams::GetHpRegenPercent() const { return AllLists(*this, 49); }
int32_t UnitEffectParams::GetHpRegen() const { return AllLists(*this, 47); }
int32_t UnitEffectParams::GetEnRegenPercent() const { return AllLists(*this, 50); }
int32_t UnitEffectParams::GetEnRegen() const { return AllLists(*this, 48); }
bool UnitEffectParams::HasType94() const { return SlotOf(*this, 0, 61) > 0; }
bool UnitEffectParams::HasType96() const { return SlotOf(*this, 0, 55) != 0; }
bool UnitEffectParams::TestType99Bits(int32_t mask) const { return (SlotOf(*this, 0, 63) & mask) != 0; }

int32_t UnitEffectParams::GetWeaponPowerBonus(int32_t slot) const { return WeaponValue(*this, slot, kWeaponPower); }
int32_t UnitEffectParams::GetWeaponRangeBonus(int32_t slot) const { return WeaponValue(*this, slot, kWeaponRange); }
int32_t UnitEffectParams::GetWeaponCriticalBonus(int32_t slot) const {
    return WeaponValue(*this, slot, kWeaponCritical);
}
int32_t UnitEffectParams::GetWeaponHitBonus(int32_t slot) const { return WeaponValue(*this, slot, kWeaponHit); }

int32_t UnitEffectParams::GetWeaponAmmoPercent(int32_t slot) const {
    const EffectAccumulator* accumulator = WeaponSlot(*this, slot, kWeaponAmmoPercent);
    return accumulator != nullptr ? accumulator->value + 100 : 0;
}

int32_t UnitEffectParams::GetWeaponAmmoBonus(int32_t slot) const { return WeaponValue(*this, slot, kWeaponAmmo); }

int32_t UnitEffectParams::GetWeaponEnPercent(int32_t slot) const {
    const EffectAccumulator* accumulator = WeaponSlot(*this, slot, kWeaponEnPercent);
    return accumulator != nullptr ? accumulator->value + 100 : 100;
}

int32_t UnitEffectParams::GetWeaponEnBonus(int32_t slot) const { return WeaponValue(*this, slot, kWeaponEn); }
int32_t UnitEffectParams::GetWeaponFlagBits(int32_t slot) const { return WeaponValue(*this, slot, kWeaponFlagBits); }
int32_t UnitEffectParams::GetWeaponWillBonus(int32_t slot) const { return WeaponValue(*this, slot, kWeaponWill); }

int32_t UnitEffectParams::GetWeaponTerrainBonus(int32_t slot, int32_t terrain) const {
    if (terrain < 0 || terrain > 3) return 0;
    return WeaponValue(*this, slot, kWeaponTerrain0 + terrain);
}

bool UnitEffectParams::HasWeaponFlag(int32_t slot, int32_t mask) const {
    return (WeaponValue(*this, slot, kWeaponFlagBits) & mask) != 0;
}

bool EffectSubject::TestAbilityConditions(UnitEffectParams& context, int32_t category, int32_t number) {
    if (!IsTagOnMap(context.subject.tag)) return false;
    const AbilityEntry* entry = LookUpAbility(category, number);
    if (entry == nullptr) return false;
    for (int32_t c = 0; c < entry->clauseCount; ++c) {
        const EffectClause& clause = entry->clauses[c];
        if (clause.conditionCount > 0 && EvaluateClauseConditions(context, clause)) return true;
    }
    return false;
}

bool UnitEffectParams::TestSkillConditions(UnitEffectParams& context, int32_t number) {
    return EffectSubject::TestAbilityConditions(context, kAbilitySkill, number);
}
