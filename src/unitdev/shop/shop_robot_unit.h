// The unit service that the factory uses for a robot on sale: mode 0 adds a unit of the robot (without pilot) to the
// player's army, the preview unit; mode 8 removes that unit again. Both are single unit entries of the event layer
// (a new entry and an erase entry of the robot id), so the roster, the squads and the shape-change bookkeeping follow
// as they do for a story event's entries.
#pragma once
#include <cstdint>

inline constexpr int32_t kShopRobotUnitAdd = 0;
inline constexpr int32_t kShopRobotUnitRemove = 8;

// Any other mode, and robot id -1, change nothing.
void AddOrRemoveRobotUnit(int32_t mode, int32_t robotId);
