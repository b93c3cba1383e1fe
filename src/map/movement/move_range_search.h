// The movement search: a flood fill over the map's cells from a start cell that spends a movement budget and an
// energy budget. Each cell's entry cost, passability bits and energy cost come from three functions; the fill keeps,
// per cell, the best path found (most movement left, then most energy left, fewest steps, fewest zone cells, fewest
// turns, and on a full tie the path found later), then marks the first and last stop cell of every row and column.
//
// The fill works on one flat array of cells and a frontier of two halves that take turns: one is read while the
// other is written, and each written half ends with an entry whose x is -1. Every entry of a half lies at the same
// number of steps from the start, so a half holds cells of one colour of the map's checkerboard: at most
// ceil(cells / 2), plus the end entry. The storage is sized once for the largest map; a search allocates nothing.
// A search reads a cell's three functions when it first looks at the cell, and a cell it never looked at reads as
// unreached through At without being set back, so its cost follows its reach, not the map's size.
#pragma once
#include <cstdint>

#include "map/geometry/map_cell_file.h"

// Direction codes of a step (and of a facing): the cell it leads to is up (y - 1), left (x - 1), down (y + 1) or
// right (x + 1). None for the start cell and unreached cells; a route point with keep-facing leaves the facing as it
// is.
inline constexpr int32_t kMoveUp = 0;
inline constexpr int32_t kMoveLeft = 1;
inline constexpr int32_t kMoveDown = 2;
inline constexpr int32_t kMoveRight = 3;
inline constexpr int32_t kMoveNone = 4;
inline constexpr int32_t kMoveKeepFacing = 5;

// The cell offset of a step direction 0..3.
inline constexpr int32_t kMoveStepX[4] = {0, -1, 0, 1};
inline constexpr int32_t kMoveStepY[4] = {-1, 0, 1, 0};

// Passability bits of a cell: it cannot be entered (unless the grid's pass mask lets it), a unit cannot end its move
// there, it counts as a zone cell of the paths through it.
inline constexpr int32_t kPassBlocked = 0x1;
inline constexpr int32_t kPassNoStop = 0x2;
inline constexpr int32_t kPassZone = 0x4;

struct MoveRangeCell {
    int32_t remaining;    // movement left on arriving by the best path; -1 unreached
    int32_t arrivedBy;    // direction of the last step into the cell; kMoveNone for the start and unreached cells
    int32_t energyLeft;
    int32_t steps;
    int32_t zoneCells;    // cells with kPassZone on the path
    int32_t turns;        // changes of direction on the path
    int32_t canStop;      // 1 when reached and kPassNoStop is clear
    int32_t outline;      // 1 on the first or last stop cell of its row or column
    // The three functions' answers; 0 on cells the fill did not look at.
    int32_t enterCost;
    int32_t passBits;
    int32_t enterEnergy;
};

struct MoveRangeCellPos {
    int16_t x;
    int16_t y;
};

// A cell's entry cost, passability bits or energy cost.
using MoveCellFunction = int32_t (*)(int32_t x, int32_t y, const void* context);

struct MoveRangeGrid {
    MoveCellFunction cost = nullptr;
    MoveCellFunction pass = nullptr;
    MoveCellFunction energy = nullptr;
    const void* context = nullptr;
    uint16_t width = 0;
    uint16_t height = 0;
    uint32_t passMask = 0;  // bit 0: blocked cells may still be entered
    int32_t budget = 0;
    int16_t energyBudget = 0;
    int16_t startX = 0;
    int16_t startY = 0;

    // Runs the fill from the start cell, reading the three functions of each cell it looks at, and marks the outline.
    // False, with every cell unreached, when the map has no cell, more cells than the storage holds, or the start lies
    // off it.
    bool Run();
    // The cell's result of the last Run; null off the map.
    const MoveRangeCell* At(int32_t x, int32_t y) const;
};

// The halves' room for a map of `cells` cells: ceil(cells / 2) + 1 (the end entry).
constexpr int32_t MoveFrontierHalfCapacity(int32_t cells) { return (cells + 1) / 2 + 1; }
// The most entries one half ever held in the last Run (end entry included).
int32_t MoveFrontierPeakEntries();
