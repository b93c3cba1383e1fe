/*
 * Looks up and changes units for the entry code: marks on robot and pilot records, a swap to an
 * owned form, crew checks, linked units, layers and pilot training. Two different lists are
 * searched: the owned-form check uses GetMainUnitList, while the linked-robot check and the
 * training reset use GetSecondUnitList. The functions on linked units share LinkedUnits, which
 * fills a fixed array on the caller's stack. An id that is not found gives false or no change.
 */
#include "script/entry/entry_roster_ops.h"

#include <array>

#include "data/coordinator.h"
#include "data/crews/pilot_relation.h"
#include "data/lists/coordinator_finder.h"
#include "data/master/master_lookups.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/records/master_rows.h"
#include "data/records/pilot_data.h"
#include "data/records/robot_data.h"
#include "data/resources/resource_tables.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_membership.h"
#include "data/squads/tag_registry.h"
#include "rules/pilots/pilot_values.h"
#include "rules/robots/unit_links.h"
#include "rules/roster/unit_lists.h"
#include "rules/roster/unit_transfers.h"
#include "script/unit_command_services.h"

namespace {

using rask::mt::TagDun;
using vela::mt::Coordinator;
using vela::mt::CoordinatorFinder;

constexpr uint8_t kVersionUpMark = 1u << 0;
constexpr uint32_t kAddedUnitRefresh = 47;
// Mode 1 of the skill-program reset: the chips spent come back before the programs are cleared.
constexpr int32_t kTrainingRefund = 1;
// The form numbers a robot number can have (the definition's form byte).
constexpr int32_t kFormCount = 256;

// Points into the live record, so a write through it changes the mark directly; null stands for id
// -1 or no record, which the callers turn into no change or false.
uint8_t* MarkByte(bool robot, int32_t id) {
    if (id == -1) return nullptr;
    if (robot) {
        RobotData* record = FindRobotRecord(id);
        return record != nullptr ? &record->eventFlags : nullptr;
    }
    PilotData* record = FindPilotRecord(id);
    return record != nullptr ? &record->eventFlags : nullptr;
}

bool PlayerHasRobot(int32_t robotId) { return CoordinatorFinder(&GetMainUnitList()).HasRobotId(robotId); }

int32_t LinkedUnits(Coordinator* unit, std::array<LinkedUnitEntry, kLinkedUnitCapacity>& entries) {
    return unit != nullptr ? vela::mt::CollectLinkedUnits(unit, entries, kLinkMaskAllKinds, 1) : 0;
}

}  // namespace

void SetEntryVersionUpMark(bool robot, int32_t id, bool on) {
    if (uint8_t* flags = MarkByte(robot, id)) {
        *flags = static_cast<uint8_t>(on ? *flags | kVersionUpMark : *flags & ~kVersionUpMark);
    }
}

bool IsEntryVersionUpMarkSet(bool robot, int32_t id) {
    const uint8_t* flags = MarkByte(robot, id);
    return flags != nullptr && (*flags & kVersionUpMark) != 0;
}

// Tries form numbers from 0 up and takes the first owned one. If that is form 2, the second robot
// also moves to its form 2, or keeps its id when it has none. A robot number of 0 rules out the
// search.
void ResolveEntryFormVariant(int32_t& robotId, int32_t& secondRobotId) {
    const RobotDefinition* robot = FindRobotMasterRecord(robotId);
    if (robot == nullptr || robot->robotNumber == 0 || PlayerHasRobot(robotId)) return;
    for (int32_t form = 0; form < kFormCount; ++form) {
        const RobotDefinition* variant = FindRobotByNumber(robot->robotNumber, form);
        if (variant == nullptr || variant == robot || !PlayerHasRobot(variant->robotId)) continue;
        robotId = variant->robotId;
        const RobotDefinition* second = FindRobotMasterRecord(secondRobotId);
        const RobotDefinition* secondVariant =
            second != nullptr && second->robotNumber != 0 ? FindRobotByNumber(second->robotNumber, form) : nullptr;
        if (secondVariant != nullptr) secondRobotId = secondVariant->robotId;
        return;
    }
}

