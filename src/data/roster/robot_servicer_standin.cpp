// Stand-in: of the robot servicer only the HP and the maximum HP (what the squads' damage query reads).
#include "data/roster/robot_servicer.h"

#include "data/coordinator.h"
#include "data/records/robot_data.h"

namespace vela::mt {

namespace {
const RobotData* ValidRobotData(const Coordinator* unit) {
    if (unit == nullptr || unit->robot == nullptr || unit->robot->definition == nullptr) return nullptr;
    return unit->robot->data;
}
}  // namespace

int32_t RobotServicer::GetHp() const {
    const RobotData* data = ValidRobotData(unit_);
    return data != nullptr ? data->hp : -1;
}

int32_t RobotServicer::GetMaxHp() const {
    const RobotData* data = ValidRobotData(unit_);
    return data != nullptr ? data->maxHp : -1;
}

}  // namespace vela::mt
