/*
 * Decides how a unit under attack responds: whether it strikes back, with which weapon, and which
 * unit takes the hit. Decide stores the attacker, slot, defender and robot of the attack, and
 * ChooseWeapon and ChooseTarget work from those stored values, so Decide has to run first. The
 * mode and spread that steer the answers are set by InitAiResponse from the source record. Damage
 * estimates come from CBattleRes::SimulateWith. The free functions at the end create, prepare and
 * destroy the singletons these steps share.
 */
#include "ai/ai_facade.h"

#include "ai/turn/ai_work.h"
#include "ai/weapons/weapon_criteria.h"
#include "data/ai/ai_unit_list.h"
#include "data/ai/ai_weapon_list.h"
#include "data/ai/collect_defenders.h"
#include "data/coordinator.h"
#include "data/heap_singleton.h"
#include "data/roster/robot_servicer.h"

#include <array>

namespace {

using vela::mt::Coordinator;

constexpr int32_t kCounterAttack = 64;
constexpr int32_t kNoCounterAttack = 128;
// Response mode 3 counter-attacks only when the defender keeps at least this share of its maximum HP.
constexpr int64_t kResponseKeepPercent = 30;

const WeaponRecord* WeaponInSlot(Coordinator* unit, int32_t slot) {
    // Callers get null for a missing unit, a missing table or a slot outside the AI range, so the
    // table is indexed only after the slot check.
    const WeaponTable* table = unit != nullptr ? unit->GetWeaponTable() : nullptr;
    return table != nullptr && IsAiWeaponSlot(slot) ? table->weapons[slot] : nullptr;
}

}  // namespace

// Null until GetCAiResponse has created the object; asking here does not create it.
AiResponse* GetAiResponse() {
    return HeapSingleton<AiResponse>::Exists() ? HeapSingleton<AiResponse>::Get() : nullptr;
}
AiResponse* GetCAiResponse() { return HeapSingleton<AiResponse>::Get(); }
void ReleaseCAiResponse() { HeapSingleton<AiResponse>::Destroy(); }

void AiResponse::Init(int32_t responseMode, int32_t responseSpread) {
    mode = responseMode;
    spread = responseSpread;
}

int32_t AiResponse::DecideAction(Coordinator* attacker, int32_t weaponSlot, Coordinator* defender,
                                 RobotObject* defenderRobot) {
    if (attacker == nullptr || defender == nullptr || defenderRobot == nullptr || !IsAiWeaponSlot(weaponSlot)) {
        return kNoCounterAttack;
    }
    // Modes 0 and 1 are settled before the simulation, so they need neither CBattleRes nor a
    // weapon in the slot. The argument check above still applies: a bad slot means no
    // counter-attack even in mode 1.
    if (mode == 0) return kNoCounterAttack;
    if (mode == 1) return kCounterAttack;
    CBattleRes* battle = CBattleRes::Instance();
    const WeaponRecord* weapon = WeaponInSlot(attacker, weaponSlot);
    if (battle == nullptr || attacker->robot == nullptr || weapon == nullptr) return kNoCounterAttack;
    const int64_t damage = battle->SimulateWith(attacker, attacker->robot, weapon, defender, defenderRobot);
    const vela::mt::RobotServicer robot(defender);
    const int64_t hp = robot.GetHp();
    const int64_t maxHp = robot.GetMaxHp();
    switch (mode) {
        // Damage equal to the remaining HP counts as destroyed, so the defender must be left with
        // at least 1 HP.
        case 2: return damage < hp ? kCounterAttack : kNoCounterAttack;
        case 3:
            // The division truncates. With 1000 of 3000 HP left, damage 100 leaves 900 * 100 /
            // 3000 = 30 and the unit strikes back; damage 101 gives 29 and it does not.
            return damage < hp && maxHp > 0 && (hp - damage) * 100 / maxHp >= kResponseKeepPercent ? kCounterAttack
                                                                                                  : kNoCounterAttack;
        default: return kNoCounterAttack;
    }
}

// The three criteria are tried in order and the first that names a weapon wins. Null means that
// the list could not be filled, or that neither the criteria nor the sorted refill found a weapon.
const WeaponRecord* AiResponse::ChooseResponseWeapon(Coordinator* defender, RobotObject* defenderRobot,
                                                     Coordinator* attacker, RobotObject* /*attackerRobot*/) {
    vela::mt::CListWeapon* list = vela::mt::CListWeapon::Instance();
    if (!FillWeaponsForTarget(defender, defenderRobot, attacker, false, false) || list->GetCount() == 0) {
        return nullptr;
    }
    // Each later criterion starts from these saved entries, because an earlier one may have
    // narrowed the list.
    list->SaveEntries();
    constexpr WeaponCriterion kPicks[] = {DestroyOnlyUsable, FirstThatCanDestroy, StrongestPrepared};
    bool first = true;
    for (WeaponCriterion pick : kPicks) {
        if (!first) list->RestoreEntries();
        first = false;
        if (const WeaponRecord* weapon = pick(attacker, list)) return weapon;
    }
    // The last resort fills the list anew instead of restoring it, and takes the entry that the
    // sort puts first.
    if (FillWeaponsForTargetAndSort(defender, defenderRobot, attacker, IsAiDestinationDecided()) > 0) {
        return list->GetWeapon(0);
    }
    return nullptr;
}

