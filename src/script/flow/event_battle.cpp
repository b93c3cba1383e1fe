/*
 * Turns a short list of scripted actions into a battle request and the fixed results that go with
 * it. BuildRequest clears both, then hands the actions in order to ApplyAction, which finds the
 * units named by an action's sides, fills the roles still empty, picks weapons and writes at most
 * one outcome record. Roles are first come, first served: a later action cannot replace a squad
 * already in a role, but its own outcome is still written, so the order of actions matters.
 * Filling a role can also move a unit to the front of its squad, and a failed build does not undo
 * that.
 */
#include "script/flow/event_battle.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "app/progress/game_progress.h"
#include "data/coordinator.h"
#include "data/records/master_rows.h"
#include "data/records/unit_objects.h"
#include "data/scenario/scenario_table.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "rules/robots/robot_values.h"
#include "script/commands/script_args.h"
#include "script/commands/unit_commands.h"
#include "script/selectors/unit_selectors.h"

namespace {

// In terms of the words named below, an untouched record reads as a forced miss with damage 0 and
// grade 2. Words 8 and 12 have no name because nothing here writes them after this start value.
constexpr std::array<int32_t, 14> kInitialRecord = {3, 1, 3, 3, 3, 3, 1, 1, 0, 1, 2, 0, 0, 0};

// Words of a record.
constexpr int kWordResult = 0;
constexpr int kWordForced = 1;
constexpr int kWordMarkKind5 = 2;
constexpr int kWordMarkKind6 = 3;
constexpr int kWordMarkKind4 = 4;
constexpr int kWordReaction = 5;
constexpr int kWordClearedByKind7 = 6;
constexpr int kWordClearedByKind8 = 7;
constexpr int kWordPlainWeapon = 9;
constexpr int kWordGrade = 10;
constexpr int kWordDamage = 11;
constexpr int kWordMarkKind9 = 13;

// Values of the result word, which are numbered differently from the outcome kinds of the script:
// outcome kind 2 is a miss, yet result 2 is a hit and a miss is stored as 3.
constexpr int32_t kOutcomeResultHit = 2;
constexpr int32_t kOutcomeResultMiss = 3;
constexpr int32_t kOutcomeResultSpecial = 1;  // outcome kinds 5 and 6

constexpr int32_t kOutcomeNone = 0;
constexpr int32_t kOutcomeMiss = 2;

// Weapons: the class byte of a class-2 weapon, and the flag bits of a weapon aimed at its own squad and of a
// weapon the default pick takes.
constexpr uint8_t kWeaponClassTwo = 2;
constexpr uint32_t kWeaponSelfTarget = 1u << 2;
constexpr uint32_t kWeaponDefaultPick = 1u << 3;

// Selector kinds of a side and the script key kinds they search with.
constexpr int32_t kSideByPilot = 1;
constexpr int32_t kSideByRobot = 2;
constexpr int32_t kSideBySlotIndex = 3;
constexpr int32_t kKeyByPilot = 0;
constexpr int32_t kKeyByRobot = 2;
constexpr int32_t kKeyBySlotIndex = 16;

constexpr int32_t kHeaderCounterFirst = 1;  // header word 2 of a kind 5 action

// A weapon whose base power is 0 counts as absent, just like an empty table entry. The range check
// comes before the table is indexed, so callers may pass a negative slot to mean that no weapon
// was asked for.
const WeaponRecord* AvailableWeapon(const vela::mt::Coordinator* unit, int32_t slot) {
    if (unit == nullptr || slot < 0 || slot >= kWeaponSlotCount) return nullptr;
    const WeaponTable* table = unit->GetWeaponTable();
    if (table == nullptr) return nullptr;
    const WeaponRecord* weapon = table->weapons[slot];
    return weapon != nullptr && weapon->basePower != 0 ? weapon : nullptr;
}

// Looks at the selector kind alone. A side naming a unit that is not in play still gives true
// here, and it is Resolve that then fails.
bool NamesAUnit(const EventBattleSide& side) {
    return side.selectorKind == kSideByPilot || side.selectorKind == kSideByRobot ||
           side.selectorKind == kSideBySlotIndex;
}

// The unit in play the side names; null when it names none.
vela::mt::Coordinator* ResolveSide(const EventBattleSide& side) {
    // The key kinds are not the selector numbers: pilot 1 becomes 0, robot stays 2 and slot index
    // 3 becomes 16. For a pilot or robot the id goes into both its own field and the general
    // number.
    ScriptKey key;
    switch (side.selectorKind) {
        case kSideByPilot:
            key.kind = kKeyByPilot;
            key.pilotId = side.pilotId;
            key.number = side.pilotId;
            break;
        case kSideByRobot:
            key.kind = kKeyByRobot;
            key.robotId = side.robotId;
            key.number = side.robotId;
            break;
        case kSideBySlotIndex:
            key.kind = kKeyBySlotIndex;
            key.number = side.number;
            break;
        default: return nullptr;
    }
    return FindUnitByKey(rask::mt::InPlayTagList(), key);
}

// A side's unit with its squad and its position in it.
struct ResolvedSide {
    vela::mt::Coordinator* unit = nullptr;
    rask::mt::TagDun* squad = nullptr;
    int32_t position = 0;
};

// A unit that belongs to no squad fails just like a unit that was not found. Callers must not use
// `out` after false, since its unit may already be set while the squad is null.
bool Resolve(const EventBattleSide& side, ResolvedSide& out) {
    out.unit = ResolveSide(side);
    out.squad = out.unit != nullptr ? rask::mt::GetUnitOwningTag(out.unit) : nullptr;
    if (out.squad == nullptr) return false;
    // Any unit that does not lead its squad is taken to be the second one, so the position is 0 or
    // 1 and can be used to choose a record.
    out.position = out.squad->Unit() == out.unit ? 0 : 1;
    return true;
}

// Fills an empty role from the side (promoted: its unit leads its squad); true when the role is filled.
bool FillRole(rask::mt::TagDun*& role, const EventBattleSide& side, bool promote, int32_t* position,
              bool* filledNow = nullptr) {
    // Cleared before the early return, so a role filled by an earlier action reports true with
    // filledNow false. Callers use that to keep the weapon chosen when the role was first filled.
    // The side is not resolved in that case, and the position keeps its value.
    if (filledNow != nullptr) *filledNow = false;
    if (role != nullptr) return true;
    ResolvedSide resolved;
    if (!Resolve(side, resolved)) return false;
    if (promote) {
        // This changes the squad itself, not just the request. The position found by Resolve is
        // out of date afterwards, hence the reset to 0.
        SetUnitTagPosition(resolved.unit, 0);
        resolved.position = 0;
    }
    role = resolved.squad;
    if (position != nullptr) *position = resolved.position;
    if (filledNow != nullptr) *filledNow = true;
    return true;
}

vela::mt::Coordinator* SecondUnit(const rask::mt::TagDun* squad) { return rask::mt::TagDun::GetSlot(squad, 1); }

// Valid records are 0 to 4. Support attacks compute 4 plus the defender's position, so a defender
// in second position gives 5 and is turned down.
bool IsRecord(int32_t record) { return record >= 0 && record < kForcedOutcomeRecordCount; }

}  // namespace

