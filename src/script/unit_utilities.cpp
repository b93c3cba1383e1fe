/*
 * Refreshes a unit for placement and keeps the flags that go with it. Whether a unit is prepared
 * is held in its group record, not in the unit: PrepareUnitForPlacement writes that bit and
 * GetUnitStatusBit20 reads it back, so units holding the same record share one answer. Tags carry
 * their own flag word, which is read and cleared separately. Null arguments are answered with
 * false, -1 or no action.
 */
#include "rules/providers/unit_utilities.h"

#include "data/coordinator.h"
#include "data/director/group_records.h"
#include "data/records/group_record.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "rules/roster/unit_lists.h"
#include "rules/roster/unit_transfers.h"
#include "script/unit_command_services.h"

namespace {

constexpr uint32_t kPlacementRefresh = 47;
constexpr uint32_t kGroupRemovedBits = (1u << 0) | (1u << 25);
constexpr uint32_t kTagDeployedBit = 1u << 2;
constexpr uint32_t kTagBit29 = 1u << 29;

}  // namespace

bool PrepareUnitForPlacement(vela::mt::Coordinator* unit, int32_t mode) {
    if (unit == nullptr) return false;
    RefreshPilotAndRobot(unit, kPlacementRefresh);
    AttachLinkedUnits(unit, kPlacementRefresh);
    // Mode 1 sets the bit and every other mode clears it; a unit without a record is still
    // refreshed and answers true.
    if (RobotGroupRecord* record = unit->GetGroupRecord(); record != nullptr) {
        if (mode == 1) {
            record->flagsWord |= kGroupFlagPreparedForSortie;
        } else {
            record->flagsWord &= ~kGroupFlagPreparedForSortie;
        }
    }
    return true;
}

bool ReattachGroupSharers(vela::mt::Coordinator* unit) {
    const RobotGroupRecord* record = unit != nullptr ? unit->GetGroupRecord() : nullptr;
    if (record == nullptr) return false;
    // Records are matched by address, and the callback returns false so that the walk goes on to
    // further sharers.
    GetMainUnitList().ForEachInPlace([record](vela::mt::Coordinator* other) {
        if (other->GetGroupRecord() == record) vela::mt::AttachGroupRecord(other);
        return false;
    });
    return true;
}

int32_t GetUnitStatusBit20(const vela::mt::Coordinator* unit) {
    const RobotGroupRecord* record = unit != nullptr ? unit->GetGroupRecord() : nullptr;
    if (record == nullptr || (record->stateWord & kGroupRemovedBits) != 0) return -1;
    return (record->flagsWord & kGroupFlagPreparedForSortie) != 0 ? 1 : 0;
}

int32_t GetTagFlagBit29(const rask::mt::TagDun* tag) {
    if (tag == nullptr) return -1;
    return (tag->State().stateFlags & kTagBit29) != 0 ? 1 : 0;
}

void UnregisterTagAndClearFlags(rask::mt::TagDun* tag) {
    if (tag == nullptr) return;
    rask::mt::UnregisterTag(tag);
    tag->State().stateFlags &= ~(kTagDeployedBit | kTagBit29);
}
