/*
 * Looks units up by id, by object or by pilot number and answers questions about their group, side
 * and crew. Most lookups walk a list in order and return the first match, so list order decides
 * between equals. Three sources are used: the units on the map, the main unit list and the
 * director's full list; some finders fall back from the map to the main list. Comparisons by
 * object need the same pointer, while comparisons by id accept any unit with that id.
 */
#include "rules/roster/unit_finders.h"

#include "data/coordinator.h"
#include "data/crews/pilot_relation.h"
#include "data/director/director_of_coordinator.h"
#include "data/lists/coordinator_finder.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/squads/tag_dun.h"
#include "rules/effects/effect_conditions.h"
#include "rules/pilots/pilot_values.h"
#include "rules/roster/unit_lists.h"
#include "rules/roster/unit_masks.h"
#include "rules/unit_container.h"
#include "rules/providers/unit_utilities.h"

using vela::mt::Coordinator;
using vela::mt::CoordinatorFinder;
using vela::mt::ListCoordIterator;

namespace {

// The end of the list is a null unit, so match is called with non-null units only and need not
// check for null.
template <class Match>
Coordinator* FirstIn(CoordinatorListMng& list, Match match) {
    ListCoordIterator it(&list);
    for (Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next()) {
        if (match(unit)) return unit;
    }
    return nullptr;
}

// Without a director the shared empty list stands in, which lets callers search without a check of
// their own. It lives as long as the program and is returned by reference, so nothing may be added
// to it.
CoordinatorListMng& AllUnits() {
    static CoordinatorListMng empty;
    vela::mt::DirectorOfCoordinator* director = vela::mt::FindDirector();
    return director != nullptr ? director->GetCoordinatorList() : empty;
}

// Needs a non-null unit. A missing robot or missing runtime data counts as not on the map.
bool RobotOnMap(const Coordinator* unit) {
    return unit->robot != nullptr && unit->robot->data != nullptr && unit->robot->data->listMarkOnMap != 0;
}

// Either bit alone makes a unit absent, which is why the tests compare the masked word with 0 and
// not with the mask.
constexpr uint32_t kAbsentBits = (1u << 0) | (1u << 25);

// Pilot ids that IsListedPilotUnit answers for, ended by -1. The content lists none yet.
constexpr int32_t kListedPilotIds[] = {-1};

// A pilot without a definition gives the same -1 as no pilot, so callers that search by id have to
// turn -1 away first.
int32_t PilotIdOf(const PilotObject* pilot) {
    return pilot != nullptr && pilot->definition != nullptr ? pilot->definition->pilotId : -1;
}

// The pilot's 16-bit number: the id family (upper half) of its pilot id; -1 without.
int32_t PilotNumberOf(const PilotObject* pilot) { return IdFamily(PilotIdOf(pilot)); }

// Whether the unit's pilot, or a pilot of the crew along its relation chain, passes `match`.
template <class Match>
bool ChainHasPilot(Coordinator* unit, Match match) {
    // The unit's own pilot is tried before the crew list is built, which saves that work on a
    // direct hit. The crew is gathered from the main unit, so asking through a sub-unit covers the
    // same crew. A pilot may be tested twice, so match should have no side effects.
    if (unit == nullptr) return false;
    if (unit->pilot != nullptr && match(unit->pilot)) return true;
    PilotObject* crew[kCrewCapacity] = {};
    const int32_t count = ListCrew(GetMainUnitOfCrew(unit), crew, true);
    for (int32_t i = 0; i < count; ++i) {
        if (crew[i] != nullptr && match(crew[i])) return true;
    }
    return false;
}

// Whether a unit among the unit and its change candidates passes `match`.
template <class Match>
bool AnyCandidateUnit(Coordinator* unit, Match match) {
    CoordinatorListMng candidates;
    CollectShapeChangeCandidateUnits(unit, candidates, true);
    return FirstIn(candidates, match) != nullptr;
}

}  // namespace