// Even when the caller keeps an earlier weapon, it needs the class flag from this pick for its
// outcome record. With no available weapon the pick stays at slot -1 with both flags false.
EventBattleWeaponPick PickSquadWeapon(rask::mt::TagDun* squad, int32_t slot) {
    vela::mt::Coordinator* unit = rask::mt::TagDun::GetSlot(squad, 0);
    EventBattleWeaponPick pick;
    const WeaponRecord* weapon = AvailableWeapon(unit, slot);
    if (weapon != nullptr) {
        pick.slot = slot;
    } else {
        // The requested slot was negative, out of range or unavailable, so the lowest available
        // slot is taken. If slots 0 and 1 have base power 0 and slot 2 does not, the pick is 2.
        for (int32_t n = 0; n < kWeaponSlotCount && weapon == nullptr; ++n) {
            weapon = AvailableWeapon(unit, n);
            if (weapon != nullptr) pick.slot = n;
        }
    }
    if (weapon != nullptr) {
        pick.classFlag = weapon->weaponKind == kWeaponClassTwo;
        pick.selfTarget = (weapon->attributes & kWeaponSelfTarget) != 0;
    }
    return pick;
}

int32_t PickDefaultWeapon(vela::mt::Coordinator* unit, int32_t slot) {
    if (unit == nullptr || unit->GetWeaponTable() == nullptr) return -1;
    // Unlike PickSquadWeapon, an explicit slot is returned as it is, without checking its upper
    // bound or whether a weapon is available there.
    if (slot >= 0) return slot;
    for (int32_t n = 0; n < kWeaponSlotCount; ++n) {
        const WeaponRecord* weapon = AvailableWeapon(unit, n);
        if (weapon != nullptr && (weapon->attributes & kWeaponDefaultPick) != 0) return n;
    }
    return -1;
}