Coordinator* AiResponse::ChooseDefender(Coordinator* attacker, int32_t weaponSlot, Coordinator* defender,
                                        RobotObject* defenderRobot) {
    if (attacker == nullptr || defender == nullptr || defenderRobot == nullptr || !IsAiWeaponSlot(weaponSlot)) {
        return nullptr;
    }
    std::array<Coordinator*, kMaxDefenders> units{};
    const int32_t n = CollectDefenders(attacker, defender, weaponSlot, units);
    if (n <= 0) return nullptr;
    // Without a spread a lone defender needs no simulation. With one it still goes through the
    // loop, since it may be passed over if the attack would destroy it.
    if (spread == 0 && n == 1) return units[0];

    CBattleRes* battle = CBattleRes::Instance();
    const WeaponRecord* weapon = WeaponInSlot(attacker, weaponSlot);
    int32_t bar = 0;
    Coordinator* chosen = nullptr;
    for (int32_t i = 0; i < n; ++i) {
        Coordinator* unit = units[static_cast<std::size_t>(i)];
        const int32_t damage = battle != nullptr && weapon != nullptr
                                   ? battle->SimulateWith(attacker, attacker->robot, weapon, unit, unit->robot)
                                   : 0;
        // The highest damage wins and a tie goes to the later unit: 300, 500, 500 picks the third.
        // With a spread, a unit that would be destroyed by 800 lifts the bar to 800, so a later
        // one taking 500 is skipped while an earlier choice stands. Null results when every unit
        // is passed over.
        if (damage < bar) continue;
        bar = damage;
        // With a spread, a unit the attack would destroy is passed over, its damage still raising the bar.
        if (spread != 0 && vela::mt::RobotServicer(unit).GetHp() - damage <= 0) continue;
        chosen = unit;
    }
    return chosen;
}

int32_t AiResponse::Decide(Coordinator* opponent, int32_t value, Coordinator* responder, RobotObject* robot) {
    attacker_ = opponent;
    slot_ = value;
    defender_ = responder;
    defenderRobot_ = robot;
    return DecideAction(opponent, value, responder, robot);
}

const WeaponRecord* AiResponse::ChooseWeapon() {
    return ChooseResponseWeapon(defender_, defenderRobot_, attacker_, attacker_ != nullptr ? attacker_->robot : nullptr);
}

Coordinator* AiResponse::ChooseTarget() { return ChooseDefender(attacker_, slot_, defender_, defenderRobot_); }

bool HaveAiResponseObjects() {
    return CAiSrcDataManager::Instance() != nullptr && GetAiResponse() != nullptr && CBattleRes::Instance() != nullptr;
}

void ResetAiUnitState() {
    // The getters are called for their side effect: each makes sure its singleton exists, which
    // HaveAiResponseObjects tests for.
    GetCAiSrcDataManager();
    GetCAiResponse();
    GetCBattleRes();
    ResetAiWork();
}

void InitAiResponse(Coordinator* unit) {
    AiWork& work = GetAiWork();
    work.currentUnit = unit;
    SetAiWorkFlag(kAiOwnTurn, false);
    CAiSrcDataManager* source = CAiSrcDataManager::Instance();
    // The switch comes before the mode and spread are read, so the response follows the record
    // that is now in force.
    if (source != nullptr && source->HasAlternatives()) source->SwitchRecordIfDue();
    if (AiResponse* response = GetAiResponse(); response != nullptr && source != nullptr) {
        response->Init(source->GetResponseMode(), source->GetResponseSpread());
    }
    if (CBattleRes* battle = CBattleRes::Instance()) {
        battle->Reset();
        battle->SetAttacker(unit);
    }
}

int32_t EvaluateAiBattleResult(Coordinator* unit) {
    const CBattleRes* battle = CBattleRes::Instance();
    // Answers 1 only while the simulation still holds this very unit as its attacker, together
    // with a robot.
    return battle != nullptr && unit != nullptr && battle->attacker == unit && battle->attackerRobot != nullptr ? 1
                                                                                                               : 0;
}

void ResetAiResultHolders() {
    // Pointers obtained from these singletons earlier are dead after this. GetAiResponse then
    // answers null until the object is created again.
    CBattleRes::DestroyInstance();
    vela::mt::CListUnit::DestroyInstance();
    ReleaseCAiResponse();
    CAiSrcDataManager::DestroyInstance();
}

// The unit's AI data live in its group record already; the manager has nothing to add.
void UpdateAiSaveDataOf(Coordinator*) {}
