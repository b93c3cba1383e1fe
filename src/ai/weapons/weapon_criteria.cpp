/*
 * Fills the shared candidate list with a unit's weapons and picks one from it by repeated ranking.
 * RankAndCount moves the weapons that pass a test to the front and returns how many there are, and
 * the next sort is limited to that many entries. The list stays narrowed and reordered for
 * whichever criterion runs next, so their order affects the result. Damage questions go to the
 * CBattleRes instance, whose attacker must be set before FirstThatCanDestroy runs.
 */
#include "ai/weapons/weapon_criteria.h"

#include "ai/ai_facade.h"
#include "data/ai/ai_flag_word.h"
#include "data/ai/ai_weapon_list.h"
#include "data/coordinator.h"

using vela::mt::CListWeapon;
using vela::mt::Coordinator;

namespace {

bool SortByKey(CListWeapon& list, int32_t key, bool ascending, Coordinator* unit, int32_t n) {
    return list.EvaluateAndSort(key, ascending, unit, n);
}

// Ranks the list by the key, larger first, and counts the entries with a non-zero key (-1 when ranking fails).
int32_t RankAndCount(CListWeapon& list, int32_t key, Coordinator* unit, int32_t n = -1) {
    return list.EvaluateSortCount(key, kWeaponSortLargerFirst, unit, n);
}

// Order 0 sorts weakest first and order 1 strongest first, the reverse of the list's own key
// orders. The picks below treat 0 and -1 alike as nothing to choose from.
int32_t PrepareList(CListWeapon& list, Coordinator* unit, int32_t order) {
    if (unit == nullptr) return -1;
    const int32_t flagged = RankAndCount(list, kWeaponKeyFlagBit0, unit);
    if (flagged <= 0) return 0;
    // The filter can leave nothing, so the entries are saved first and put back in that case.
    list.SaveEntries();
    if (list.KeepTraitBit0() <= 0) {
        list.RestoreEntries();
        return 0;
    }
    const int32_t count = list.GetCount();
    if (count >= 2 && !SortByKey(list, kWeaponKeyPower, order == 0, unit, -1)) return -1;
    return count;
}

int32_t CountSpecial(CListWeapon& list, Coordinator* unit) {
    if (list.GetCount() <= 0) return 0;
    const int32_t n = RankAndCount(list, kWeaponKeySpecial, unit);
    return n > 0 ? n : 0;
}

}  // namespace

bool FillAllUsableWeapons(Coordinator* unit, CListWeapon* list, RobotObject* robot) {
    if (unit == nullptr || list == nullptr || robot == nullptr) return false;
    return list->FillUsableNormalWeapons(unit, false);
}

int32_t FillUsableWeapons(CListWeapon* list, Coordinator* unit, RobotObject* robot, bool moved) {
    if (list == nullptr || unit == nullptr || robot == nullptr) return -1;
    return list->FillUsableNormalWeapons(unit, moved) ? list->GetCount() : 0;
}

bool FillWeaponsForTarget(Coordinator* unit, RobotObject* robot, Coordinator* target, bool mapWeapons, bool moved) {
    if (unit == nullptr || robot == nullptr || target == nullptr) return false;
    const CAiTargetRecord context{unit, robot, target};
    return CListWeapon::Instance()->FillForTarget(&context, mapWeapons, moved);
}

int32_t FillWeaponsForTargetAndSort(Coordinator* unit, RobotObject* robot, Coordinator* target, bool moved) {
    if (!FillWeaponsForTarget(unit, robot, target, false, moved)) return 0;
    CListWeapon* list = CListWeapon::Instance();
    const int32_t count = list->GetCount();
    if (count >= 2 && !list->SortByValue(kWeaponSortLargerFirst, -1)) return -1;
    return count;
}

bool AiWeaponReach(Coordinator* unit, RobotObject* /*robot*/, int32_t& a, int32_t& b) {
    a = 0;
    b = 0;
    if (unit == nullptr) return false;
    CListWeapon* list = CListWeapon::Instance();
    bool found = false;
    // A second call overwrites a and b instead of keeping the larger: with 6 after the first fill
    // and 4 after the map fill, a ends as 4.
    const auto takeReach = [&] {
        a = list->GetLongestRange(unit);
        b = list->GetLongestFlag20Range(unit);
        found = true;
    };
    if (list->FillUsableNormalWeapons(unit, false)) takeReach();
    if (list->FillUsableMapWeapons(unit, IsAiDestinationDecided())) takeReach();
    return found;
}

