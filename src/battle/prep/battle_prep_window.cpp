// The window operations of the preparation state: the requests of the battle preparation window and its member rows,
// made on the current state, and the getters those windows read.
#include "battle/prep/battle_prep.h"

#include "data/ai/ai_bridge.h"
#include "data/squads/tag_dun.h"
#include "data/windows/unit_states.h"
#include "rules/squads/squad_phases.h"

using rask::mt::TagDun;
using vela::mt::Coordinator;

namespace {

// Passes the windows' requests to the preparation state currently selected, then reruns the
// automatic choices where a change can affect them. The attacker and its weapon come first,
// because SetDefenderGlobal refuses to work without them; it then clears what belonged to the
// previous defender, lists the support attackers, remembers an answer and runs the choices. Later
// requests adjust the response, the target or the supports. The remembered answer and the
// candidate lists live in one window state shared by all preparation states, so selecting another
// state does not exchange them.
BattlePrepState* g_current = nullptr;

BattlePrepState& Current() { return GetCurrentBattlePrepState(); }
BattlePrepData& CurrentData() { return Current().Data(); }

// The index names a support slot of the current state and a target member is set.
bool IsSupportRequestValid(int32_t slots, int32_t index) {
    // A negative index passes, because the select functions use it to mean no support;
    // SelectSupportWeaponGlobal needs a real record and rejects it separately.
    return slots != 0 && index < slots && CurrentData().targetMember >= 0;
}

// The response a computer-controlled defender's AI answer gives.
void RememberAiResponse(int32_t answer, RememberedResponse& remembered) {
    // An answer of 0 or more is a weapon slot: 3 becomes an attack with slot 3. Negative answers
    // are codes without a slot.
    if (answer >= 0) {
        remembered.initialSlot = remembered.slot = answer;
        remembered.action = kActionAttack;
        return;
    }
    remembered.initialSlot = remembered.slot = -1;
    remembered.action = answer == mt::kAiResponseKind128 ? kActionDefend : answer == mt::kAiResponseNone ? kActionEvade
                                                                                                 : kActionNone;
}

}  // namespace

// Until a state has been selected, the requests work on the one from GetBattlePrepState.
BattlePrepState& GetCurrentBattlePrepState() {
    return g_current != nullptr ? *g_current : GetBattlePrepState();
}

// Only the address is kept, so the state must outlive its selection.
void SelectCurrentBattlePrepState(BattlePrepState& state) { g_current = &state; }

BattlePrepWindowState& GetBattlePrepWindowState() {
    // Created at the first call and kept until the program ends, so its contents last from one
    // battle to the next unless they are overwritten.
    static BattlePrepWindowState state;
    return state;
}

void RunAutomaticChoices() {
    BattlePrepState& state = Current();
    // The response goes first, so the support defender is picked with it in place;
    // SetDefenderResponseGlobal keeps the same order.
    state.AutoChooseDefenderResponse();
    // The response of a defender member other than the target member: the target member is always 0 here.
    state.AutoSelectSupportDefender();
}

int32_t SetAttackerGlobal(TagDun* squad, int32_t valueA, int32_t valueB) {
    return Current().SetAttacker(squad, valueA, valueB);
}

int32_t SelectWeaponGlobal(int32_t slot) {
    const int32_t result = Current().SelectWeapon(slot);
    // A newly chosen weapon starts without the formation flag and aims at member 0, whatever was
    // set for the previous one.
    CurrentData().formationFlag = 0;
    CurrentData().targetMember = 0;
    return result;
}

int32_t SetDefenderGlobal(TagDun* squad) {
    BattlePrepState& state = Current();
    BattlePrepData& d = state.Data();
    // Tested before anything is written, so a refused request leaves the previous defender and its
    // supports intact.
    if (d.attacker.tag == nullptr || d.attacker.units[0] == nullptr || d.attacker.weaponIndex[0] < 0) return -1;
    state.SetDefender(squad);
    d.formationFlag = 0;
    d.targetMember = 0;
    // Supports and response of the previous defender are cleared before the new support list is
    // built.
    state.SetAttackerSupportSlotCount(0);
    state.SetDefenderResponse(0, kActionNone, -1);
    state.SetDefenderSupportSlotCount(0);
    state.AutoBuildSupportAttackers();
    RememberedResponse& remembered = GetBattlePrepWindowState().remembered;
    // Cleared before the branches below, because not all of them write an answer, and an old slot
    // would otherwise be applied to the new defender.
    remembered = RememberedResponse{};
    if (IsSameSideKind2Attack(d)) {
        RunAutomaticChoices();
        return 0;
    }
    if (IsTagMapFlag143Bit0(squad)) {  // computer-controlled
        if (squad->Unit() != nullptr) {
            // The result is left in the shared AI decision, so it is read right after this call.
            mt::AiChooseResponse(d.attacker.tag, d.attacker.weaponIndex[0], squad, squad->Unit()->robot);
            RememberAiResponse(mt::GetAiDecision().responseCode, remembered);
        }
    } else if (squad != nullptr) {
        WeaponStates states{};
        WeaponReasons reasons{};
        int32_t chosen = -1;
        rask::mt::ListCounterWeapons(squad, 0, d.attacker.tag, states, chosen, reasons);
        // Only the slot is filled in here. With slot 1 the automatic choice counterattacks; with
        // -1 it decides between Evade and Defend.
        remembered.initialSlot = remembered.slot = chosen < 0 ? -1 : chosen;
    }
    RunAutomaticChoices();
    return 0;
}

