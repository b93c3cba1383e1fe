#include "rules/roster/unit_parts.h"

#include <algorithm>
#include <array>

#include "app/progress/game_progress.h"
#include "data/coordinator.h"
#include "data/forms/shape_change_catalogue.h"
#include "rules/parts/parts_stock.h"
#include "rules/robots/robot_values.h"
#include "rules/robots/unit_links.h"
#include "rules/roster/unit_lists.h"
#include "rules/parts/part_equip.h"
#include "rules/parts/part_slots.h"

using vela::mt::Coordinator;

namespace {

int32_t UsablePartSlotsOf(const RobotObject* robot) { return GetRobotPartSlotCount(robot); }

// The first empty usable slot, or -1.
int32_t FirstFreePartSlot(RobotObject* robot) {
    const int32_t usable = UsablePartSlotsOf(robot);
    for (int32_t i = 0; i < usable; ++i) {
        if (robot->data->parts[i].kind == 0) return i;
    }
    return -1;
}

// One owned copy of an obtained kind lost with the robot that wore it: the owned count (byte 0 of the kind's stock
// entry) goes down by one, never below 0, and the new mark is cleared. The stock offers no lowering of its own.
void LosePartFromStock(int32_t kind) {
    if (!IsPartObtained(kind)) return;
    auto* owned = reinterpret_cast<int8_t*>(&GetGameProgress().ruleEntries[kind]);
    if (*owned > 0) --*owned;
    SetPartNewMark(kind, false);
}

// The unit whose slots receive the parts of PutPartsInSlots: the unit itself, or for a shape-change robot its
// part-share linked unit, else its first linked unit (the unit itself when it has none).
Coordinator* PartTargetOf(Coordinator* unit) {
    if (!vela::mt::IsShapeChangeRobot(Coordinator::GetRobotId(unit))) return unit;
    std::array<LinkedUnitEntry, kLinkedUnitCapacity> entries{};
    if (vela::mt::CollectLinkedUnits(unit, entries, 1u << kLinkPartShare, 0) > 0 && entries[0].unit != nullptr) {
        return entries[0].unit;
    }
    if (vela::mt::CollectLinkedUnits(unit, entries, kLinkMaskAllKinds, 0) > 0 && entries[0].unit != nullptr) {
        return entries[0].unit;
    }
    return unit;
}

}  // namespace

bool TakeOffParts(RobotObject* robot, bool keepStock) {
    if (robot == nullptr || robot->data == nullptr) return false;
    const int32_t usable = UsablePartSlotsOf(robot);
    bool tookUsable = false;
    for (int32_t i = 0; i < 4; ++i) {
        PartSlot& slot = robot->data->parts[i];
        if (slot.kind == 0) continue;
        if (i < usable) {
            ReleaseEquippedPart(slot.kind, slot.pool != 0);
            if (!keepStock) LosePartFromStock(slot.kind);
            tookUsable = true;
        }
        slot = PartSlot{0, 0, 0, slot.byte3};
    }
    return tookUsable;
}

bool PutPartInFirstFreeSlot(RobotObject* robot, int32_t kind, int32_t& slot) {
    if (kind == 0 || robot == nullptr || robot->data == nullptr) return false;
    const int32_t free = FirstFreePartSlot(robot);
    if (free < 0) return false;
    PartSlot& part = robot->data->parts[free];
    part = PartSlot{static_cast<uint8_t>(kind), 0, 0, part.byte3};
    slot = free;
    return true;
}

bool PutPartsInSlots(Coordinator* unit, std::span<const uint16_t, 4> kinds) {
    if (unit == nullptr) return false;
    Coordinator* target = PartTargetOf(unit);
    if (target->robot == nullptr || target->robot->data == nullptr) return false;
    // The unit's own slots are emptied first; the copies they claimed go back to the stock (kept, not lost).
    if (target == unit) TakeOffParts(target->robot, true);
    bool placed = false;
    for (uint16_t kind : kinds) {
        int32_t slot = 0;
        placed = PutPartInFirstFreeSlot(target->robot, kind, slot) || placed;
    }
    return placed;
}

int32_t MovePartsToUnit(Coordinator* from, Coordinator* to) {
    if (from == nullptr || to == nullptr || from->robot == nullptr || from->robot->data == nullptr ||
        to->robot == nullptr || to->robot->data == nullptr) {
        return 0;
    }
    std::array<int32_t, 4> kinds{};
    for (size_t i = 0; i < kinds.size(); ++i) kinds[i] = from->robot->data->parts[i].kind;
    if (TakeOffParts(from->robot, true)) RecomputeParameters(from, kRecomputeAll);
    int32_t taken = 0;
    for (int32_t kind : kinds) {
        if (kind == 0) continue;
        const int32_t slot = FirstFreePartSlot(to->robot);
        if (slot < 0) break;
        EquipPartInSlot(to, slot, kind);
        ++taken;
    }
    return taken;
}

void StripExcessParts() {
    CoordinatorListMng units;
    CollectUnitsByTwoMasks(units);
    vela::mt::ListCoordIterator it(&units);
    for (Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next()) {
        if (unit->robot == nullptr || unit->robot->data == nullptr) continue;
        for (int32_t slot = UsablePartSlotsOf(unit->robot); slot < 4; ++slot) {
            if (unit->robot->data->parts[slot].kind != 0) RemovePartFromSlot(unit, slot);
        }
    }
}
