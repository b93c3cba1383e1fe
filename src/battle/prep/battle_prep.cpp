// The preparation state's data blocks, reset masks, core setters and the recompute that follows each of them.
#include "battle/prep/battle_prep.h"

#include <algorithm>

#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "rules/commands/candidate_marks.h"
#include "rules/squad_queries.h"
#include "rules/squads/squad_phases.h"
#include "rules/weapons/combo_weapons.h"
#include "rules/weapons/weapon_values.h"

namespace {

using rask::mt::TagDun;
using vela::mt::Coordinator;

// Both records get the partner role even while unused, and each index goes back to -1.
// CollectComboPartners starts with this, so partners of an earlier weapon never survive a change.
void ClearComboPair(ComboPartnerPair& pair) {
    pair.count = 0;
    for (int32_t i = 0; i < 2; ++i) {
        ClearSideRecord(pair.records[i], kRoleComboPartner);
        pair.memberIndex[i] = -1;
    }
}

// Tests the slot number only. SetSideWeapon keeps a valid slot even when the unit has no weapon
// table, so a true result does not promise that weapons[0] is set.
bool HasWeaponSlot(const BattleSide& side) { return side.weaponIndex[0] >= 0; }

// The hit forecast of the actor's member 0 against the target's member 0 into the actor's pair.
void FillHitForecast(BattleSide& actor, const BattleSide& target) {
    const HitChancePair pair = actor.ComputeHitChance(0, target, 0, nullptr, nullptr);
    actor.forecastHit = pair.value;
    actor.forecastRawHit = pair.raw;
}

}  // namespace

// The slots need -1 after the value reset because 0 is a valid slot and HasWeaponSlot would take
// it for a chosen weapon.
void ClearSideRecord(BattleSide& side, int32_t role) {
    side = BattleSide{};
    side.kind = role;
    for (int32_t& slot : side.weaponIndex) slot = -1;
    side.action = kActionNone;
}

// Only member 0 ever receives a unit here; the other entries become null. A null squad, or one
// without a unit, leaves a record without unit, robot and pilot. Role, action and weapon stay as
// they were, so callers clear or set those themselves.
void FillSideRecord(BattleSide& side, TagDun* squad) {
    Coordinator* unit = squad != nullptr ? squad->Unit() : nullptr;
    side.tag = squad;
    for (Coordinator*& member : side.units) member = nullptr;
    side.units[0] = unit;
    side.hasUnit = unit != nullptr ? 1 : 0;
    side.robot = unit != nullptr ? unit->robot : nullptr;
    side.pilot = unit != nullptr ? unit->pilot : nullptr;
}

// The unit must already be in the record, since the weapon table is read from units[member]; call
// FillSideRecord first. A slot outside 0 to kWeaponSlotCount - 1 is stored as -1 with a null
// weapon, and a member out of range changes nothing. The companion entry follows member 0 alone.
void SetSideWeapon(BattleSide& side, int32_t member, int32_t slot) {
    if (member < 0 || member >= kBattleParticipantCount) return;
    const WeaponTable* table = side.units[member] != nullptr ? side.units[member]->GetWeaponTable() : nullptr;
    const bool inTable = slot >= 0 && slot < kWeaponSlotCount;
    side.weaponIndex[member] = inTable ? slot : -1;
    side.weapons[member] = inTable && table != nullptr ? table->weapons[slot] : nullptr;
    if (member == 0) side.partnerEntry = inTable && table != nullptr ? table->gauges[slot] : nullptr;
}

BattleSide* BattlePrepState::SideRecord(int32_t side) {
    return side == 0 ? &data_->attacker : side == 1 ? &data_->defender : nullptr;
}

const BattleSide* BattlePrepState::SideRecord(int32_t side) const {
    return side == 0 ? &data_->attacker : side == 1 ? &data_->defender : nullptr;
}

