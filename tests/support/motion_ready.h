// Special motions made ready the way the game leaves them after a trigger: the motion's state entry enabled and, for a
// robot that must be listed, the robot's number taken from the motion's robot numbers.
#pragma once
#include <cstdint>

#include "data/records/master_rows.h"
#include "script/motions/motion_table.h"
#include "script/motions/special_motions.h"

namespace testsupport {

inline void MakeMotionReady(int32_t motion, bool ready = true, RobotDefinition* listedRobot = nullptr) {
    GetMotionState(motion)->enabled = ready ? 1 : 0;
    const std::span<const int16_t> keys = MotionKindKeys(*GetMotionRecord(motion));
    if (listedRobot != nullptr && !keys.empty()) listedRobot->robotNumber = static_cast<uint16_t>(keys.front());
}

}  // namespace testsupport
