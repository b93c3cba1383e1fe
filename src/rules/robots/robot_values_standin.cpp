// Stand-in: EN changes as the robot rules make them; no equipped part grants a support range yet.
#include "rules/robots/robot_values.h"

#include <algorithm>

// The sum is clamped in 32 bits before it is narrowed to 16. With EN 90 of 100, adding 30 stores
// 100 and returns 10.
int32_t AddUnitEn(vela::mt::Coordinator* unit, int32_t amount) {
    if (unit == nullptr || unit->robot == nullptr || unit->robot->data == nullptr) return 0;
    RobotData& data = *unit->robot->data;
    const int32_t en = std::min<int32_t>(data.en + amount, data.maxEn);
    const int32_t added = en - data.en;
    data.en = static_cast<int16_t>(en);
    return added;
}

// Taking 50 from EN 30 stores 0 and returns 30, so the caller learns what was really paid.
int32_t SubtractUnitEn(vela::mt::Coordinator* unit, int32_t amount) {
    if (unit == nullptr || unit->robot == nullptr || unit->robot->data == nullptr) return 0;
    RobotData& data = *unit->robot->data;
    if (data.en - amount < 0) {
        const int32_t taken = data.en;
        data.en = 0;
        return taken;
    }
    data.en = static_cast<int16_t>(data.en - amount);
    return amount;
}

// The unit is ignored, so support range never comes from parts here.
bool HasSupportRangePart(const vela::mt::Coordinator*) { return false; }