// Each part is tested by its own bit, so masks combine: 247 is 255 - 8, every low bit except the
// event one. Nothing is recomputed here; the setters that call it do that once they have filled
// their records.
void BattlePrepState::Reset(uint32_t parts) {
    BattlePrepData& d = *data_;
    if ((parts & kBattlePrepAttackerPart) != 0) {
        d.kindWord = kBattleKindUnset;
        d.valueA = 0;
        d.valueB = 0;
        d.formationFlag = 0;
        ClearSideRecord(d.attacker, kRoleAttacker);
        d.targetMember = -1;
        std::fill(std::begin(d.attackerWords), std::end(d.attackerWords), 0);
        // Unused support records carry the "other squad" role; AddSupportAttacker decides the real
        // one when it fills a record.
        for (BattleSide& record : d.supportAttackers) ClearSideRecord(record, kRoleSupportAttackerOther);
        d.supportAttackerSlots = 0;
        d.supportAttackerCount = 0;
        d.selectedSupportAttacker = -1;
        ClearComboPair(d.attackerCombo);
        d.attackerCounters[0] = d.attackerCounters[1] = 0;
    }
    if ((parts & kBattlePrepDefenderPart) != 0) {
        ClearSideRecord(d.defender, kRoleDefender);
        std::fill(std::begin(d.defenderWords), std::end(d.defenderWords), 0);
        for (BattleSide& record : d.supportDefenders) ClearSideRecord(record, kRoleSupportDefenderOther);
        std::fill(std::begin(d.supportDefenderMembers), std::end(d.supportDefenderMembers), 0);
        d.supportDefenderSlots = 0;
        d.supportDefenderCount = 0;
        d.selectedSupportDefender = -1;
        ClearComboPair(d.defenderCombo);
        d.defenderCounters[0] = d.defenderCounters[1] = 0;
    }
    if ((parts & kBattlePrepMapTargetPart) != 0) {
        d.mapTargetCount = 0;
        for (MapWeaponTarget& target : d.mapTargets) target = MapWeaponTarget{};
    }
    // Outside every mask test on purpose of the contract: even a reset of the defender alone
    // zeroes these two counters.
    d.mapCounters[0] = d.mapCounters[1] = 0;
    if ((parts & kBattlePrepEventPart) != 0) {
        d.eventBattle = 0;
        d.eventWord1 = -1;
        d.eventWord2 = -1;
    }
}

// The reset also drops the defender, the supports, the map targets and the formation flag, so the
// attacker has to be set before any of them. The event battle's words survive it.
int32_t BattlePrepState::SetAttacker(TagDun* attacker, int32_t valueA, int32_t valueB) {
    Reset(kBattlePrepAllButEvent);
    FillSideRecord(data_->attacker, attacker);
    data_->attacker.action = kActionAttack;
    data_->valueA = valueA;
    data_->valueB = valueB;
    Recompute();
    return 0;
}

int32_t BattlePrepState::SelectWeapon(int32_t slot) {
    // The squad pointer is saved first because SetAttacker resets the record it comes from. The
    // two values are passed by value and outlive the reset in the same way. Until the slot is set
    // below, the kind stays unset.
    TagDun* attacker = data_->attacker.tag;
    SetAttacker(attacker, data_->valueA, data_->valueB);
    SetSideWeapon(data_->attacker, 0, slot);
    Recompute();
    return 0;
}

// Attacker, weapon and targetMember belong to the attacker part and are kept, so the forecast
// against the new defender is ready on return.
int32_t BattlePrepState::SetDefender(TagDun* defender) {
    Reset(kBattlePrepDefenderPart);
    FillSideRecord(data_->defender, defender);
    Recompute();
    return 0;
}

// Both refusals come before the first write, so a refused response leaves the old one in force.
// Any action but an attack drops the weapon: a defend with slot 2 stores slot -1, and the defender
// then has no counter forecast.
int32_t BattlePrepState::SetDefenderResponse(int32_t member, int32_t action, int32_t slot) {
    BattleSide& defender = data_->defender;
    if (defender.tag == nullptr || defender.Participant(member) == nullptr) return -1;
    if (action == kActionAttack && slot < 0) return -1;
    defender.action = action;  // only member 0 holds a unit
    SetSideWeapon(defender, member, action == kActionAttack ? slot : -1);
    Recompute();
    return 0;
}

int32_t BattlePrepState::SetDefenderResponseOf(const Coordinator* unit, int32_t action, int32_t slot) {
    const int32_t member = IndexOfUnit(data_->defender.tag, unit);
    return member < 0 ? -1 : SetDefenderResponse(member, action, slot);
}

// Stores the index unchecked, negative ones included; SelectTargetUnit is the form that refuses a
// unit outside the defender's squad.
int32_t BattlePrepState::SetSelectedIndex(int32_t member) {
    data_->targetMember = member;
    Recompute();
    return 0;
}

int32_t BattlePrepState::SelectTargetUnit(const Coordinator* unit) {
    const int32_t member = IndexOfUnit(data_->defender.tag, unit);
    if (member < 0) return -1;
    data_->targetMember = member;
    Recompute();
    return 0;
}