// Sets the same squad again, which repeats the full reset and drops choices made since then.
int32_t SetDefenderByMember(int32_t member) {
    const BattleSide& defender = CurrentData().defender;
    if (defender.Participant(member) == nullptr) return -1;
    return SetDefenderGlobal(defender.tag);
}

int32_t SetDefenderResponseGlobal(const Coordinator* unit, int32_t action, int32_t slot) {
    BattlePrepState& state = Current();
    BattlePrepData& d = state.Data();
    if (IndexOfUnit(d.defender.tag, unit) != 0) return -1;
    RememberedResponse& remembered = GetBattlePrepWindowState().remembered;
    // An attack without a slot takes the remembered one: with 2 remembered it becomes an attack
    // with slot 2, with -1 it becomes Defend.
    if (action == kActionAttack && slot < 0) {
        slot = remembered.slot;
        if (slot < 0) action = kActionDefend;
    }
    const int32_t result = state.SetDefenderResponse(0, action, slot);
    if (result != 0) return result;
    // Remembered only once the state has accepted it. Evade and Defend leave the slot alone, so a
    // later attack without a slot returns to the same weapon.
    if (action == kActionAttack) remembered.slot = slot;
    if (state.Kind() != kBattleKindFormation) {
        state.AutoSelectSupportDefender();
    } else if (d.defender.units[0] != nullptr && d.defenderWords[0] != 0 && d.defender.weaponIndex[0] >= 0) {
        state.AutoSelectSupportDefender();
    }
    return 0;
}

int32_t SelectTargetMemberGlobal(int32_t member) {
    const int32_t result = Current().SelectTargetUnit(CurrentData().defender.Participant(member));
    // The choices depend on the target member, so they are rerun only when it was really set.
    if (result == 0) RunAutomaticChoices();
    return result;
}

int32_t SelectSupportAttackerGlobal(int32_t index) {
    BattlePrepData& d = CurrentData();
    if (!IsSupportRequestValid(d.supportAttackerSlots, index)) return -1;
    // A negative index clears the selection instead of naming a record.
    return Current().SelectAttackerSupport(index < 0 ? nullptr : d.supportAttackers[index].tag);
}

int32_t SelectSupportWeaponGlobal(int32_t index, int32_t slot) {
    BattlePrepData& d = CurrentData();
    if (!IsSupportRequestValid(d.supportAttackerSlots, index) || index < 0 || slot < 0) return -1;
    return Current().SelectSupportWeapon(d.supportAttackers[index].tag, slot);
}

int32_t SelectSupportDefenderGlobal(int32_t index) {
    if (!IsSupportRequestValid(CurrentData().supportDefenderSlots, index)) return -1;
    return Current().SelectDefenderSupport(index);
}

int32_t SetFormationGlobal(int32_t flag) {
    Current().SetOptionFlag(flag);
    RunAutomaticChoices();
    return 0;
}

int32_t JoinAttackerMember(int32_t member, int32_t) {
    BattlePrepState& state = Current();
    const Coordinator* unit = state.Data().attacker.Participant(member);
    if (unit == nullptr) return -1;
    // No member weapon is recommended: the member's weapon and its words 1 and 2 are cleared, word 3 takes 0.
    state.SetAttackerUnitWeapon(unit, -1);
    state.SetAttackerUnitActionA(unit, 0);
    state.SetAttackerUnitMarkA(unit, 0);
    state.SetAttackerUnitValue(unit, 0);
    RunAutomaticChoices();
    return 0;
}

int32_t SetAttackerMemberAction(int32_t member, int32_t action) {
    BattlePrepState& state = Current();
    const Coordinator* unit = state.Data().attacker.Participant(member);
    if (unit == nullptr) return -1;
    // In this battle kind the member's weapon and its B words are cleared before the action is
    // set, because clearing them also resets the side's action.
    if (state.Kind() == kBattleKindSpecial) {
        state.SetAttackerUnitWeapon(unit, -1);
        state.SetAttackerUnitActionB(unit, 0);
        state.SetAttackerUnitMarkB(unit, 0);
    }
    // Only Defend and Evade pass through; any other request, Attack included, becomes kActionNone.
    state.SetAttackerUnitAction(unit, action == kActionDefend || action == kActionEvade ? action : kActionNone);
    RunAutomaticChoices();
    return 0;
}

