// The unit lists of the data model as the unit rules read them, and the collectors over them. Each collector
// appends to a list and answers a count (the ones marked "emptied first" clear it). The container-wide
// CollectContainerUnits and FindUnitByRobotId are declared in rules/unit_container.h.
#pragma once
#include <cstdint>

class CoordinatorListMng;

namespace vela::mt {
class Coordinator;
}

// The current container's list 1 (the main list), list 2 and list 3; an empty list without director.
CoordinatorListMng& GetMainUnitList();
CoordinatorListMng& GetSecondUnitList();
CoordinatorListMng& GetThirdUnitList();

// The data model's group filter: the unit's group record is absent or has neither flag bit 0 nor bit 25.
bool PassesGroupFilter(const vela::mt::Coordinator* unit);
// Main-list units that pass the group filter.
int32_t CollectPresentUnits(CoordinatorListMng& list);
// Appends the units of `source` that pass the group filter; the count of `out`.
int32_t FilterGroupUnits(const CoordinatorListMng& source, CoordinatorListMng& out);
// Main-list units whose group record has flag bit 0 and that pass the default mask.
int32_t CollectByDefaultMask(CoordinatorListMng& list);
// Emptied first: units on the map whose status bit 20 is not 1.
int32_t CollectUnitsOnMapNotAbsent(CoordinatorListMng& list);
// A unit without robot itself; else the main-list units with the same robot object, one per pilot, with combatOnly
// only those whose pilot is a combat pilot.
int32_t CollectUnitsSharingRobot(vela::mt::Coordinator* unit, CoordinatorListMng& list, bool combatOnly);
// The unit (includeSelf), then the units of its change candidates of a kind other than 64.
int32_t CollectShapeChangeCandidateUnits(vela::mt::Coordinator* unit, CoordinatorListMng& list, bool includeSelf);
// Main-list units whose robot stands on the map with a map side in the 16-bit mask (every side for 0xffff).
int32_t CollectUnitsOnMapBySide(CoordinatorListMng& list, uint16_t sideMask);
// bySquad: units on the map whose owning squad's side bit is in the mask; else CollectUnitsOnMapBySide.
int32_t CollectUnitsBySideMask(CoordinatorListMng& list, uint16_t sideMask, bool bySquad);
int32_t CollectUnitsWithMask800(CoordinatorListMng& list);
// The main list with the main-list pair mask, then the third list with the third-list pair mask.
int32_t CollectUnitsByTwoMasks(CoordinatorListMng& list);
// Emptied first: the unit, then the main-list units of each robot of its shape-change group.
int32_t CollectUnitWithShapeChangeGroup(vela::mt::Coordinator* unit, CoordinatorListMng& list);
// Emptied first: main-list units of a side-0 squad, or of no squad with a fixed robot (definition flag bit 36) or
// none and a fixed pilot (flag 0x80000) or none; with rebuild the party lists are rebuilt first.
int32_t CollectSortieCandidates(CoordinatorListMng& list, bool rebuild);
// The sortie candidates' rule: in a squad of side 0, or in none with a fixed robot (or none) and a fixed pilot (or
// none).
bool IsSortieCandidate(const vela::mt::Coordinator* unit);
// The sortie candidates (rebuilt), one per pilot, whose pilot is not hidden (lock bit 23) and whose squad, when not
// in the all-squads list, is not of kind 4; the list is emptied and receives them.
int32_t CollectFlaggedUnits(CoordinatorListMng& list);
// With onlyFixed the main list by mask 0x82b; else, the party lists rebuilt, mask 0xa2b for units with robot and
// pilot, of side 0 (map-state byte 8) when in a squad, whose robot definition has a non-zero value at row byte 76;
// either way the units whose pilot is in the excluded-pilot table are then taken off the whole list. The BGM
// settings windows take their target units from it.
int32_t CollectPlayerUnits(bool onlyFixed, CoordinatorListMng& list);
