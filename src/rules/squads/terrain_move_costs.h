// The movement table: what entering a cell costs a unit, by the cell's terrain row and the unit's movement type, in
// tenths of a movement point (10 = one point). 0 means the type cannot enter; the movement search blocks such cells
// only when its request asks so. The values are data of our own.
//
// Movement types 0..80 are 27 x air + 9 x ground + 3 x water + under, each field 0 (cannot) or 2 (can move so), as
// the unit's movement capability builds them. The special forms: 81 flies only, 82 flies and swims, 83 swims only,
// 84 walks only (the search also keeps 84 off water while it walks). Under counts as swimming.
//
// How a row prices a type:
//   land rows:  a walker pays the row's walk value; a flyer that cannot walk pays 10; nothing else enters.
//   water rows: a swimmer pays the row's swim value; a flyer that cannot swim pays 10; a walker that can do neither
//               wades where the row has a wade value (shallows and rivers), else it cannot enter.
//   space rows: every type pays the row's space value.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "rules/squads/terrain_tables.h"

inline constexpr int32_t kMoveTypeCount = 85;
inline constexpr int32_t kMoveTypeFlyOnly = 81;
inline constexpr int32_t kMoveTypeFlySwim = 82;
inline constexpr int32_t kMoveTypeSwimOnly = 83;
inline constexpr int32_t kMoveTypeWalkOnly = 84;
// The cost of a cell for a flyer over land or water it cannot otherwise cross.
inline constexpr uint8_t kFlightMoveCost = 10;

struct TerrainMoveRow {
    uint8_t walk;
    uint8_t swim;
    uint8_t wade;
    uint8_t space;
};

// One row per terrain row of TerrainRows, in the same order.
inline constexpr std::array<TerrainMoveRow, kTerrainRowCount> TerrainMoveRows = {{
    {10, 0, 0, 0},   // 0 plain
    {15, 0, 0, 0},   // 1 forest
    {10, 0, 0, 0},   // 2 city
    {10, 0, 0, 0},   // 3 base
    {20, 0, 0, 0},   // 4 mountain
    {0, 10, 0, 0},   // 5 sea
    {0, 10, 20, 0},  // 6 shallows
    {0, 15, 0, 0},   // 7 reef
    {0, 0, 0, 10},   // 8 space
    {0, 0, 0, 20},   // 9 asteroids
    {0, 0, 0, 10},   // 10 space base
    {15, 0, 0, 0},   // 11 desert
    {20, 0, 0, 0},   // 12 magnetic storm
    {0, 15, 0, 0},   // 13 polluted sea
    {0, 0, 0, 15},   // 14 ion cloud
    {10, 0, 0, 0},   // 15 repair yard
    {10, 0, 0, 0},   // 16 road
    {20, 0, 0, 0},   // 17 jungle
    {20, 0, 0, 0},   // 18 rocks
    {15, 0, 0, 0},   // 19 ice field
    {0, 10, 20, 0},  // 20 river
    {15, 0, 0, 0},   // 21 ruins
    {10, 0, 0, 0},   // 22 harbour
    {30, 0, 0, 0},   // 23 cliff
    {20, 0, 0, 0},   // 24 cave
    {10, 0, 0, 0},   // 25 fortress
}};

// The ways a movement type moves.
struct MoveTypeWays {
    bool fly;
    bool walk;
    bool swim;
};

constexpr MoveTypeWays WaysOfMoveType(int32_t type) {
    switch (type) {
        case kMoveTypeFlyOnly: return {true, false, false};
        case kMoveTypeFlySwim: return {true, false, true};
        case kMoveTypeSwimOnly: return {false, false, true};
        case kMoveTypeWalkOnly: return {false, true, false};
        default: break;
    }
    return {type / 27 % 3 != 0, type / 9 % 3 != 0, type / 3 % 3 != 0 || type % 3 != 0};
}

constexpr uint8_t TerrainMoveCost(const TerrainRow& row, const TerrainMoveRow& costs, int32_t type) {
    const MoveTypeWays ways = WaysOfMoveType(type);
    switch (row.terrainClass) {
        case 2: return costs.space;
        case 1: return ways.walk ? costs.walk : ways.fly ? kFlightMoveCost : 0;
        default: return ways.swim ? costs.swim : ways.fly ? kFlightMoveCost : ways.walk ? costs.wade : 0;
    }
}

using TerrainMoveTable = std::array<std::array<uint8_t, kMoveTypeCount>, kTerrainRowCount>;

constexpr TerrainMoveTable BuildTerrainMoveTable() {
    TerrainMoveTable table{};
    for (std::size_t row = 0; row < table.size(); ++row) {
        for (int32_t type = 0; type < kMoveTypeCount; ++type) {
            table[row][static_cast<std::size_t>(type)] = TerrainMoveCost(TerrainRows[row], TerrainMoveRows[row], type);
        }
    }
    return table;
}

inline constexpr TerrainMoveTable TerrainMoveCosts = BuildTerrainMoveTable();

// The movement table entry of a terrain type for a movement type; 0 for a type outside the table.
constexpr int32_t GetTerrainMoveCost(uint8_t terrainType, int32_t moveType) {
    if (moveType < 0 || moveType >= kMoveTypeCount) return 0;
    const std::size_t row = terrainType < kTerrainTypeCount ? TerrainTypeRows[terrainType] : 0;
    return TerrainMoveCosts[row][static_cast<std::size_t>(moveType)];
}