// The flag is only a wish: Recompute turns it into a Formation battle when both sides have a unit,
// the weapon is no map weapon and valueB is 0.
int32_t BattlePrepState::SetOptionFlag(int32_t flag) {
    data_->formationFlag = flag != 0 ? 1 : 0;
    Recompute();
    return 0;
}

// Opens the list for adding, so it must precede AddSupportAttacker: after a reset the limit is 0
// and every add is refused. Calling it again empties the list and the selection. The kind word
// follows at the next Recompute.
void BattlePrepState::SetAttackerSupportSlotCount(int32_t n) {
    data_->supportAttackerSlots = std::clamp(n, 0, kBattleSupportSlots);
    data_->supportAttackerCount = 0;
    data_->selectedSupportAttacker = -1;
    for (BattleSide& record : data_->supportAttackers) ClearSideRecord(record, kRoleSupportAttackerOther);
}

// Records fill from index 0 without gaps. With 2 slots, the third call answers -1. The count is
// raised before Recompute so that the new record gets its forecast in the same call.
int32_t BattlePrepState::AddSupportAttacker(TagDun* squad, int32_t slot) {
    BattlePrepData& d = *data_;
    if (d.supportAttackerCount >= d.supportAttackerSlots) return -1;
    BattleSide& record = d.supportAttackers[d.supportAttackerCount];
    FillSideRecord(record, squad);
    // Compared with the attacker set at this moment; the role later picks the support flag in the
    // kind word.
    record.kind = squad == d.attacker.tag ? kRoleSupportAttackerOwn : kRoleSupportAttackerOther;
    SetSideWeapon(record, 0, slot);
    record.action = kActionAttack;
    ++d.supportAttackerCount;
    Recompute();
    return 0;
}

// A null squad deselects. A squad that was not added is refused and the old selection stays.
int32_t BattlePrepState::SelectAttackerSupport(const TagDun* squad) {
    BattlePrepData& d = *data_;
    int32_t found = -1;
    if (squad != nullptr) {
        for (int32_t i = 0; i < d.supportAttackerCount && found < 0; ++i) {
            if (d.supportAttackers[i].tag == squad) found = i;
        }
        if (found < 0) return -1;
    }
    d.selectedSupportAttacker = found;
    Recompute();
    return 0;
}

// Changes the weapon of the first record with this squad and leaves the selection alone; a null
// squad matches nothing.
int32_t BattlePrepState::SelectSupportWeapon(const TagDun* squad, int32_t slot) {
    BattlePrepData& d = *data_;
    for (int32_t i = 0; i < d.supportAttackerCount; ++i) {
        if (squad == nullptr || d.supportAttackers[i].tag != squad) continue;
        SetSideWeapon(d.supportAttackers[i], 0, slot);
        Recompute();
        return 0;
    }
    return -1;
}

void BattlePrepState::SetDefenderSupportSlotCount(int32_t n) {
    data_->supportDefenderSlots = std::clamp(n, 0, kBattleSupportSlots);
    data_->supportDefenderCount = 0;
    data_->selectedSupportDefender = -1;
    for (BattleSide& record : data_->supportDefenders) ClearSideRecord(record, kRoleSupportDefenderOther);
    std::fill(std::begin(data_->supportDefenderMembers), std::end(data_->supportDefenderMembers), 0);
}

// supportDefenderMembers runs parallel to supportDefenders, so the value is written at the same
// index before the count moves on. A support defender gets the defend action and no weapon.
int32_t BattlePrepState::AddSupportDefender(TagDun* squad, int32_t memberValue) {
    BattlePrepData& d = *data_;
    if (d.supportDefenderCount >= d.supportDefenderSlots) return -1;
    BattleSide& record = d.supportDefenders[d.supportDefenderCount];
    FillSideRecord(record, squad);
    record.kind = squad == d.defender.tag ? kRoleSupportDefenderOwn : kRoleSupportDefenderOther;
    d.supportDefenderMembers[d.supportDefenderCount] = memberValue;
    record.action = kActionDefend;
    ++d.supportDefenderCount;
    Recompute();
    return 0;
}

// Any negative index deselects. With 2 defenders added, 0 and 1 are accepted and 2 is refused.
int32_t BattlePrepState::SelectDefenderSupport(int32_t index) {
    BattlePrepData& d = *data_;
    if (index >= d.supportDefenderSlots || index >= d.supportDefenderCount) return -1;
    d.selectedSupportDefender = index < 0 ? -1 : index;
    Recompute();
    return 0;
}

