// The encyclopedia's seen arrays (928 pilot entries, 784 robot entries, 256 further entries), the encyclopedia
// indexes of pilots and robots, and the view-all switch.
#pragma once
#include <cstdint>

namespace vela::mt {
class Coordinator;
}

// -1 when the pilot has no entry.
int32_t GetEncyclopediaIndexOfPilot(int32_t pilotId);
// -1 when the robot has no entry.
int32_t GetEncyclopediaIndexOfRobot(int32_t robotId);
// Bit n of a seen array; false at or beyond its size.
bool IsSeenBit928(int32_t n);
bool IsSeenBit784(int32_t n);
bool IsSeenBit256(int32_t n);
// Sets bit n (n < 256).
void SetSeenBit256(int32_t n);
// Sets the seen bit of the unit's pilot entry (index below 928); nothing without an entry.
void MarkRobotSeenInEncyclopedia(const vela::mt::Coordinator* unit);
// The switch that lets the encyclopedia show every entry.
bool IsEncyclopediaViewAll();
