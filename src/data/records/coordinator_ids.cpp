/*
 * Reads a unit's pilot and robot ids from their definitions; a null unit or a missing link on the
 * way gives -1.
 */
#include "data/coordinator.h"

namespace vela::mt {

int32_t Coordinator::GetPilotId(const Coordinator* unit) {
    if (unit == nullptr || unit->pilot == nullptr || unit->pilot->definition == nullptr) return -1;
    return unit->pilot->definition->pilotId;
}

int32_t Coordinator::GetRobotId(const Coordinator* unit) {
    if (unit == nullptr || unit->robot == nullptr || unit->robot->definition == nullptr) return -1;
    return unit->robot->definition->robotId;
}

}  // namespace vela::mt