ForcedOutcomeList MakeForcedOutcomeList() {
    ForcedOutcomeList list;
    list.mode = 1;
    list.word1 = 0;
    list.firstStrike = 3;
    for (BattleScriptOverride& record : list.rows) record.words = kInitialRecord;
    return list;
}

// Products are formed in 64 bits so that large HP times a percentage does not overflow, and
// division drops the fraction. Rule 1 with maximum HP 5000 and value 30 gives 1500; rule 2 with 10
// HP left and value 99 gives 9, leaving 1; rule 4 with 1000 HP left and value 1 gives 999, so its
// value is the HP that remains.
int32_t EventBattleDamage(const EventBattleOutcome& outcome, int32_t currentHp, int32_t maxHp) {
    const int64_t value = outcome.damageValue;
    switch (outcome.damageRule) {
        case 1: return static_cast<int32_t>(int64_t{maxHp} * value / 100);
        case 2: {
            const int64_t damage = int64_t{currentHp} * value / 100;
            return static_cast<int32_t>(value >= 100 ? damage : std::min<int64_t>(damage, currentHp - 1));
        }
        case 3: return outcome.damageValue;
        case 4: return static_cast<int32_t>(int64_t{currentHp} - value);
        default: return 0;
    }
}

// Compares damage times 100 with the percentage times HP, so no division rounds the limits. At
// 1000 HP, damage 300 is grade 3, 301 and 800 are grade 2, 801 is grade 1 and 1000 is grade 0. The
// lethal test must come first, or such damage would be graded 1.
int32_t EventBattleDamageGrade(int32_t damage, int32_t currentHp) {
    if (damage >= currentHp) return 0;
    const int64_t scaled = int64_t{damage} * 100;
    if (scaled <= int64_t{30} * currentHp) return 3;
    if (scaled > int64_t{80} * currentHp) return 1;
    return 2;
}

void SetEventBattleDamage(const EventBattleOutcome& outcome, rask::mt::TagDun* squad, int32_t unitIndex,
                          int32_t record, bool classFlag, ForcedOutcomeList& list) {
    if (outcome.kind == kOutcomeNone || squad == nullptr) return;
    if (record < 0 || record >= kForcedOutcomeRecordCount) return;
    std::array<int32_t, 14>& words = list.rows[static_cast<size_t>(record)].words;
    words[kWordForced] = 1;
    // A miss returns before the remaining words are touched, so reaction, grade and marks keep
    // what the record already held.
    if (outcome.kind == kOutcomeMiss) {
        words[kWordResult] = kOutcomeResultMiss;
        words[kWordDamage] = 0;
        return;
    }
    words[kWordResult] = kOutcomeResultHit;
    // An empty squad position still gets a hit record, with damage 0 and the grade left as it was.
    vela::mt::Coordinator* unit = rask::mt::TagDun::GetSlot(squad, unitIndex);
    const int32_t currentHp = unit != nullptr ? GetHp(unit) : 0;
    const int32_t damage = unit != nullptr ? EventBattleDamage(outcome, currentHp, GetMaxHp(unit)) : 0;
    words[kWordDamage] = damage;
    words[kWordReaction] = outcome.hitFlag == 1 ? 1 : 3;
    words[kWordPlainWeapon] = classFlag ? 0 : 1;
    if (unit != nullptr) words[kWordGrade] = EventBattleDamageGrade(damage, currentHp);
    // Kinds 5 and 6 replace the hit result written above but keep its damage, reaction and grade.
    // Kinds without a case, such as 1 and 3, stay plain hits.
    switch (outcome.kind) {
        case 4: words[kWordMarkKind4] = 1; break;
        case 5:
            words[kWordResult] = kOutcomeResultSpecial;
            words[kWordMarkKind5] = 1;
            break;
        case 6:
            words[kWordResult] = kOutcomeResultSpecial;
            words[kWordMarkKind6] = 1;
            break;
        case 7: words[kWordClearedByKind7] = 0; break;
        case 8: words[kWordClearedByKind8] = 0; break;
        case 9: words[kWordMarkKind9] = 1; break;
        default: break;
    }
}

