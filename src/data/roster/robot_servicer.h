// The robot servicer: a stack object over one unit that answers for its robot. A robot is valid when the unit has
// a robot part with both its definition and its runtime record.
#pragma once
#include <cstdint>

namespace vela::mt {

class Coordinator;

class RobotServicer {
public:
    explicit RobotServicer(const Coordinator* unit) : unit_(unit) {}

    // The runtime record's HP and maximum HP; -1 without a valid robot.
    int32_t GetHp() const;
    int32_t GetMaxHp() const;

private:
    const Coordinator* unit_;
};

}  // namespace vela::mt
