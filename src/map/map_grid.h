// The stage map as the unit rules read and mark it: the grid of 20-byte cells (terrain type and row, the attack-range
// and placement marks, the reward value), the highlight list that shows marked cells, the squad standing on a cell,
// and the stage rules that the scripts switch.
#pragma once
#include <cstddef>
#include <cstdint>

namespace rask::mt {
class TagDun;
}

inline constexpr int32_t kMapMaxWidth = 64;
inline constexpr int32_t kMapMaxHeight = 64;
inline constexpr int32_t kMapMaxCells = kMapMaxWidth * kMapMaxHeight;

struct MapCell {
    uint8_t terrainType;    // through the terrain-type table to a terrain row
    uint8_t terrainRow;
    uint8_t attackMark;     // in the current weapon's reach or area
    uint8_t placementMark;  // a point-area weapon's point may be placed here
    uint16_t reward;
    uint8_t reserved6[14];
};
static_assert(sizeof(MapCell) == 20);
static_assert(offsetof(MapCell, attackMark) == 2);
static_assert(offsetof(MapCell, placementMark) == 3);
static_assert(offsetof(MapCell, reward) == 4);

// Cells in row order: cell (x, y) at index x + y x width.
struct MapGrid {
    uint16_t width;
    uint16_t height;
    MapCell cells[kMapMaxCells];

    bool Contains(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // Null off the map.
    MapCell* At(int32_t x, int32_t y) { return Contains(x, y) ? &cells[x + y * width] : nullptr; }
    const MapCell* At(int32_t x, int32_t y) const { return Contains(x, y) ? &cells[x + y * width] : nullptr; }
};

MapGrid& GetMapGrid();

// Stage rule 0 forbids flying.
bool IsStageRuleOn(int32_t rule);

// The cells the map view highlights, in the colour set of the last SetColour.
class MapAreaHighlight {
public:
    static void Clear();
    static void AddCell(int32_t x, int32_t y);
    static void SetColour(int32_t colour);
};

// The squad on a cell of the unit-by-cell grid (RebuildUnitGrid); null when none or off the map.
rask::mt::TagDun* GetUnitGridTag(int32_t x, int32_t y);

// Moves the map cursor to a cell.
void SetMapCursorCell(int32_t x, int32_t y);