namespace {

// The outcome of an attack (kinds 0 and 7) into `record`: on the defender's unit without a support defender, on the
// defender squad's other unit when the defender's own squad supports, else on the supporting squad's leading unit.
bool WriteAttackOutcome(EventBattleScript& script, const EventBattleAction& action, int32_t record, bool classFlag) {
    EventBattleRequest& request = script.request;
    rask::mt::TagDun* support = nullptr;
    if (NamesAUnit(action.side3)) {
        ResolvedSide resolved;
        if (!Resolve(action.side3, resolved)) return false;
        support = resolved.squad;
        // A supporter from another squad is moved to the front because its outcome is written for
        // unit 0 below. Within the defender's own squad the order must stay, or the recorded
        // defenderPosition would point at the other unit.
        if (support != request.defender) SetUnitTagPosition(resolved.unit, 0);
        if (request.supportDefender == nullptr) request.supportDefender = support;
    }
    if (!IsRecord(record)) return false;
    // The record follows the unit under attack, not the one that takes the hit. If the defender is
    // at position 0 and its partner covers it, a kind 0 action computes damage from unit 1's HP
    // but still writes record 0.
    if (support == nullptr) {
        SetEventBattleDamage(action.outcome2, request.defender, request.defenderPosition, record, classFlag,
                             script.outcomes);
    } else if (support == request.defender) {
        SetEventBattleDamage(action.outcome3, request.defender, 1 - request.defenderPosition, record, classFlag,
                             script.outcomes);
    } else if (support->Unit() != nullptr) {
        SetEventBattleDamage(action.outcome3, support, 0, record, classFlag, script.outcomes);
    }
    return true;
}

}  // namespace