// The end mark is tested before the comparison, so -1 itself is never found and ids behind it are
// ignored: in 12, -1, 40 the id 12 is found and 40 is not. A list without the mark ends with its
// span.
bool IsIdInList(std::span<const int32_t> ids, int32_t id) {
    for (int32_t listed : ids) {
        if (listed == -1) return false;
        if (listed == id) return true;
    }
    return false;
}

Coordinator* PickUnitFromFinderMatchesB(CoordinatorListMng& list, int32_t pilotId) {
    CoordinatorListMng matches;
    CoordinatorFinder(&list).CollectByPilotId(pilotId, matches);
    // With at most one match there is nothing to choose, and the form check is skipped.
    if (matches.Count() <= 1) return matches.First();
    Coordinator* current =
        FirstIn(matches, [](const Coordinator* unit) { return CheckLinkedIdsFlag(Coordinator::GetRobotId(unit)); });
    // If no match passes the check, list order decides, so a list with matches still yields a
    // unit.
    return current != nullptr ? current : matches.First();
}

Coordinator* PickUnitFromFinderMatches(CoordinatorListMng& list, int32_t robotId) {
    CoordinatorListMng matches;
    CoordinatorFinder(&list).CollectByRobotId(robotId, matches);
    if (matches.Count() <= 1) return matches.First();
    vela::mt::PilotRelationInfo* relations = vela::mt::PilotRelationInfo::Instance();
    // Prefers a match by its relation entry, where the pilot variant above goes by linked ids.
    Coordinator* unlinked =
        FirstIn(matches, [&](const Coordinator* unit) { return relations->HasUnlinkedEntry(unit); });
    return unlinked != nullptr ? unlinked : matches.First();
}

// Searches the map by object, then the main list by robot id. The second step cannot tell robots
// with equal ids apart, so its unit may hold another robot object than the one passed in.
Coordinator* FindUnitOfRobotObject(const RobotObject* robot) {
    if (robot == nullptr) return nullptr;
    if (Coordinator* onMap = FirstIn(vela::mt::GetUnitListOnMap(), [&](const Coordinator* u) { return u->robot == robot; })) {
        return onMap;
    }
    const int32_t robotId = robot->definition != nullptr ? robot->definition->robotId : -1;
    CoordinatorListMng same;
    CoordinatorFinder(&GetMainUnitList()).CollectByRobotId(robotId, same);
    if (same.Count() <= 1) return same.First();
    // Several units share the id, so the relation data picks among them, starting from the first;
    // if it gives none, the first is kept.
    Coordinator* end = vela::mt::PilotRelationInfo::Instance()->FindRelatedCoordinator(same.First(), same);
    return end != nullptr ? end : same.First();
}

Coordinator* FindGroupedUnitByRobotId(int32_t robotId) {
    if (robotId == -1) return nullptr;
    // Units with the right robot but no group record are passed over, so a later one in the list
    // can be the answer.
    return FirstIn(GetMainUnitList(), [&](const Coordinator* unit) {
        return Coordinator::GetRobotId(unit) == robotId && unit->GetGroupRecord() != nullptr;
    });
}

Coordinator* FindUnitOnMapByObjects(const RobotObject* robot, const PilotObject* pilot) {
    CoordinatorListMng& onMap = vela::mt::GetUnitListOnMap();
    // The whole map is searched for the robot before the pilot is considered, so a robot match
    // late in the list beats an earlier pilot match. The null test keeps a null robot from
    // matching units that have none.
    if (Coordinator* unit = FirstIn(onMap, [&](const Coordinator* u) { return robot != nullptr && u->robot == robot; })) {
        return unit;
    }
    return FirstIn(onMap, [&](const Coordinator* u) { return pilot != nullptr && u->pilot == pilot; });
}

// The fallback to the main list also demands the robot's map mark, so a unit that merely has the
// pilot is not returned. With mapOnly the fallback is left out.
Coordinator* FindUnitOfPilotObject(const PilotObject* pilot, bool mapOnly) {
    if (pilot == nullptr) return nullptr;
    if (Coordinator* unit = FirstIn(vela::mt::GetUnitListOnMap(), [&](const Coordinator* u) { return u->pilot == pilot; })) {
        return unit;
    }
    if (mapOnly) return nullptr;
    return FirstIn(GetMainUnitList(), [&](const Coordinator* u) { return u->pilot == pilot && RobotOnMap(u); });
}

