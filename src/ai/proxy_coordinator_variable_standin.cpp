// Stand-in: the proxy reads the group record's cell fields directly.
#include "ai/proxy_coordinator_variable.h"

#include "data/coordinator.h"

namespace mt {

bool ProxyCoordinatorVariable::GetCell(int32_t& x, int32_t& y) const {
    const RobotGroupRecord* record = unit_ != nullptr ? unit_->GetGroupRecord() : nullptr;
    if (record == nullptr) return false;
    x = record->cellX;
    y = record->cellY;
    return true;
}

}  // namespace mt