bool EventBattleScript::ApplyAction(const EventBattleAction& action) {
    EventBattleRequest& r = request;
    bool filled = false;
    switch (action.kind) {
        case 0: {
            if (!FillRole(r.attacker, action.side1, true, nullptr, &filled)) return false;
            const EventBattleWeaponPick pick = PickSquadWeapon(r.attacker, action.weaponSlot);
            if (filled) {
                r.attackerWeapon = pick.slot;
                // The defender has to be set before the FillRole call below, which then finds the
                // role taken and never resolves side 2. The defender position keeps its value, 0
                // in a new request.
                if (pick.selfTarget) {
                    r.defender = r.attacker;
                    r.selfTarget = 1;
                }
            }
            if (!FillRole(r.defender, action.side2, false, &r.defenderPosition)) return false;
            return WriteAttackOutcome(*this, action, r.defenderPosition, pick.classFlag);
        }
        case 1:
        case 2: {
            if (!FillRole(r.supportAttacker, action.side1, true, nullptr, &filled)) return false;
            const EventBattleWeaponPick pick = PickSquadWeapon(r.supportAttacker, action.weaponSlot);
            if (filled) r.supportWeapon = pick.slot;
            if (!FillRole(r.defender, action.side2, false, &r.defenderPosition)) return false;
            // Only record 4 exists for this, so the action fails when the defender stands in
            // second position.
            const int32_t record = 4 + r.defenderPosition;
            if (!IsRecord(record)) return false;
            SetEventBattleDamage(action.outcome2, r.defender, r.defenderPosition, record, pick.classFlag, outcomes);
            return true;
        }
        case 3:
        case 5: {
            if (!FillRole(r.defender, action.side1, false, &r.defenderPosition, &filled)) return false;
            const EventBattleWeaponPick pick = PickSquadWeapon(r.defender, action.weaponSlot);
            if (filled) {
                r.defenderWeapon = pick.slot;
                r.defenderReaction = kCounterReaction;
            }
            if (!FillRole(r.attacker, action.side2, true, nullptr)) return false;
            SetEventBattleDamage(action.outcome2, r.attacker, 0, 2, pick.classFlag, outcomes);
            if (action.kind == 5) outcomes.firstStrike = kHeaderCounterFirst;
            return true;
        }
        case 4:
            if (!FillRole(r.defender, action.side1, false, &r.defenderPosition, &filled)) return false;
            if (filled) {
                r.defenderWeapon = -1;
                r.defenderReaction = kNoReaction;
            }
            if (!FillRole(r.attacker, action.side2, true, nullptr)) return false;
            SetEventBattleDamage(action.outcome2, r.attacker, 0, 2, false, outcomes);
            outcomes.word1 = 0;
            return true;
        case 6:
            // Tested before any role is filled, so a rejected action of this kind leaves the
            // request as it was.
            if (NamesAUnit(action.side3)) return false;
            if (!FillRole(r.attacker, action.side1, false, nullptr, &filled)) return false;
            if (SecondUnit(r.attacker) == nullptr) return false;
            if (!FillRole(r.defender, action.side2, false, nullptr)) return false;
            r.optionFlag = 1;
            // The weapon belongs to the unit in the squad's second position, whichever of its
            // units side 1 named. Side 1 serves only to find the squad, which is why it is not
            // promoted.
            r.attackerSecondWeapon = PickDefaultWeapon(SecondUnit(r.attacker), action.weaponSlot);
            SetEventBattleDamage(action.outcome2, r.defender, 1, 2, false, outcomes);
            return true;
        case 7:
            if (!FillRole(r.attacker, action.side1, false, nullptr)) return false;
            if (SecondUnit(r.attacker) == nullptr) return false;
            if (!FillRole(r.defender, action.side2, false, &r.defenderPosition)) return false;
            r.optionFlag = 0;
            r.attackerSecondWeapon = PickDefaultWeapon(SecondUnit(r.attacker), action.weaponSlot);
            return WriteAttackOutcome(*this, action, 1 + r.defenderPosition, false);
        case 8:
            r.alternateMark = 1;
            return true;
        case 9:
            if (!FillRole(r.defender, action.side1, false, &r.defenderPosition)) return false;
            if (SecondUnit(r.defender) == nullptr) return false;
            if (!FillRole(r.attacker, action.side2, true, nullptr)) return false;
            r.defenderSecondWeapon = PickDefaultWeapon(SecondUnit(r.defender), action.weaponSlot);
            // Goes to the attacker's second unit in record 4, the record support attacks use for a
            // defender in first position. Whichever action comes later writes over the damage and
            // result.
            SetEventBattleDamage(action.outcome2, r.attacker, 1, 4, false, outcomes);
            return true;
        default: return true;  // skipped
    }
}

bool EventBattleScript::BuildRequest() {
    // Starting afresh lets the same script be built again: roles and marks left from an earlier
    // build would otherwise block or mix with the new ones.
    request = EventBattleRequest{};
    outcomes = MakeForcedOutcomeList();
    // One byte longer than the stored scenario name and zero-filled, so the copy is terminated
    // even when the name fills its whole field.
    char id[sizeof GetGameProgress().currentScenario + 1] = {};
    std::memcpy(id, GetGameProgress().currentScenario, sizeof GetGameProgress().currentScenario);
    if (!IsScenarioRecordValid(FindScenarioRecord(id))) return false;
    if (actionCount <= 0 || actionCount > kEventBattleActionCapacity) return false;
    for (int32_t n = 0; n < actionCount; ++n) {
        if (!ApplyAction(actions[static_cast<size_t>(n)])) return false;
    }
    // Only a kind 0 action sets the attacker's weapon, and only when it is the one that fills the
    // attacker role. A script whose attacker comes in through another kind therefore ends in false
    // here.
    return request.attacker != nullptr && request.attackerWeapon >= 0 && request.defender != nullptr;
}
