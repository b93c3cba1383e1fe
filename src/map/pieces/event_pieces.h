// What the map pieces read of the event layer: the enemy pieces that event scripts place on the map, and the side
// id table of robot ids that windows draw icons from.
#pragma once
#include <cstdint>
#include <span>

inline constexpr int32_t kEnemyPieceIcons = 8;

// One event-placed piece.
struct EnemyPiece {
    uint8_t active = 0;
    int16_t cellX = 0, cellY = 0;
    uint8_t mark = 0;
    int16_t icons[kEnemyPieceIcons] = {};  // icon rows
    int32_t iconIndex = 0;                 // the current one
    uint8_t facing = 0;                    // 0..3
    uint8_t flags = 0;                     // non-zero: drawn in the marked style
    float displayPosition[3] = {};         // map pixel x, height, map pixel y
    int16_t heightValue = 0;
};

std::span<EnemyPiece> GetEnemyPieces();

inline constexpr int32_t kSideIdTableSize = 925;
// The robot id at `index` of the side id table; -1 outside 0..924.
int32_t GetSideIdTableEntry(int32_t index);
