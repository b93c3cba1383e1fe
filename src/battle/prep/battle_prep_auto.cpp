// The automatic choices of the preparation state: the defender's response, the support attackers the rules list
// and pick, and the support defenders the rules try out on the simulation state.
#include "battle/prep/battle_prep.h"

#include <span>

#include "rules/providers/battle_forecast.h"
#include "battle/prep/battle_prep_options.h"
#include "data/squads/tag_dun.h"
#include "data/windows/unit_states.h"
#include "rules/robots/robot_values.h"
#include "rules/squad_queries.h"
#include "rules/squads/squad_phases.h"
#include "rules/weapons/weapon_values.h"

// Fills in the defender's response and both sides' support from the rules, working on
// BattlePrepData together with the window state that the window code shares. The response starts
// from the remembered answer, so that has to be filled in before AutoChooseDefenderResponse runs.
// Both support methods follow one path: the rules write a list into the window state, the slot
// count is set, the entries are added in list order, and one is selected.
bool IsAutoSupportDefenceOn() { return false; }

// When this holds, the defender gets neither an AI answer nor a counter weapon: SetDefenderGlobal
// skips both, and AutoChooseDefenderResponse leaves the response as it stands.
bool IsSameSideKind2Attack(const BattlePrepData& d) {
    return GetWeaponKind(d.attacker.units[0], d.attacker.weapons[0]) == 2 &&
           AreTagsSameSide(d.attacker.tag, d.defender.tag);
}

void BattlePrepState::AutoChooseDefenderResponse() {
    BattlePrepData& d = *data_;
    if (IsSameSideKind2Attack(d) || d.targetMember < 0) return;
    const RememberedResponse& remembered = GetBattlePrepWindowState().remembered;
    // For this squad the remembered answer is applied as it is, without any forecast; only an
    // attack carries a weapon slot.
    if (IsTagMapFlag143Bit0(d.defender.tag)) {
        if (remembered.action == kActionAttack) {
            SetDefenderResponse(d.targetMember, kActionAttack, remembered.slot);
        } else {
            SetDefenderResponse(d.targetMember, remembered.action, -1);
        }
        return;
    }
    // Otherwise a remembered counter weapon wins: slot 2, for example, gives an attack with slot 2
    // and no forecast is made.
    if (remembered.slot >= 0) {
        SetDefenderResponse(d.targetMember, kActionAttack, remembered.slot);
        return;
    }
    // Evade is set first as the fallback; it stays when the hit forecast is below 30 or the blow
    // would exceed the defender's HP.
    SetDefenderResponse(d.targetMember, kActionEvade, -1);
    if (d.attacker.forecastHit < 30) return;
    // Attacker member 0 strikes the target member, forecast as if it were defending. With 3000 HP,
    // a forecast of 3000 still leads to Defend, while 3001 leaves Evade.
    const int32_t damage = ForecastDamage(0, 0, 3, 1, d.targetMember, 1);
    if (GetHp(d.defender.Participant(d.targetMember)) >= damage) {
        SetDefenderResponse(d.targetMember, kActionDefend, -1);
    }
}

void BattlePrepState::AutoBuildSupportAttackers() {
    BattlePrepData& d = *data_;
    BattlePrepWindowState& window = GetBattlePrepWindowState();
    const int32_t count =
        EvaluateSupportAttacks(d.attacker.tag, d.attacker.weaponIndex[0], d.defender.tag, d.targetMember,
                               window.supportAttackers);
    // The count is kept next to the list because entries past it do not belong to this evaluation.
    window.supportAttackerCount = count;
    SetAttackerSupportSlotCount(count);
    for (int32_t i = 0; i < count; ++i) {
        const FollowUpRecord& candidate = window.supportAttackers[static_cast<size_t>(i)];
        AddSupportAttacker(candidate.tag, candidate.chosenSlot);
    }
    if (count == 0) {
        SelectAttackerSupport(nullptr);
        return;
    }
    // The span ends at count, so the pick cannot land on an entry beyond the current list.
    const int32_t pick = PickFollowUpAttack(
        std::span<const FollowUpRecord>(window.supportAttackers.data(), static_cast<size_t>(count)));
    SelectAttackerSupport(pick >= 0 ? window.supportAttackers[static_cast<size_t>(pick)].tag : nullptr);
}

void BattlePrepState::AutoSelectSupportDefender() {
    BattlePrepData& d = *data_;
    SupportDefenderCandidates& candidates = GetBattlePrepWindowState().supportDefenders;
    candidates.count = ChooseSupportDefender(d.attacker.tag, static_cast<int32_t>(Kind()), d.attacker.weaponIndex[0],
                                             d.valueA, d.defender.tag, d.targetMember, candidates.entries,
                                             candidates.outcomes, candidates.chosen);
    SetDefenderSupportSlotCount(candidates.count);
    for (int32_t i = 0; i < candidates.count; ++i) {
        const SupportDefenderEntry& entry = candidates.entries[static_cast<size_t>(i)];
        // A unit that its squad does not report is entered as member 0, so the entry still gets a
        // slot.
        const int32_t member = IndexOfUnit(entry.tag, entry.unit);
        AddSupportDefender(entry.tag, member < 0 ? 0 : member);
    }
    // For other squads the candidates are listed but none is selected (-1), since the option
    // function returns false.
    const bool choose = IsTagMapFlag143Bit0(d.defender.tag) || IsAutoSupportDefenceOn();
    SelectDefenderSupport(choose ? candidates.chosen : -1);
}