void BattlePrepState::BuildMapWeaponTargets() {
    BattlePrepData& d = *data_;
    d.mapTargetCount = 0;
    if (d.attacker.units[0] == nullptr || !HasWeaponSlot(d.attacker)) return;
    // The forecasts run on a fresh record built from the squad and slot, which leaves the state's
    // own attacker record untouched.
    BattleSide attacker;
    ClearSideRecord(attacker, kRoleAttacker);
    FillSideRecord(attacker, d.attacker.tag);
    SetSideWeapon(attacker, 0, d.attacker.weaponIndex[0]);
    attacker.action = kActionAttack;

    std::array<TagDun*, kMapWeaponTargetMax> listed{};
    int32_t count = 0;
    auto list = [&](bool related) {
        rask::mt::InPlayTagList().ForEachInPlace([&](TagDun* squad) {
            if (count >= kMapWeaponTargetMax) return true;
            if (squad == nullptr || IsRelatedUnit(d.attacker.tag, squad) != related) return false;
            // Keeps a squad from being listed twice.
            if (std::find(listed.begin(), listed.begin() + count, squad) == listed.begin() + count) {
                listed[static_cast<size_t>(count++)] = squad;
            }
            return false;
        });
    };
    // Related squads come first and so lead the target list; if the array fills up, the unrelated
    // ones are left out.
    list(true);
    list(false);

    for (int32_t i = 0; i < count; ++i) {
        TagDun* squad = listed[static_cast<size_t>(i)];
        // The mark filters after listing, so the target count cannot exceed the listed count, and
        // that is capped at the size of mapTargets.
        if (!HasCandidateMark(squad)) continue;
        MapWeaponTarget& target = d.mapTargets[d.mapTargetCount++];
        target = MapWeaponTarget{squad, kForecastNone, kForecastNone};
        // A marked squad without a unit stays in the list, with both forecasts at kForecastNone.
        if (squad->Unit() == nullptr) continue;
        BattleSide defender;
        ClearSideRecord(defender, kRoleDefender);
        FillSideRecord(defender, squad);
        const HitChancePair pair = attacker.ComputeHitChance(0, defender, 0, nullptr, nullptr);
        target.forecastHit = pair.value;
        target.forecastRawHit = pair.raw;
    }
}

// Despite the name the forecast values are computed afresh and kept; what ends at zero are the
// result counters of attacker, defender and map weapon.
void BattlePrepState::ClearForecast() {
    Recompute();
    Recompute();
    BattlePrepData& d = *data_;
    d.attackerCounters[0] = d.attackerCounters[1] = 0;
    d.defenderCounters[0] = d.defenderCounters[1] = 0;
    d.mapCounters[0] = d.mapCounters[1] = 0;
}

// The words last until a reset that includes the event part; SetAttacker's mask leaves that bit
// out.
void BattlePrepState::SetEventBattle(int16_t scenarioGroup, int16_t sceneNumber) {
    data_->eventBattle = 1;
    data_->eventWord1 = scenarioGroup;
    data_->eventWord2 = sceneNumber;
}

// Derives everything again from the records, so setters need not track what they affect. The kind
// word comes first because ComputeForecasts gives up while it is unset.
void BattlePrepState::Recompute() {
    BattlePrepData& d = *data_;
    d.kindWord = kBattleKindUnset;
    if (HasWeaponSlot(d.attacker)) {
        const WeaponRecord* weapon = d.attacker.weapons[0];
        uint32_t kind = kBattleKindNormal;
        // The order of the tests is the precedence: a map weapon wins over a non-zero valueB, and
        // that wins over the formation flag.
        if (IsMapWeapon(weapon)) {
            kind = kBattleKindMapWeapon;
        } else if (d.valueB != 0) {
            kind = kBattleKindSpecial;
        } else if (d.formationFlag != 0 && d.attacker.units[0] != nullptr && d.defender.units[0] != nullptr) {
            kind = kBattleKindFormation;
        }
        uint32_t word = kind;
        // Map weapon battles carry no support flag. Otherwise the flags sit above the kind byte: a
        // normal battle with another squad's support and a combination weapon gives 0 + 0x400 +
        // 0x1000 = 0x1400, and BattleKindOf still reads 0.
        if (kind != kBattleKindMapWeapon && d.selectedSupportAttacker >= 0) {
            const int32_t role = d.supportAttackers[d.selectedSupportAttacker].kind;
            if (role == kRoleSupportAttackerOther) word |= kBattleFlagSupportOther;
            if (role == kRoleSupportAttackerOwn) word |= kBattleFlagSupportOwn;
        }
        if (IsComboWeapon(weapon)) word |= kBattleFlagComboWeapon;
        d.kindWord = word;
    }
    CollectComboPartners(d.attacker, 0, d.attackerCombo);
    CollectComboPartners(d.defender, 0, d.defenderCombo);
    ComputeForecasts();
}

