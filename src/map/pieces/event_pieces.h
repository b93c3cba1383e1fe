// What the map pieces read of the event layer besides its enemy pieces (script/enemy_pieces.h): the side id table of
// robot ids that windows draw icons from.
#pragma once
#include <cstdint>

inline constexpr int32_t kSideIdTableSize = 925;
// The robot id at `index` of the side id table; -1 outside 0..924.
int32_t GetSideIdTableEntry(int32_t index);
