// The unit commands' services that the unit rules and the data model provide: a squad's runtime (EX action) flags,
// the refund of a robot's upgrades, the growth values and event flags of the pilot and robot records, and the
// linked units of a unit made ready to be placed.
#include "script/unit_command_services.h"

#include "data/coordinator.h"
#include "data/records/group_record.h"
#include "data/records/master_rows.h"
#include "data/records/pilot_data.h"
#include "data/records/robot_data.h"
#include "rules/roster/unit_transfers.h"
#include "rules/squads/squad_tension.h"

namespace {

using vela::mt::Coordinator;

constexpr uint8_t kPilotEventFlag = 1u << 5;
constexpr uint8_t kRobotEventFlag = 1u << 7;

void SetFlag(uint8_t& flags, uint8_t bit, bool on) {
    flags = static_cast<uint8_t>(on ? flags | bit : flags & ~bit);
}

}  // namespace

int32_t TestTagRuntimeFlag(rask::mt::TagDun* tag, int32_t kind) { return IsTagExActionActive(tag, kind) ? 1 : 0; }

int32_t RefundRobotUpgrades(RobotObject* robot, int32_t keepLevels) {
    return GetUpgradeRefund(robot, keepLevels != 0);
}

void CopyPilotGrowth(Coordinator* from, Coordinator* to) {
    const PilotData* source = vela::mt::PilotRecordOf(from);
    PilotData* target = vela::mt::PilotRecordOf(to);
    if (source == nullptr || target == nullptr) return;
    target->growthValue = source->growthValue;
    target->stageByte = 0;
    const bool fixed = to->pilot->definition != nullptr && (to->pilot->definition->flags & kPilotFixed) != 0;
    if (!fixed) target->spValue = 0;
    if (RobotData* robot = vela::mt::RobotRecordOf(to)) robot->eventFlags = 0;
}

void SetPilotEventFlag(Coordinator* unit, bool on) {
    if (PilotData* pilot = vela::mt::PilotRecordOf(unit)) SetFlag(pilot->eventFlags, kPilotEventFlag, on);
}

void SetRobotEventFlag(Coordinator* unit, bool on) {
    if (RobotData* robot = vela::mt::RobotRecordOf(unit)) SetFlag(robot->eventFlags, kRobotEventFlag, on);
}

// The unit's other forms that are in the main list without a group record take one at the unit's cell and side.
void AttachLinkedUnits(Coordinator* unit, uint32_t flags) {
    const RobotGroupRecord* record = unit != nullptr ? unit->GetGroupRecord() : nullptr;
    if (record != nullptr) ShareGroupRecordsInShapeChangeGroup(unit, *record, flags);
}
