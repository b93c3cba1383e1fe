// The AI's weapon criteria over the candidate weapon list (CListWeapon): the fills for a unit or a target, the
// reaches, the orderings by weapon key, and the criteria that pick a weapon against a target unit.
//
// Weapon keys are the list's sort keys: 1 attack power, 2 the range under the effect engine's query, 3 the range,
// 4 weapon flag bit 0, 5 the special flag, 6 can destroy the simulated attack's target, 8 the usability test. Order 0
// is larger first, order 1 ascending. "The acting unit" is the unit the AI is thinking for (GetAiCurrentUnit).
#pragma once
#include <cstdint>

namespace vela::mt {
class Coordinator;
class CListWeapon;
}  // namespace vela::mt
struct RobotObject;
struct WeaponRecord;

inline constexpr int32_t kWeaponKeyPower = 1;
inline constexpr int32_t kWeaponKeyQueryRange = 2;
inline constexpr int32_t kWeaponKeyRange = 3;
inline constexpr int32_t kWeaponKeyFlagBit0 = 4;
inline constexpr int32_t kWeaponKeySpecial = 5;
inline constexpr int32_t kWeaponKeyCanDestroy = 6;
inline constexpr int32_t kWeaponKeyUsable = 8;
// The `ascending` argument of the list's sorts for order 0.
inline constexpr bool kWeaponSortLargerFirst = false;

// False without unit, list or robot; else whether the list holds the unit's usable non-map weapons.
bool FillAllUsableWeapons(vela::mt::Coordinator* unit, vela::mt::CListWeapon* list, RobotObject* robot);
// -1 without list, unit or robot; else the count of the unit's usable non-map weapons put in the list (those usable
// after moving with `moved`), 0 when none.
int32_t FillUsableWeapons(vela::mt::CListWeapon* list, vela::mt::Coordinator* unit, RobotObject* robot, bool moved);
// The unit's weapons with which it can attack the target; false when one of the three is missing or none is left.
bool FillWeaponsForTarget(vela::mt::Coordinator* unit, RobotObject* robot, vela::mt::Coordinator* target,
                          bool mapWeapons, bool moved);
// The same without map weapons, sorted by the entries' marks when two or more; the count (0 when one is missing or
// the fill fails, -1 when the sort fails).
int32_t FillWeaponsForTargetAndSort(vela::mt::Coordinator* unit, RobotObject* robot, vela::mt::Coordinator* target,
                                    bool moved);
// a := the longest range and b := the longest range after moving of the unit's usable weapons, then of its usable
// map weapons when it has any (after moving once the destination is decided). False without unit or when neither
// fill finds a weapon (a and b 0).
bool AiWeaponReach(vela::mt::Coordinator* unit, RobotObject* robot, int32_t& a, int32_t& b);
// The key-2 range of the unit's preferred weapon (flag bit 0, usable after moving); -1 when there is none.
int32_t AiBestWeaponReach(vela::mt::Coordinator* unit);
// Longest range first.
void SortWeaponsByRange(vela::mt::Coordinator* unit);
// Keeps the weapons with flag bit 0 (the list is left whole when none has it: 0), weakest first with order 0 and
// strongest first with order 1; the count, -1 without acting unit or when the sort fails.
int32_t PrepareWeaponList(int32_t order);
// How many weapons of the list have the special flag (ranked first); 0 for an empty list.
int32_t CountSpecialWeapons();

// The criteria: (target unit, weapon list) -> the weapon to use, or null to pass. They leave the list in the order
// they ranked it.
using WeaponCriterion = const WeaponRecord* (*)(vela::mt::Coordinator* target, vela::mt::CListWeapon* list);
// The first flag-bit-0 weapon, weakest first, whose estimate destroys the target.
const WeaponRecord* FirstThatCanDestroy(vela::mt::Coordinator* target, vela::mt::CListWeapon* list);
// FirstThatCanDestroy among the weapons that pass the usability test.
const WeaponRecord* DestroyOnlyUsable(vela::mt::Coordinator* target, vela::mt::CListWeapon* list);
// FirstThatCanDestroy; else among the special weapons the one that destroys the target, or the strongest of those
// that do.
const WeaponRecord* DestroyOrBestSpecial(vela::mt::Coordinator* target, vela::mt::CListWeapon* list);
// The strongest flag-bit-0 weapon.
const WeaponRecord* StrongestPrepared(vela::mt::Coordinator* target, vela::mt::CListWeapon* list);
// The strongest special weapon.
const WeaponRecord* BestSpecial(vela::mt::Coordinator* target, vela::mt::CListWeapon* list);