// Works like FindUnitOfPilotObject, but by id, so another pilot object with the same id is
// accepted.
Coordinator* FindUnitByPilotIdOnMap(int32_t pilotId, bool mapOnly) {
    if (pilotId == -1) return nullptr;
    const auto match = [&](const Coordinator* u) { return Coordinator::GetPilotId(u) == pilotId; };
    if (Coordinator* unit = FirstIn(vela::mt::GetUnitListOnMap(), match)) return unit;
    if (mapOnly) return nullptr;
    return FirstIn(GetMainUnitList(), [&](const Coordinator* u) { return match(u) && RobotOnMap(u); });
}

Coordinator* FindUnitOnMapByRobotId(int32_t robotId) {
    if (robotId == -1) return nullptr;
    return CoordinatorFinder(&vela::mt::GetUnitListOnMap()).FindByRobotId(robotId);
}

Coordinator* FindUnitOnMapByPilotNumber(uint16_t number) {
    return FirstIn(vela::mt::GetUnitListOnMap(), [&](const Coordinator* unit) {
        // The number widens to 0..65535 before the comparison, so a -1 from PilotNumberOf matches
        // nothing, not even 0xFFFF.
        return unit->pilot != nullptr && PilotNumberOf(unit->pilot) == number;
    });
}

Coordinator* FindCoordinatorByPilotId(int32_t pilotId) {
    return pilotId == -1 ? nullptr : CoordinatorFinder(&AllUnits()).FindByPilotId(pilotId);
}

Coordinator* FindCoordinatorByPilotObject(const PilotObject* pilot) {
    if (pilot == nullptr) return nullptr;
    return FirstIn(AllUnits(), [&](const Coordinator* u) { return u->pilot == pilot; });
}

Coordinator* FindCoordinatorByRobotId(int32_t robotId) {
    return robotId == -1 ? nullptr : CoordinatorFinder(&AllUnits()).FindByRobotId(robotId);
}

Coordinator* FindCoordinatorByRobotObject(const RobotObject* robot) {
    if (robot == nullptr) return nullptr;
    return FirstIn(AllUnits(), [&](const Coordinator* u) { return u->robot == robot; });
}

// Not the opposite of IsUnitAbsent: for a unit without a group record both are false. A state word
// of 0x2000000 has bit 25 set and makes the unit absent.
bool IsUnitPresent(const Coordinator* unit) {
    const RobotGroupRecord* record = unit != nullptr ? unit->GetGroupRecord() : nullptr;
    return record != nullptr && (record->stateWord & kAbsentBits) == 0;
}

bool IsUnitAbsent(const Coordinator* unit) {
    const RobotGroupRecord* record = unit != nullptr ? unit->GetGroupRecord() : nullptr;
    return record != nullptr && (record->stateWord & kAbsentBits) != 0;
}

// Tests bit 0 alone, so a unit absent through bit 25 only answers false here.
bool IsGroupFlag0(const Coordinator* unit) {
    const RobotGroupRecord* record = unit != nullptr ? unit->GetGroupRecord() : nullptr;
    return record != nullptr && (record->stateWord & 1u) != 0;
}

bool IsActiveInGroup(const Coordinator* unit) {
    return unit != nullptr && unit->GetGroupRecord() != nullptr && GetUnitStatusBit20(unit) != 1;
}

// Adds the absence test to IsActiveInGroup, which by itself still accepts a unit with bit 0 or 25
// set.
bool IsAbilityActive(const Coordinator* unit) { return IsActiveInGroup(unit) && !IsUnitAbsent(unit); }

bool IsPilotObjectActive(const PilotObject* pilot) {
    const Coordinator* unit = FindCoordinatorByPilotObject(pilot);
    return unit != nullptr && IsAbilityActive(unit);
}

