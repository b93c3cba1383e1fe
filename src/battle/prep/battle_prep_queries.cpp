// Queries of a preparation state: forecasts on demand, who takes part, the display order of the pair and what the
// members of each side may do.
#include "battle/prep/battle_prep.h"

#include "rules/providers/battle_forecast.h"
#include "data/squads/tag_dun.h"
#include "map/geometry/squad_marks.h"
#include "rules/status/ailments.h"
#include "rules/weapons/weapon_values.h"

using rask::mt::TagDun;
using vela::mt::Coordinator;

namespace {

// Answers questions about the current pair without changing the stored state; a trial against
// another squad is made on a local record. Callers name a side by number, SideRecord turns that
// into a record, and missing records or participants end in a neutral result such as 0, -1 or
// false. GetMemberStatus builds on CannotAct and GetComboStatus, while CanMemberAct rests on the
// battle kind, the chosen weapons and the target member.
constexpr uint32_t kSquadCannotAct = 0x1000u | 0x20000u;
// The defender is barred by one more bit: state flags of 0x800000 alone stop a defender but not an
// attacker, because 0x800000 & 0x21000 is 0.
constexpr uint32_t kDefenderCannotAct = kSquadCannotAct | 0x800000u;
constexpr int32_t kAilmentStun = 8;

// Reads the squad's state through side.tag, so the caller must have checked that the tag is set.
// The flags bar the whole squad, the ailment only the member whose pilot has it.
bool CannotAct(const BattleSide& side, int32_t member, uint32_t flags) {
    const Coordinator* unit = side.Participant(member);
    return (side.tag->State().stateFlags & flags) != 0 ||
           (unit != nullptr && GetPilotAilmentLevel(unit->pilot, kAilmentStun) > 0);
}

bool IsPlayable(uint32_t kind) { return kind != kBattleKindMapWeapon && kind != kBattleKindUnset; }

bool MemberReady(const BattleSide& side, int32_t member) {
    // The participant test comes first and keeps weaponIndex from being read for a member that is
    // not there.
    return side.Participant(member) != nullptr && side.weaponIndex[member] >= 0 && side.action == kActionAttack;
}

}  // namespace

// Gives -1 when there is no attacker, no chosen weapon or no battle kind yet, so callers must tell
// that apart from a hit chance of 0.
int32_t BattlePrepState::ForecastHitAgainst(TagDun* squad) const {
    const BattlePrepData& d = *data_;
    if (d.attacker.tag == nullptr || d.attacker.weaponIndex[0] < 0 || Kind() == kBattleKindUnset) return -1;
    // A temporary defender record lets a squad be tried without disturbing the chosen defender.
    BattleSide target;
    ClearSideRecord(target, kRoleDefender);
    FillSideRecord(target, squad);
    return d.attacker.ComputeHitChance(0, target, 0, nullptr, nullptr).value;
}

// A missing side, unit or weapon gives 0, which looks the same as a forecast of no damage.
int32_t BattlePrepState::ForecastDamage(int32_t side, int32_t member, int32_t kind, int32_t otherSide,
                                        int32_t otherMember, int32_t defending) const {
    const BattleSide* actor = SideRecord(side);
    const BattleSide* target = SideRecord(otherSide);
    if (actor == nullptr || target == nullptr) return 0;
    Coordinator* unit = actor->Participant(member);
    Coordinator* other = target->Participant(otherMember);
    const WeaponRecord* weapon = unit != nullptr ? actor->weapons[member] : nullptr;
    if (unit == nullptr || other == nullptr || weapon == nullptr) return 0;
    // The leading :: selects the rules' free function; inside this class the plain name would find
    // this method instead.
    return ::ForecastDamage(actor->tag, unit, unit->robot, weapon, target->tag, other, other->robot, kind, defending);
}

