// Movement ranges of squads: the movement search set up for a squad (its costs, passability and energy by layer and
// speed mode, its budgets), the results kept in the map's cells, the highlights and the bounds tables, and the list
// of cells the computer's thinking reads. The unit rules' forwarders (map/movement_layer.h) are built here.
#pragma once
#include <cstdint>
#include <span>

#include "map/movement/move_range_search.h"

struct TagMapState;
struct TerrainRow;
namespace rask::mt {
class TagDun;
}
namespace vela::mt {
class Coordinator;
}

// Request bits of a search: cross no-entry cells, cross squads of other side groups, keep off water (class 0), keep
// on water, keep to cells whose movement table entry is not 0, keep to cells that allow the under layer, stay within
// the last range.
inline constexpr uint32_t kMoveRequestCrossNoEntry = 0x1;
inline constexpr uint32_t kMoveRequestCrossOthers = 0x2;
inline constexpr uint32_t kMoveRequestOffWater = 0x20;
inline constexpr uint32_t kMoveRequestOnWater = 0x40;
inline constexpr uint32_t kMoveRequestTableEntry = 0x80;
inline constexpr uint32_t kMoveRequestUnderLayer = 0x100;
inline constexpr uint32_t kMoveRequestInLastRange = 0x200;

// A range mode search spends the squad's movement and energy; a route mode search has budgets no map exhausts and
// prices cells so that routes keep to cheap terrain and away from other squads.
enum class MoveSearchMode { Range, Route };

// Sets up the search for the squad and its unit (its slot-0 unit when null) and runs it; the grid's cells hold the
// results. `noBounds` 1 leaves the bounds tables as they are. False when the squad is null or stands off the map.
bool RunSquadMoveSearch(rask::mt::TagDun* tag, vela::mt::Coordinator* unit, MoveSearchMode mode, int32_t noBounds,
                        uint32_t request, MoveRangeGrid& grid);

// A cell of a range list: the cell and the direction of the last step into it.
struct MoveRangeListCell {
    int16_t x;
    int16_t y;
    int16_t arrivedBy;
};

// Runs the range search from the squad's cell and writes the movement fields of every cell; unless noHighlight, the
// stop cells into the range highlight and the outline cells into the outline highlight (colour row 0). With a list,
// the stop cells row by row, at most list.size(), and their number into *outCount. noBounds 1 leaves the bounds
// tables alone (the free cursor); 0 fills them for a player squad with actions left (the move window).
void ComputeMoveRange(rask::mt::TagDun* tag, vela::mt::Coordinator* unit, int32_t noHighlight, int32_t noBounds,
                      std::span<MoveRangeListCell> list = {}, int32_t* outCount = nullptr);

// The stop cells of each of 64 columns (min y, max y) and rows (min x, max x) of the last range of a player squad;
// (127, -1) for a column or row without one. The overall extent and the squad.
inline constexpr int32_t kMoveBoundsSide = 64;
struct MoveRangeBounds {
    int8_t columns[kMoveBoundsSide][2];
    int8_t rows[kMoveBoundsSide][2];
    int32_t minX;
    int32_t maxX;
    int32_t minY;
    int32_t maxY;
    rask::mt::TagDun* tag;
};
const MoveRangeBounds& GetMoveRangeBounds();

// The cells ComputeSquadMoveRange kept.
std::span<const MoveRangeListCell> GetStoredMoveCells();

// The terrain row of a cell's terrain type; null off the map.
const TerrainRow* GetCellTerrainRecord(int32_t x, int32_t y);
// Whether an object at a map pixel position stands on terrain of class 2.
bool IsObjectOnClass2Terrain(float pixelX, float pixelY);
// Whether the squad's unit carries the speed-up part (a part whose byte 114 is 2): it moves 10 a cell over any
// terrain, spends no energy and walks its routes three times as fast.
bool UnitHasSpeedUpPart(const vela::mt::Coordinator* unit);
// Everything back to the start: no bounds, no stored cells.
void ResetMoveRanges();
