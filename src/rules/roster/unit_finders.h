// Finders (a unit or null) and unit predicates over the data model's unit lists. Finders answer null for an id of
// -1 and when nothing matches.
#pragma once
#include <cstdint>

struct PilotObject;
struct RobotObject;
class CoordinatorListMng;

namespace vela::mt {
class Coordinator;
}

// Of the list's units with the pilot id: the only one, else the first in its current form, else the first.
vela::mt::Coordinator* PickUnitFromFinderMatchesB(CoordinatorListMng& list, int32_t pilotId);
vela::mt::Coordinator* FindUnitOfRobotObject(const RobotObject* robot);
vela::mt::Coordinator* FindGroupedUnitByRobotId(int32_t robotId);
vela::mt::Coordinator* FindUnitOnMapByObjects(const RobotObject* robot, const PilotObject* pilot);
vela::mt::Coordinator* FindUnitOfPilotObject(const PilotObject* pilot, bool mapOnly);
vela::mt::Coordinator* FindUnitByPilotIdOnMap(int32_t pilotId, bool mapOnly);
vela::mt::Coordinator* FindUnitOnMapByRobotId(int32_t robotId);
// The first match among all the director's units.
vela::mt::Coordinator* FindCoordinatorByPilotId(int32_t pilotId);
vela::mt::Coordinator* FindCoordinatorByPilotObject(const PilotObject* pilot);
vela::mt::Coordinator* FindCoordinatorByRobotId(int32_t robotId);
vela::mt::Coordinator* FindCoordinatorByRobotObject(const RobotObject* robot);

// Group-record presence: present (neither flag bit 0 nor 25), absent (either), flag bit 0.
bool IsUnitPresent(const vela::mt::Coordinator* unit);
bool IsUnitAbsent(const vela::mt::Coordinator* unit);
bool IsGroupFlag0(const vela::mt::Coordinator* unit);
// A group record and status bit 20 not 1; with IsAbilityActive also not absent.
bool IsActiveInGroup(const vela::mt::Coordinator* unit);
bool IsAbilityActive(const vela::mt::Coordinator* unit);
bool IsPilotObjectActive(const PilotObject* pilot);
// The owning squad's side; -1 without unit or squad.
int32_t GetUnitOwnerSide(const vela::mt::Coordinator* unit);
bool IsOwnerSideInMask(const vela::mt::Coordinator* unit, uint32_t mask);
