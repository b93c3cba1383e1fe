// Stand-in: the robot's own ability bits only; parts grant nothing yet.
#include "rules/robots/robot_flag_tests.h"

#include "data/coordinator.h"
#include "data/squads/tag_dun.h"

namespace {

// Walks from the squad to its unit, robot and robot data, and a null at each step answers false,
// so the three tests below can be asked with a null squad or one whose unit has no robot.
bool FirstUnitRobotBit(const rask::mt::TagDun* tag, int bit) {
    const vela::mt::Coordinator* unit = tag != nullptr ? tag->Unit() : nullptr;
    return unit != nullptr && unit->robot != nullptr && unit->robot->data != nullptr &&
           unit->robot->data->abilityBits.Test(bit);
}

}  // namespace

bool HasUnitRobotFlag103Bit1(const rask::mt::TagDun* tag) { return FirstUnitRobotBit(tag, 25); }
bool HasUnitRobotFlag103Bit0(const rask::mt::TagDun* tag) { return FirstUnitRobotBit(tag, 24); }
bool HasUnitRobotFlag4(const rask::mt::TagDun* tag) { return FirstUnitRobotBit(tag, 34); }
