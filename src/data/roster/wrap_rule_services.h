// The roster wrapper's AI and rule services: the squad-level reach, target and relation tests of the unit rules and
// the battle calculation's evaluations, as the AI asks for them with units.
#pragma once
#include <cstdint>

struct RobotObject;
struct WeaponRecord;
class CoordinatorListMng;

namespace vela::mt {

class Coordinator;

// When both units have a squad, whether the weapon of `index` reaches the target's squad (hostile, in range, a
// usable terrain rank); otherwise the plain range test of the units' cells (IsTargetInWeaponRange).
bool CanReachTarget(Coordinator* unit, Coordinator* target, int32_t index);
// Whether the unit's squad can use the weapon of `index` (`moved` after moving) on some hostile squad in its marked
// reach: as its own attack while the AI has decided a destination, else as a counter-attack.
bool TestReach(Coordinator* unit, int32_t index, int32_t moved);
// The battle calculation's value of the battle (0 without any of the five). When a squad does not hold the robot
// in that unit, the squads are rebuilt from the tags in use and the test repeated; still failing gives 0.
int32_t SimulateBattle(Coordinator* unit, RobotObject* robot, const WeaponRecord* weapon, Coordinator* target,
                       RobotObject* targetRobot, int32_t mode = 0);
// The unit's attack evaluation on the target, negative raised to 0; 0 unless both units have robot and pilot.
int32_t EvaluateAttack(Coordinator* unit, Coordinator* target, const WeaponRecord* weapon);
// Clears the list and appends the units of the map-weapon target rows of the two units' squads (none when either
// has no squad); true when any.
bool CollectMapWeaponTargets(Coordinator* unit, Coordinator* target, int32_t value, CoordinatorListMng& list);
// The target squads of the unit's squad for the weapon of `index` (`moved` after moving; `highlight` marks their
// cells): the first unit of each is appended to the list (not cleared first). True when there is any.
bool CollectTargetsOfSquad(Coordinator* unit, int32_t index, int32_t moved, int32_t highlight,
                           CoordinatorListMng& list);
bool HasTargetsOfSquad(Coordinator* unit, int32_t index, int32_t moved, int32_t highlight);
// Whether the unit's squad treats the other unit's squad as a target (both must have one).
bool AreSquadsRelated(const Coordinator* unit, const Coordinator* other);

}  // namespace vela::mt