bool BattlePrepState::IsDefenderOrSupport(const Coordinator* unit) const {
    const BattlePrepData& d = *data_;
    if (unit == nullptr) return false;
    if (d.defender.units[0] == unit) return true;
    for (int32_t i = 0; i < d.supportDefenderCount; ++i) {
        // Each support defender squad has its own member index, and only that member counts as
        // taking part.
        if (d.supportDefenders[i].Participant(d.supportDefenderMembers[i]) == unit) return true;
    }
    return false;
}

bool BattlePrepState::TakesPart(const Coordinator* unit) const {
    return unit != nullptr && (data_->attacker.units[0] == unit || IsDefenderOrSupport(unit));
}

const BattleSide* BattlePrepState::GetDisplaySide(int32_t side) const {
    const BattlePrepData& d = *data_;
    // The swap is asked for only when both squads are set; until then side 0 is the attacker. For
    // a swapped pair, side 0 gives the defender and side 1 the attacker.
    const bool swapped = d.attacker.tag != nullptr && d.defender.tag != nullptr &&
                         IsBattlePairSwapped(d.attacker.tag, d.defender.tag);
    if (side == 0) return swapped ? &d.defender : &d.attacker;
    if (side == 1) return swapped ? &d.attacker : &d.defender;
    return nullptr;
}

bool BattlePrepState::CanMemberAct(int32_t side, int32_t member) const {
    const BattlePrepData& d = *data_;
    const uint32_t kind = Kind();
    // Outside a formation battle only target member 0 allows anyone to act, so an unset target
    // (-1) blocks both sides.
    const bool targetAllowed = kind == kBattleKindFormation || d.targetMember == 0;
    if (side == 0) {
        if (!IsPlayable(kind) || !MemberReady(d.attacker, member)) return false;
        return d.defender.units[0] != nullptr && targetAllowed;
    }
    if (side == 1) {
        // A defender can act only against an attack that is really prepared, so the attacker's
        // weapon is checked before the defender's own.
        if (!IsPlayable(kind) || d.attacker.tag == nullptr || d.attacker.weaponIndex[0] < 0) return false;
        if (!MemberReady(d.defender, member) || !targetAllowed) return false;
        return d.attacker.units[0] != nullptr;
    }
    return false;
}

// The answer is in code only when 0 is returned; with -1 or 7 code keeps the caller's value.
int32_t BattlePrepState::GetMemberStatus(int32_t side, int32_t member, int32_t& code) const {
    const BattleSide* record = SideRecord(side);
    if (record == nullptr || record->tag == nullptr || record->Participant(member) == nullptr) return -1;
    if (side == 0) {
        // Members other than 0 would follow their participation words; a squad fields no such member.
        code = CannotAct(*record, member, kSquadCannotAct) ? 3 : 1;
        return 0;
    }
    // This test precedes the combo test, so a barred member reports 3 even when it is a combo
    // partner.
    if (CannotAct(*record, member, kDefenderCannotAct)) {
        code = 3;
        return 0;
    }
    if (GetComboStatus(side, member) == 2) {
        code = 0;
        return 0;
    }
    if (Kind() == kBattleKindFormation || data_->targetMember == 0) return 7;
    code = 0;
    return 0;
}

// Gives 1 for a member whose own weapon is a combo weapon, 2 for a member without a weapon that is
// listed as a combo partner, and 0 otherwise.
int32_t BattlePrepState::GetComboStatus(int32_t side, int32_t member) const {
    const BattleSide* record = SideRecord(side);
    // units and weaponIndex are indexed directly below, so the range has to be checked here.
    if (record == nullptr || member < 0 || member >= kBattleParticipantCount) return 0;
    if (record->weaponIndex[member] < 0) {
        const Coordinator* unit = record->units[member];
        const ComboPartnerPair& pair = side == 0 ? data_->attackerCombo : data_->defenderCombo;
        for (int32_t i = 0; i < pair.count; ++i) {
            if (unit != nullptr && pair.records[i].Participant(pair.memberIndex[i]) == unit) return 2;
        }
        return 0;
    }
    return IsComboWeapon(record->weapons[member]) ? 1 : 0;
}