int32_t GetUnitOwnerSide(const Coordinator* unit) {
    if (unit == nullptr || unit->owner == nullptr) return -1;
    return unit->owner->State().side;
}

// Differs from GetUnitOwnerSide only for a unit without a squad, which counts as side 0 here and
// as -1 there.
int32_t GetUnitTagSide(const Coordinator* unit) {
    if (unit == nullptr) return -1;
    return unit->owner != nullptr ? GetUnitOwnerSide(unit) : 0;
}

bool IsOwnerSideInMask(const Coordinator* unit, uint32_t mask) {
    const int32_t side = GetUnitOwnerSide(unit);
    // The range test comes first because shifting a 32-bit mask by a negative count or by 32 and
    // more is undefined; it also turns away the -1 of a unit without a squad. Mask 5 accepts sides
    // 0 and 2.
    return side >= 0 && side < 32 && (mask >> side & 1) != 0;
}

int64_t GetUnitSideClass(const Coordinator* unit) {
    if (unit == nullptr) return 0;
    // A unit without a squad passes as if it were on side 0.
    if (unit->owner != nullptr && unit->owner->State().side != 0) return 0;
    const RobotDefinition* definition = unit->robot != nullptr ? unit->robot->definition : nullptr;
    if (definition == nullptr) return 0;
    // Bit 36 matters only when bit 35 is set. The results lie above bit 31 and must be kept in 64
    // bits: 0x800000000 cut to 32 bits would be 0, the answer for no class.
    if ((definition->flags >> 35 & 1) == 0) return 0x800000000ll;
    return (definition->flags >> 36 & 1) != 0 ? 0x1000000001ll : 0x1000000000ll;
}

bool UnitHasPilotInChain(Coordinator* unit, int32_t pilotId) {
    // PilotIdOf gives -1 for a pilot without a definition, so a search for -1 would wrongly match
    // such a pilot.
    if (pilotId == -1) return false;
    return ChainHasPilot(unit, [&](const PilotObject* pilot) { return PilotIdOf(pilot) == pilotId; });
}

bool UnitHasPilotNumberInChain(Coordinator* unit, uint16_t number) {
    return ChainHasPilot(unit, [&](const PilotObject* pilot) { return PilotNumberOf(pilot) == number; });
}

bool UnitChainHasPilotWhere(Coordinator* unit, bool (*match)(const PilotObject* pilot, int32_t value), int32_t value) {
    // Only the function pointer is checked here; a null unit is turned away in ChainHasPilot.
    if (match == nullptr) return false;
    return ChainHasPilot(unit, [&](const PilotObject* pilot) { return match(pilot, value); });
}

bool HasCandidateRobotId(Coordinator* unit, int32_t robotId) {
    if (unit == nullptr || robotId == -1) return false;
    return AnyCandidateUnit(unit, [&](const Coordinator* u) { return Coordinator::GetRobotId(u) == robotId; });
}

bool HasCandidateRobotKey(Coordinator* unit, int16_t key) {
    // GetRobotDefinitionKey answers -1 for a unit without a robot, so that value cannot serve as a
    // search key.
    if (unit == nullptr || key == -1) return false;
    return AnyCandidateUnit(unit, [&](const Coordinator* u) { return GetRobotDefinitionKey(u) == key; });
}

bool IsListedPilotUnit(const Coordinator* unit) { return IsIdInList(kListedPilotIds, Coordinator::GetPilotId(unit)); }

int32_t GetRobotDefinitionKey(const Coordinator* unit) {
    if (unit == nullptr || unit->robot == nullptr || unit->robot->definition == nullptr) return -1;
    // The cast gives the key the same signed 16-bit form that HasCandidateRobotKey takes: the
    // stored bits 0xFFF0 read as -16 on both sides and match.
    return static_cast<int16_t>(unit->robot->definition->carrierKey);
}

bool AreRowPartners(const Coordinator*, const Coordinator*, int32_t) { return false; }
bool AreRowPartners(int32_t, int32_t) { return false; }
