/*
 * Ties a robot, a pilot and a weapon table into one unit through plain pointers; the table hangs
 * on the robot, so code that needs it goes through the robot. The objects come from the unit
 * pools, and Release hands them back together with the unit. CollectRelatedUnits looks up a unit's
 * partners by walking the pilot relation table and searching a given list for each pair of ids.
 */
#include "data/coordinator.h"

#include "data/crews/pilot_relation.h"
#include "data/lists/coordinator_finder.h"
#include "data/units/unit_pools.h"

#include <utility>

namespace vela::mt {

// Without a robot the table argument is dropped. With one, a null table replaces whatever table
// the robot had.
void Coordinator::Init(RobotObject* robotPart, PilotObject* pilotPart, WeaponTable* table) {
    robot = robotPart;
    pilot = pilotPart;
    if (robot != nullptr) robot->weapons = table;
}

void Coordinator::Release() {
    ReleaseGroupRecord();
    // Must run before the pointers are cleared, since it reads them to find the parts. The unit's
    // own pool node goes back here too, so callers must not keep using the unit.
    ReleaseUnitObjects(this);
    robot = nullptr;
    pilot = nullptr;
}

bool Coordinator::SetPilotIfFree(PilotObject* part) {
    if (pilot != nullptr) return false;
    pilot = part;
    return true;
}

bool Coordinator::SetRobotIfFree(RobotObject* part) {
    if (robot != nullptr) return false;
    robot = part;
    return true;
}

// Null always succeeds. Moving a unit from one squad to another needs SetOwnerTag(nullptr) in
// between.
bool Coordinator::SetOwnerTag(rask::mt::TagDun* tag) {
    if (owner != nullptr && tag != nullptr && tag != owner) return false;
    owner = tag;
    return true;
}

bool Coordinator::ClearOwnerIfEmpty() {
    if (robot != nullptr || pilot != nullptr) return false;
    owner = nullptr;
    return true;
}

WeaponTable* Coordinator::GetWeaponTable() const { return robot != nullptr ? robot->weapons : nullptr; }

bool Coordinator::MatchesRobotAndPilotId(int32_t robotId, int32_t pilotId) const {
    return GetRobotId(this) == robotId && GetPilotId(this) == pilotId;
}

// Compares object identity, not ids. A null table matches a unit without a robot or one whose
// robot has no table.
bool Coordinator::MatchesParts(const RobotObject* robotPart, const PilotObject* pilotPart,
                               const WeaponTable* table) const {
    if (robot != robotPart || pilot != pilotPart) return false;
    if (table == nullptr) return robot == nullptr || robot->weapons == nullptr;
    return robot != nullptr && robot->weapons == table;
}

void Coordinator::SwapPilots(Coordinator& other) { std::swap(pilot, other.pilot); }

// The reference count stays as it is, because the share moves along with the pointer.
bool Coordinator::MoveGroupRecordTo(Coordinator& other) {
    if (other.group != nullptr) return false;
    other.group = group;
    group = nullptr;
    return true;
}

bool Coordinator::GetGroupStateField(uint32_t& out) const {
    if (group == nullptr) return false;
    // Takes bits 4 and 5: a state word of 0x6A gives 6 after the shift and 2 after the mask.
    out = (group->stateWord >> 4) & 3;
    return true;
}

bool Coordinator::CollectRelatedUnits(Coordinator* unit, CoordinatorListMng& list, CoordinatorListMng& out) {
    // `out` may not be `list`, as clearing it would empty the source. On this return, and when no
    // entry is found, `out` keeps its old content.
    if (unit == nullptr || unit->pilot == nullptr || unit->robot == nullptr || list.IsEmpty() || &out == &list) {
        return false;
    }
    const PilotRelationInfo* relations = PilotRelationInfo::Instance();
    const PilotRelationEntry* entry = relations->FindMainByIds(GetPilotId(unit), GetRobotId(unit));
    if (entry == nullptr) return false;
    out.Clear();
    CoordinatorFinder finder(&list);
    // The walk ends back at the start (a ring) and never takes more steps than the table has entries.
    const PilotRelationEntry* const start = entry;
    int32_t steps = 0;
    // In a ring A, B, C with the unit on A, the entries B and C are searched and the walk stops on
    // reaching A.
    for (entry = relations->NextInChain(entry); entry != nullptr && entry != start &&
                                                steps < PilotRelationInfo::kEntryCount;
         entry = relations->NextInChain(entry), ++steps) {
        if (Coordinator* related = finder.FindByRobotAndPilotId(entry->robotId, entry->pilotId)) out.Append(related);
    }
    return !out.IsEmpty();
}

void ClearUnitPilot(Coordinator* unit) {
    if (unit != nullptr) unit->ClearPilot();
}

void ClearUnitRobot(Coordinator* unit) {
    if (unit != nullptr) unit->ClearRobot();
}

}  // namespace vela::mt
