// The encyclopedia's seen arrays (928 character, 784 robot and 256 keyword bits; kept in the system progress record,
// seen_bits.h, and marked through encyclopedia/robot_seen.h), the encyclopedia
// indexes of pilots and robots, and the view-all switch.
#pragma once
#include <cstdint>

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
// The switch that lets the encyclopedia show every entry.
bool IsEncyclopediaViewAll();
