// The AI's weapon criteria over the candidate weapon list: fills for a unit or a target, orders by range, the reach
// of the preferred weapon, and the picks that destroy or hit hardest.
#pragma once
#include <cstdint>

namespace vela::mt {
class Coordinator;
class CListWeapon;
}
struct RobotObject;
struct WeaponRecord;

// -1 without unit or robot; else the count of the unit's usable non-map weapons put in the list (after moving with
// `moved`).
int32_t FillUsableWeapons(vela::mt::CListWeapon* list, vela::mt::Coordinator* unit, RobotObject* robot, bool moved);
// Longest range first.
void SortWeaponsByRange(vela::mt::Coordinator* unit);
// The range of the unit's preferred weapon; -1 when there is none.
int32_t AiBestWeaponReach(vela::mt::Coordinator* unit);
// The unit's weapons with which it can attack the target; false when one of the three is missing or none is left.
bool FillWeaponsForTarget(vela::mt::Coordinator* unit, RobotObject* robot, vela::mt::Coordinator* target,
                          bool mapWeapons, bool moved);
// The same, sorted; the count (0 when one is missing or the fill fails).
int32_t FillWeaponsForTargetAndSort(vela::mt::Coordinator* unit, RobotObject* robot, vela::mt::Coordinator* target,
                                    bool moved);
// Picks from the filled list against the target; null when none qualifies.
const WeaponRecord* DestroyOnlyUsable(vela::mt::Coordinator* target);
const WeaponRecord* FirstThatCanDestroy(vela::mt::Coordinator* target);
const WeaponRecord* StrongestPrepared(vela::mt::Coordinator* target);
