// The terrain rows and terrain-effect entries of the stage maps, and the terrain adaptation tables. The rows and
// entries are data of our own; the adaptation tables are the rules'.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

struct TerrainRow {
    int32_t terrainClass;  // 0 water, 1 land, 2 space
    int32_t underLayer;    // 1 when the under layer is possible
    uint8_t effectEntry;
};

// Four signed bytes: HP and EN recovery percent per phase (negative drains), and two values the battle reads.
struct TerrainEffect {
    int8_t hpPercent;
    int8_t enPercent;
    int8_t battleA;
    int8_t battleB;
};
static_assert(sizeof(TerrainEffect) == 4);

inline constexpr int32_t kTerrainRowCount = 26;
// Rows 23..25 are special land rows: no layer change from the air is offered on them.
inline constexpr std::array<TerrainRow, kTerrainRowCount> TerrainRows = {{
    {1, 0, 0},  // 0 plain
    {1, 0, 1},  // 1 forest
    {1, 0, 2},  // 2 city
    {1, 0, 3},  // 3 base
    {1, 0, 4},  // 4 mountain
    {0, 1, 0},  // 5 sea
    {0, 0, 0},  // 6 shallows
    {0, 1, 5},  // 7 reef
    {2, 0, 0},  // 8 space
    {2, 0, 6},  // 9 asteroids
    {2, 0, 3},  // 10 space base
    {1, 0, 0},  // 11 desert
    {1, 0, 7},  // 12 magnetic storm
    {0, 1, 7},  // 13 polluted sea
    {2, 0, 7},  // 14 ion cloud
    {1, 0, 8},  // 15 repair yard
    {1, 0, 0},  // 16 road
    {1, 0, 1},  // 17 jungle
    {1, 0, 4},  // 18 rocks
    {1, 0, 0},  // 19 ice field
    {0, 0, 5},  // 20 river
    {1, 0, 2},  // 21 ruins
    {1, 0, 3},  // 22 harbour
    {1, 0, 0},  // 23 cliff
    {1, 0, 4},  // 24 cave
    {1, 0, 2},  // 25 fortress
}};

inline constexpr std::array<TerrainEffect, 9> TerrainEffects = {{
    {0, 0, 0, 0},
    {0, 0, 10, 10},
    {0, 0, 5, 5},
    {10, 10, 10, 10},
    {0, 0, 15, 15},
    {0, 0, 5, 0},
    {0, 0, 10, 10},
    {0, -10, 0, 0},
    {20, 0, 0, 0},
}};

// Terrain type (cell byte 0) -> terrain row. Types 0..kLowTerrainTypeMax are the no-entry kinds: the cell grid marks
// their cells low terrain, which the movement search refuses to stop on or (unless asked) to cross; their row is the
// plain one, read only by what looks at such a cell anyway. Types 4..29 are the rows 0..25 in order.
inline constexpr uint8_t kLowTerrainTypeMax = 3;
inline constexpr int32_t kTerrainTypeCount = 32;
inline constexpr std::array<uint8_t, kTerrainTypeCount> TerrainTypeRows = {
    0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 0, 0,
};

// Score by terrain rank 0..7, grade by the sum of two scores (0..8), factor in percent by grade 0..4.
inline constexpr std::array<int32_t, 8> TerrainRankScore = {4, 3, 2, 1, 0, 0, 0, 0};
inline constexpr std::array<int32_t, 9> TerrainGrade = {4, 4, 3, 3, 2, 2, 1, 1, 0};
inline constexpr std::array<int32_t, 5> TerrainFactor = {110, 100, 90, 80, 40};

// The row of a terrain type (row 0 outside the table).
constexpr const TerrainRow& TerrainRowOfType(uint8_t type) {
    return TerrainRows[type < kTerrainTypeCount ? TerrainTypeRows[type] : 0];
}
// The terrain class of every byte a cell's terrain type can hold (TerrainRowOfType's class), in one lookup: the
// reach tests ask it of each squad they test.
inline constexpr auto TerrainClassOfTypes = [] {
    std::array<uint8_t, 256> classes{};
    for (std::size_t type = 0; type < classes.size(); ++type) {
        classes[type] = static_cast<uint8_t>(TerrainRowOfType(static_cast<uint8_t>(type)).terrainClass);
    }
    return classes;
}();
inline const TerrainEffect& TerrainEffectOfRow(const TerrainRow& row) {
    return TerrainEffects[row.effectEntry < TerrainEffects.size() ? row.effectEntry : 0];
}