// Leaves the pair empty unless the member has a present combination weapon with a table row. It
// then takes the first two usable entries of the members listed on the map, skipping the acting
// unit itself.
void BattlePrepState::CollectComboPartners(const BattleSide& side, int32_t member, ComboPartnerPair& pair) {
    ClearComboPair(pair);
    Coordinator* unit = side.Participant(member);
    if (side.tag == nullptr || unit == nullptr || unit->robot == nullptr || side.weaponIndex[member] < 0) return;
    const WeaponRecord* weapon = side.weapons[member];
    if (!IsWeaponPresent(unit, weapon) || !IsComboWeapon(weapon)) return;
    const int32_t row = GetComboWeaponRow(Coordinator::GetRobotId(unit), side.weaponIndex[member]);
    if (row < 0) return;
    ComboMemberRecord members[kComboMembersMax]{};
    const int32_t listed = ListComboMembersOnMap(row, members);
    for (int32_t i = 0; i < listed && pair.count < 2; ++i) {
        const ComboMemberRecord& entry = members[i];
        if (entry.unit == nullptr || entry.tag == nullptr || entry.robot == nullptr || entry.slotNumber < 0) continue;
        const int32_t index = IndexOfUnit(entry.tag, entry.unit);
        if (index < 0 || entry.unit == unit) continue;
        BattleSide& record = pair.records[pair.count];
        FillSideRecord(record, entry.tag);
        // The slot goes to the partner's index in its own squad, but FillSideRecord puts a unit at
        // index 0 only. A partner at a higher index therefore gets no weapon record, and its
        // action stays kActionNone.
        SetSideWeapon(record, index, entry.slotNumber);
        if (index == 0) record.action = kActionAttack;
        pair.memberIndex[pair.count] = index;
        ++pair.count;
    }
}

// Returning early leaves the forecast fields as they are. Past that point each value is set to
// kForecastNone before the attempt, so a missing unit or weapon shows as no forecast instead of an
// earlier number.
void BattlePrepState::ComputeForecasts() {
    BattlePrepData& d = *data_;
    if (Kind() == kBattleKindUnset || d.attacker.tag == nullptr || d.defender.tag == nullptr ||
        !HasWeaponSlot(d.attacker)) {
        return;
    }
    d.attacker.forecastHit = d.attacker.forecastRawHit = kForecastNone;
    if (d.defender.units[0] != nullptr) FillHitForecast(d.attacker, d.defender);
    d.defender.forecastHit = d.defender.forecastRawHit = kForecastNone;
    // The defender has a forecast only when it answers with a weapon, since SetDefenderResponse
    // removes the slot for other actions.
    if (d.defender.units[0] != nullptr && HasWeaponSlot(d.defender) && d.attacker.units[0] != nullptr) {
        FillHitForecast(d.defender, d.attacker);
    }
    // Every added support attacker is computed, not just the selected one.
    for (int32_t i = 0; i < d.supportAttackerCount; ++i) {
        BattleSide& support = d.supportAttackers[i];
        support.forecastHit = support.forecastRawHit = kForecastNone;
        if (support.tag != nullptr && support.units[0] != nullptr && HasWeaponSlot(support) &&
            d.defender.units[0] != nullptr) {
            FillHitForecast(support, d.defender);
        }
    }
}

namespace {
BattlePrepData g_liveData;
BattlePrepData g_simulationData;
}  // namespace

// The handle is built and its block fully reset once, on the first call. Copying it out of the
// lambda copies just the pointer, so it goes on acting on g_liveData.
BattlePrepState& GetBattlePrepState() {
    static BattlePrepState state = [] {
        BattlePrepState created(&g_liveData);
        created.Reset(kBattlePrepAllParts);
        return created;
    }();
    return state;
}

// Works on a block of its own, so trials made here leave the live battle unchanged.
BattlePrepState& GetSimulationBattlePrepState() {
    static BattlePrepState state = [] {
        BattlePrepState created(&g_simulationData);
        created.Reset(kBattlePrepAllParts);
        return created;
    }();
    return state;
}
