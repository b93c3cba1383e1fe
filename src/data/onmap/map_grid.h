// The stage map's cells as the unit rules and the map phase read and mark them: the grid of 20-byte cells (terrain,
// the attack-range and placement marks, the reward value, the occupancy and AI bytes, the height, the results of the
// last movement range), the five area
// highlights that colour cells, the squad standing on a cell and the map cursor's cell.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

namespace rask::mt {
class TagDun;
}

inline constexpr int32_t kMapMaxWidth = 64;
inline constexpr int32_t kMapMaxHeight = 64;
inline constexpr int32_t kMapMaxCells = kMapMaxWidth * kMapMaxHeight;

// Cell flag bits.
inline constexpr uint8_t kCellOccupied = 0x01;     // a squad or an enemy piece stands here
inline constexpr uint8_t kCellLowTerrain = 0x02;   // terrain type 3 or less (the AI's classification reads it)

struct MapCell {
    uint8_t terrainType;    // the first byte of the cell's terrain entry; through the terrain-type table to a row
    uint8_t terrainRow;     // the cell's terrain entry index in the map's terrain entry table
    uint8_t attackMark;     // in the current weapon's reach or area
    uint8_t placementMark;  // a point-area weapon's point may be placed here
    uint16_t reward;
    uint8_t flags;          // kCellOccupied, kCellLowTerrain
    uint8_t aiState;        // written by the AI: 0..4
    uint8_t aiNext;         // the byte the AI's classification reads beside the state
    uint8_t reserved9;
    int16_t height;         // the cell file's signed height; world height = height x 0.25
    // The last movement range (written only by the movement search): 1 where the unit can stop, 1 on the first or
    // last such cell of a row or column, the copy of the first that a route search reads back, the energy spent and
    // the steps taken to get here.
    uint8_t moveReachable;
    uint8_t moveOutline;
    uint8_t moveInRange;
    uint8_t reserved15;
    int16_t moveEnergySpent;
    int16_t moveSteps;
};
static_assert(sizeof(MapCell) == 20);
static_assert(offsetof(MapCell, attackMark) == 2);
static_assert(offsetof(MapCell, placementMark) == 3);
static_assert(offsetof(MapCell, reward) == 4);
static_assert(offsetof(MapCell, flags) == 6);
static_assert(offsetof(MapCell, aiState) == 7);
static_assert(offsetof(MapCell, aiNext) == 8);
static_assert(offsetof(MapCell, height) == 10);
static_assert(offsetof(MapCell, moveReachable) == 12);
static_assert(offsetof(MapCell, moveEnergySpent) == 16);
static_assert(offsetof(MapCell, moveSteps) == 18);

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

class AttackMarks;

// The grid, with the attack-range marks written to its bytes (rules/providers/attack_marks.h).
MapGrid& GetMapGrid();
// The grid as it stands, the latest attack-range marks perhaps not yet in its bytes: for the unit rules' hot paths
// that read or write only other fields (the terrain, the placement marks).
MapGrid& GetMapGridUnsettled();
// The attack-range marks; set and cleared only by the range marking calls (rules/ranges/range_cells.h).
AttackMarks& GetAttackMarks();
// Whether the cell holds the attack-range mark, as GetMapGrid's byte would tell; false off the map.
bool IsCellAttackMarked(int32_t x, int32_t y);
// Every cell zero and the size set (each side at most 64): the grid of a map without a cell file, and the tests'.
void ResetMapCellGrid(uint16_t width, uint16_t height);

// A list of cells that the map view colours with a pulsing colour (ranges, areas, routes, markers).
struct MapHighlightCell {
    uint8_t x;
    uint8_t y;
};
class MapAreaHighlight {
public:
    MapAreaHighlight();
    ~MapAreaHighlight();
    MapAreaHighlight(const MapAreaHighlight&) = delete;
    MapAreaHighlight& operator=(const MapAreaHighlight&) = delete;

    // Frees any list, then room for n cells (length 0).
    void Allocate(uint16_t n);
    void FreeCells();
    // As made: no list, both colours (160, 160, 160, 160), no colour 2, phase 0, then room for n cells.
    void Reset(uint16_t n);
    // Length 0. Returns 0.
    int32_t Clear();
    // -1 when the list is full; else appends the cell and returns 0.
    int32_t AddCell(int32_t x, int32_t y);
    // 0 without change when the cell is listed; -1 when full; else appends and returns 0.
    int32_t AddCellUnique(int32_t x, int32_t y);
    // Cells written in place past the listed ones, so that a writer of many needs no list of its own: there is room
    // there for every cell the list still takes and kWriteSlack more, which may be written but are never listed.
    // ListWritten(n) lists the next n cells written there, as many as it has room for.
    static constexpr size_t kWriteSlack = 128;
    MapHighlightCell* WritePlace() { return cells_ + length_; }
    void ListWritten(size_t n);
    // Colour 1 (and colour 2 when the row has one) from row 0..8 of the colour table; whether colour 2 exists.
    bool SetColour(int32_t row);
    // This call's colour, R, G, B, A in bytes 0..3; with colour 2 the phase steps by 4 degrees a call.
    uint32_t CurrentColour();
    // The same as four bytes R, G, B, A.
    void CurrentColourBytes(uint8_t (&out)[4]);
    // With cells listed and the hide-once flag clear: this frame's colour over every listed cell at its height,
    // through the map view's billboard transform, in the 2D layer's current depth mode. Clears the hide-once flag.
    void Draw();

    std::span<const MapHighlightCell> Cells() const { return {cells_, length_}; }
    uint16_t Capacity() const { return capacity_; }
    const uint8_t* Colour1() const { return colour1_; }
    const uint8_t* Colour2() const { return colour2_; }
    bool HasColour2() const { return hasColour2_ != 0; }
    int16_t Phase() const { return phase_; }
    // Set by a task that wants the highlight hidden for one frame; the draw clears it.
    int32_t hideOnce = 0;

private:
    uint16_t capacity_ = 0;
    uint16_t length_ = 0;
    MapHighlightCell* cells_ = nullptr;
    uint8_t colour1_[4] = {160, 160, 160, 160};
    uint8_t colour2_[4] = {160, 160, 160, 160};
    int16_t hasColour2_ = 0;
    int16_t phase_ = 0;
};

// The map view's five highlights: 0 ranges (1024 cells), 1 event script areas (128), 2 the cursor range shown with
// the map markers (64), 3 the map markers (8), 4 the outline and target cells (128).
inline constexpr int32_t kMapHighlightCount = 5;
inline constexpr int32_t kRangeHighlight = 0;
inline constexpr int32_t kScriptAreaHighlight = 1;
inline constexpr int32_t kCursorRangeHighlight = 2;
inline constexpr int32_t kMarkerHighlight = 3;
inline constexpr int32_t kTargetOutlineHighlight = 4;
MapAreaHighlight& GetMapAreaHighlight(int32_t n);
// The event script areas' highlight emptied, in colour row 6 (a map set-up does this).
void ClearMapOverlay();
// Highlight 0, where the unit rules mark ranges and areas.
inline MapAreaHighlight& RangeHighlight() { return GetMapAreaHighlight(kRangeHighlight); }

// The squad on a cell of the unit-by-cell grid (rebuilt first when the grid is out of date); null when none or off
// the map.
rask::mt::TagDun* GetUnitGridTag(int32_t x, int32_t y);

// Moves the map cursor to a cell: the camera's cursor-cell request (run at once unless requests are pending), or
// the cell kept while the map has no camera. GetMapCursorCell reads the same.
void SetMapCursorCell(int32_t x, int32_t y);
