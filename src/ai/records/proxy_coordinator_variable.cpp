/*
 * The constructor hands the unit's group record, or null without a unit, to the base, and GetCell
 * leaves its outputs untouched when Get returns null.
 */
#include "data/ai/proxy_coordinator_variable.h"

#include "data/coordinator.h"

namespace mt {

ProxyCoordinatorVariable::ProxyCoordinatorVariable(vela::mt::Coordinator* unit)
    : ProxyBaseForVariableData<RobotGroupRecord>(unit != nullptr ? unit->GetGroupRecord() : nullptr) {}

bool ProxyCoordinatorVariable::GetCell(int32_t& x, int32_t& y) const {
    const RobotGroupRecord* record = Get();
    if (record == nullptr) return false;
    x = record->cellX;
    y = record->cellY;
    return true;
}

}  // namespace mt