int32_t AiBestWeaponReach(Coordinator* unit) {
    if (unit == nullptr) return -1;
    CListWeapon* list = CListWeapon::Instance();
    if (!list->FillUsableNormalWeapons(unit, false) || !list->HasEntries()) return -1;
    // This brings the flag-bit-0 weapons to the front, so the sort below can be limited to them
    // and a longer-ranged weapon without the flag cannot win.
    const int32_t flagged = RankAndCount(*list, kWeaponKeyFlagBit0, unit);
    if (flagged <= 0) return -1;
    // Among the flagged weapons (ranked first); with one, the evaluation alone gives its value.
    if (!SortByKey(*list, kWeaponKeyQueryRange, kWeaponSortLargerFirst, unit, flagged)) return -1;
    // Entry 0 now carries the key-2 range as its value, because that key was evaluated last.
    int32_t reach = -1;
    return list->GetValue(0, reach) ? reach : -1;
}

void SortWeaponsByRange(Coordinator* unit) {
    if (unit != nullptr) SortByKey(*CListWeapon::Instance(), kWeaponKeyRange, kWeaponSortLargerFirst, unit, -1);
}

int32_t PrepareWeaponList(int32_t order) { return PrepareList(*CListWeapon::Instance(), GetAiCurrentUnit(), order); }

int32_t CountSpecialWeapons() { return CountSpecial(*CListWeapon::Instance(), GetAiCurrentUnit()); }

const WeaponRecord* FirstThatCanDestroy(Coordinator* target, CListWeapon* list) {
    CBattleRes* battle = CBattleRes::Instance();
    if (target == nullptr || list == nullptr || battle == nullptr) return nullptr;
    // CanDestroy does not store the target unit, so it is set here before the first estimate.
    battle->target = target;
    if (PrepareList(*list, GetAiCurrentUnit(), 0) <= 0) return nullptr;
    // Running weakest first makes the first hit the weakest weapon that suffices: with estimates
    // 900, 1400 and 2000 in list order against HP 1200, the second is returned.
    for (int32_t i = 0; i < list->GetCount(); ++i) {
        const WeaponRecord* weapon = list->GetWeapon(i);
        if (weapon != nullptr && battle->CanDestroy(target, weapon)) return weapon;
    }
    return nullptr;
}

const WeaponRecord* DestroyOnlyUsable(Coordinator* target, CListWeapon* list) {
    if (target == nullptr || list == nullptr) return nullptr;
    const int32_t usable = RankAndCount(*list, kWeaponKeyUsable, GetAiCurrentUnit());
    if (usable <= 0) return nullptr;
    // The usable weapons were ranked first, so cutting the tail removes the others. The list stays
    // cut for later criteria.
    if (usable < list->GetCount()) list->Truncate(usable);
    return FirstThatCanDestroy(target, list);
}

const WeaponRecord* DestroyOrBestSpecial(Coordinator* target, CListWeapon* list) {
    if (const WeaponRecord* weapon = FirstThatCanDestroy(target, list)) return weapon;
    if (target == nullptr || list == nullptr) return nullptr;
    Coordinator* unit = GetAiCurrentUnit();
    // FirstThatCanDestroy may already have narrowed the list to flag-bit-0 weapons, so the special
    // ones are counted among what is left.
    const int32_t special = CountSpecial(*list, unit);
    if (special <= 0 || target->robot == nullptr) return nullptr;
    const int32_t destroying = RankAndCount(*list, kWeaponKeyCanDestroy, unit, special);
    // A single match is confirmed by a fresh estimate, while among several the strongest is taken
    // without one. A count of 0 or a failed ranking skips both branches.
    if (destroying == 1) {
        const WeaponRecord* weapon = list->GetWeapon(0);
        CBattleRes* battle = CBattleRes::Instance();
        return weapon != nullptr && battle != nullptr && battle->CanDestroy(target, weapon) ? weapon : nullptr;
    }
    if (destroying >= 2 && SortByKey(*list, kWeaponKeyPower, kWeaponSortLargerFirst, unit, destroying)) return list->GetWeapon(0);
    return nullptr;
}

const WeaponRecord* StrongestPrepared(Coordinator* target, CListWeapon* list) {
    if (target == nullptr || list == nullptr) return nullptr;
    return PrepareList(*list, GetAiCurrentUnit(), 1) > 0 ? list->GetWeapon(0) : nullptr;
}

const WeaponRecord* BestSpecial(Coordinator* target, CListWeapon* list) {
    if (target == nullptr || list == nullptr) return nullptr;
    Coordinator* unit = GetAiCurrentUnit();
    const int32_t special = CountSpecial(*list, unit);
    if (special <= 0) return nullptr;
    // A lone special weapon is already first after the ranking, so the sort is needed just for two
    // or more.
    if (special >= 2 && !SortByKey(*list, kWeaponKeyPower, kWeaponSortLargerFirst, unit, special)) return nullptr;
    return list->GetWeapon(0);
}