bool IsFixedEntryPilotRobotPair(int32_t robotId, int32_t pilotId) {
    vela::mt::PilotRelationInfo* relations = vela::mt::PilotRelationInfo::Instance();
    if (relations == nullptr) return false;
    if (pilotId != -1 && relations->FindByPilotId(pilotId) != nullptr) return true;
    // Id -1 never enters the loop, and free entries are skipped so that their robot ids cannot
    // match.
    for (int32_t i = 0; i < vela::mt::PilotRelationInfo::kEntryCount && robotId != -1; ++i) {
        const vela::mt::PilotRelationEntry& entry = relations->Entry(i);
        if (!entry.IsFree() && entry.robotId == robotId) return true;
    }
    return false;
}

bool IsLinkedEntryRobotId(int32_t robotId) {
    if (robotId == -1) return false;
    CoordinatorListMng units;
    CoordinatorFinder(&GetSecondUnitList()).CollectByRobotId(robotId, units);
    std::array<LinkedUnitEntry, kLinkedUnitCapacity> entries{};
    bool linked = false;
    units.ForEachInPlace([&](Coordinator* unit) {
        // Each call overwrites linked, so the answer relies on the walk ending once the callback
        // returns true.
        linked = LinkedUnits(unit, entries) > 0;
        return linked;
    });
    return linked;
}

void CollectLinkedRobotUnits(Coordinator* unit, EntryUnitList& out) {
    std::array<LinkedUnitEntry, kLinkedUnitCapacity> entries{};
    const int32_t count = LinkedUnits(unit, entries);
    for (int32_t i = 0; i < count; ++i) {
        if (entries[static_cast<size_t>(i)].unit != unit) out.Add(entries[static_cast<size_t>(i)].unit);
    }
}

void MarkLinkedUnitsHandled(Coordinator* unit) {
    std::array<LinkedUnitEntry, kLinkedUnitCapacity> entries{};
    const int32_t count = LinkedUnits(unit, entries);
    for (int32_t i = 0; i < count; ++i) {
        // The unit itself is not filtered out here, unlike in CollectLinkedRobotUnits; entries
        // without a robot record are passed over.
        if (RobotData* robot = vela::mt::RobotRecordOf(entries[static_cast<size_t>(i)].unit)) {
            robot->listMarkRefreshPass = 1;
        }
    }
}

bool UpdateAddedUnitLayers(const EntryUnitList& added, bool animate) {
    bool started = false;
    for (int i = 0; i < added.count; ++i) {
        Coordinator* unit = added.units[i];
        TagDun* tag = rask::mt::GetUnitOwningTag(unit);
        if (tag == nullptr) continue;
        // Done before the on-map test, so units in a squad whose robot is not on the map get their
        // links too.
        if (unit->GetGroupRecord() == nullptr) AttachLinkedUnits(unit, kAddedUnitRefresh);
        if (!CoordinatorFinder(&vela::mt::GetUnitListOnMap()).HasRobotId(Coordinator::GetRobotId(unit))) continue;
        TagMapState& state = tag->State();
        const int32_t layer = rask::mt::CheckUnitCellAction(tag, state.layer, -1, -1);
        // A negative result or the present layer means there is nothing to change.
        if (layer < 0 || layer == state.layer) continue;
        const int32_t animation = rask::mt::GetTagActionResult(tag, layer);
        if (!animate || animation < 0 || rask::mt::GetTagCarrierTag(tag) != nullptr) {
            rask::mt::SetTagLayer(tag, layer);
            continue;
        }
        // The layer is not set here; the animation byte stands for the change. Only this path
        // makes the result true, so false can still mean that layers were changed at once.
        state.pendingAction = static_cast<uint8_t>(animation);
        started = true;
    }
    return started;
}

bool ResetPilotTraining(int32_t pilotId) {
    Coordinator* unit = CoordinatorFinder(&GetSecondUnitList()).FindByPilotId(pilotId);
    if (unit == nullptr || vela::mt::PilotRecordOf(unit) == nullptr) return false;
    // Order matters: the refresh runs after the programs are cleared, so the pilot's values are
    // rebuilt without them.
    ResetSkillPrograms(unit->pilot, kTrainingRefund);
    RefreshPilotFromDefinition(unit->pilot, kRefreshAll);
    return true;
}
