// Finders (a unit or null) and unit predicates over the data model's unit lists. Finders answer null for an id of
// -1 and when nothing matches.
#pragma once
#include <cstdint>
#include <span>

struct PilotObject;
struct RobotObject;
class CoordinatorListMng;

namespace vela::mt {
class Coordinator;
}

// Of the list's units with the pilot id: the only one, else the first in its current form, else the first.
vela::mt::Coordinator* PickUnitFromFinderMatchesB(CoordinatorListMng& list, int32_t pilotId);
// Of the list's units with the robot id: the only one, else the first whose pilot-relation entry is unlinked, else
// the first.
vela::mt::Coordinator* PickUnitFromFinderMatches(CoordinatorListMng& list, int32_t robotId);
vela::mt::Coordinator* FindUnitOfRobotObject(const RobotObject* robot);
vela::mt::Coordinator* FindGroupedUnitByRobotId(int32_t robotId);
vela::mt::Coordinator* FindUnitOnMapByObjects(const RobotObject* robot, const PilotObject* pilot);
vela::mt::Coordinator* FindUnitOfPilotObject(const PilotObject* pilot, bool mapOnly);
vela::mt::Coordinator* FindUnitByPilotIdOnMap(int32_t pilotId, bool mapOnly);
vela::mt::Coordinator* FindUnitOnMapByRobotId(int32_t robotId);
// A pilot's 16-bit number is the id family (upper half) of its pilot id, the same for all its variants.
vela::mt::Coordinator* FindUnitOnMapByPilotNumber(uint16_t number);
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
// The side byte of the owning squad; 0 without a squad, -1 without unit.
int32_t GetUnitTagSide(const vela::mt::Coordinator* unit);
bool IsOwnerSideInMask(const vela::mt::Coordinator* unit, uint32_t mask);
// 0 without unit or for a squad of another side than 0; else by the robot definition: 0x800000000 without flag
// bit 35, 0x1000000001 with bit 36, 0x1000000000 otherwise.
int64_t GetUnitSideClass(const vela::mt::Coordinator* unit);
// The pilot id is the unit's pilot, or that of a unit along its relation chain.
bool UnitHasPilotInChain(vela::mt::Coordinator* unit, int32_t pilotId);
bool UnitHasPilotNumberInChain(vela::mt::Coordinator* unit, uint16_t number);
// Whether the unit's pilot, or a pilot of the crew along its relation chain, passes match(pilot, value).
bool UnitChainHasPilotWhere(vela::mt::Coordinator* unit, bool (*match)(const PilotObject* pilot, int32_t value),
                            int32_t value);
// A unit among the unit and its change candidates carries the robot id (the robot key); false for -1.
bool HasCandidateRobotId(vela::mt::Coordinator* unit, int32_t robotId);
bool HasCandidateRobotKey(vela::mt::Coordinator* unit, int16_t key);
// The 16-bit key of the unit's robot definition (the key carriers are found by); -1 without robot.
int32_t GetRobotDefinitionKey(const vela::mt::Coordinator* unit);
// The unit's pilot id is in the listed-pilot table.
bool IsListedPilotUnit(const vela::mt::Coordinator* unit);
// Whether an id list ended by -1 holds the id before its end.
bool IsIdInList(std::span<const int32_t> ids, int32_t id);
// The row table holds no id: never row partners.
bool AreRowPartners(const vela::mt::Coordinator* a, const vela::mt::Coordinator* b, int32_t flag);
bool AreRowPartners(int32_t robotA, int32_t robotB);
