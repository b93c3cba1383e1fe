// The encyclopedia's seen arrays (928 character, 784 robot and 256 keyword bits; kept in the system progress record,
// seen_bits.h, and marked through data/services/robot_seen.h), the encyclopedia indexes of pilots and robots (the
// encyclopedia tables, dictionary_tables.cpp) and the debug switch that shows every keyword.
#pragma once
#include <cstdint>

// The index of the first pair of the pilot's (robot's) id-to-index table with the id; -1 when none or the table is
// missing.
int32_t GetEncyclopediaIndexOfPilot(int32_t pilotId);
int32_t GetEncyclopediaIndexOfRobot(int32_t robotId);
// Bit n of a seen array; false at or beyond its size.
bool IsSeenBit928(int32_t n);
bool IsSeenBit784(int32_t n);
bool IsSeenBit256(int32_t n);
// Sets bit n (n < 256).
void SetSeenBit256(int32_t n);
// The debug switch that counts every keyword as seen; the game never sets it.
bool IsEncyclopediaViewAll();
void SetEncyclopediaViewAll(bool on);