int32_t SetAttackerMemberWeapon(int32_t member, int32_t slot) {
    BattlePrepState& state = Current();
    if (state.Data().targetMember < 0) return -1;
    const int32_t result = state.SetAttackerUnitWeapon(state.Data().attacker.Participant(member), slot);
    if (result == 0) RunAutomaticChoices();
    return result;
}

int32_t SetDefenderMemberResponse(int32_t member, int32_t action) {
    BattlePrepState& state = Current();
    const Coordinator* unit = state.Data().defender.Participant(member);
    if (unit == nullptr) return -1;
    // No member weapon is recommended: the member's words and weapon are cleared and the response set without slot.
    state.SetDefenderUnitAction(unit, 0);
    state.SetDefenderUnitMark(unit, 0);
    state.SetDefenderUnitWeapon(unit, -1);
    // Comes last because the clearing calls above set the side's action to kActionNone. An attack
    // request falls back to the remembered slot here.
    return SetDefenderResponseGlobal(unit, action, -1);
}

void ReapplySupportAfterSpirits() {
    BattlePrepState& state = Current();
    BattlePrepData& d = state.Data();
    if (d.selectedSupportAttacker < 0) return;
    // Copied, not referenced, because rebuilding the list rewrites these records.
    const BattleSide saved = d.supportAttackers[d.selectedSupportAttacker];
    state.AutoBuildSupportAttackers();
    // The squad is looked up by tag, since its index may differ in the rebuilt list. If it is no
    // longer listed, the automatic pick stands.
    for (int32_t i = 0; i < d.supportAttackerCount; ++i) {
        if (d.supportAttackers[i].tag != saved.tag) continue;
        state.SelectSupportWeapon(saved.tag, saved.weaponIndex[0]);
        state.SelectAttackerSupport(saved.tag);
        return;
    }
}

SupportAttackerView GetSupportAttacker(int32_t index) {
    const BattlePrepData& d = CurrentData();
    if (index < 0 || index >= d.supportAttackerSlots) return {};
    const BattleSide& record = d.supportAttackers[index];
    return {record.tag, record.units[0], record.weaponIndex[0], record.weapons[0], record.forecastHit};
}

// Gives 1 for a support attacker of the attacker's own kind, 0 for another and 2 when the slot is
// empty or out of range.
int32_t GetSupportAttackerOrigin(int32_t index) {
    const BattlePrepData& d = CurrentData();
    if (index < 0 || index >= d.supportAttackerSlots || d.supportAttackers[index].tag == nullptr) return 2;
    return d.supportAttackers[index].kind == kRoleSupportAttackerOwn ? 1 : 0;
}

int32_t GetSupportAttackerSlotCount() { return CurrentData().supportAttackerSlots; }
int32_t GetSelectedSupportAttacker() { return CurrentData().selectedSupportAttacker; }

const FollowUpRecord* GetSupportAttackerCandidate(int32_t index) {
    if (index < 0 || index >= CurrentData().supportAttackerSlots) return nullptr;
    // Points into the shared window state, so the next rebuild of the support attackers changes
    // what the caller sees.
    return &GetBattlePrepWindowState().supportAttackers[static_cast<size_t>(index)];
}

SupportDefenderCandidateView GetSupportDefenderCandidate(int32_t index) {
    const SupportDefenderCandidates& candidates = GetBattlePrepWindowState().supportDefenders;
    // Slots belong to the current state and the list to the shared window state, so the index must
    // fit both.
    if (index < 0 || index >= CurrentData().supportDefenderSlots || index >= candidates.count) return {};
    const SupportDefenderEntry& entry = candidates.entries[static_cast<size_t>(index)];
    const int32_t member = IndexOfUnit(entry.tag, entry.unit);
    return {entry.tag, member < 0 ? 0 : member, candidates.outcomes[static_cast<size_t>(index)].outcome};
}

int32_t GetSupportDefenderCandidateCount() { return GetBattlePrepWindowState().supportDefenders.count; }
int32_t GetSelectedSupportDefender() { return CurrentData().selectedSupportDefender; }

int32_t GetBestSupportDefenderCandidate() {
    const SupportDefenderCandidates& candidates = GetBattlePrepWindowState().supportDefenders;
    // The lowest outcome wins, and the earlier entry wins a tie: outcomes 2, 1, 1 give index 1.
    // Entries with an outcome outside 0 to 2 are passed over, and -1 means none was found.
    for (int32_t outcome = 0; outcome <= 2; ++outcome) {
        for (int32_t i = 0; i < candidates.count; ++i) {
            if (candidates.outcomes[static_cast<size_t>(i)].outcome == outcome) return i;
        }
    }
    return -1;
}

int32_t GetTargetMember() { return CurrentData().targetMember < 0 ? -1 : CurrentData().targetMember; }

int32_t GetMemberWeaponSlot(int32_t side, int32_t member) {
    const BattleSide* record = Current().SideRecord(side);
    // Range-checked here because weaponIndex is indexed directly; -1 stands for a missing side or
    // member as well as for no weapon.
    return record != nullptr && member >= 0 && member < kBattleParticipantCount ? record->weaponIndex[member] : -1;
}
