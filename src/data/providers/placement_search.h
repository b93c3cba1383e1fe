// The event layer's placement search: where a squad that an event puts on the map may stand. A bitmap of blocked
// cells built from the map, the unit grid, the enemy pieces and the script's forbidden cells; a ring search for the
// nearest free cell; the rule that turns a requested target cell into a squad's move destination; and the cells
// that position references name. Cells are numbered x + width x y; only numbers below 1024 have a bit, every other
// cell (and every cell off the map) counts as blocked. Main thread only.
#pragma once
#include <array>
#include <cstdint>
#include <optional>

class TagListMng;
namespace rask::mt {
class TagDun;
}

inline constexpr int32_t kPlacementCellLimit = 1024;

// 1024 bits, bit n for cell number n (byte n / 8, bit n mod 8): small enough to save and restore whole.
struct CellBitmap {
    std::array<uint8_t, kPlacementCellLimit / 8> bytes{};

    bool Test(int32_t number) const;
    void Set(int32_t number);
    void Clear(int32_t number);
    void ClearAll() { bytes.fill(0); }
};

// The cells scripts keep clear of placements; they count only while `enabled` is 1.
struct ForbiddenCellSet {
    CellBitmap cells;
    uint8_t enabled = 0;
};

// The cell's number on the current map; -1 off the map or at 1024 and beyond.
int32_t PlacementCellNumber(int32_t x, int32_t y);

const CellBitmap& BlockedCells();
const ForbiddenCellSet& ForbiddenCells();

// Clears the bitmap, rebuilds the unit grid, then blocks every impassable cell, every cell a squad stands on, every
// forbidden cell (while the set is enabled), the cells of the shown enemy pieces and, when the map's model is
// smaller than the cell grid, the columns and rows past the model's size.
void BuildBlockedCellBitmap();
// True off the map, from number 1024 on and for a set bit.
bool IsCellBlocked(int32_t x, int32_t y);
// Set or clear one cell's bit; cells off the map or past number 1023 are ignored (as in every setter here).
void AddEmptySearchCell(int32_t x, int32_t y);
void UnblockCell(int32_t x, int32_t y);
// Every cell of the rectangle; the corners may come in any order.
void BlockCellRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// The cell of every squad of the list that stands on the map.
void BlockTagCells(const TagListMng& list);

void AddForbiddenCell(int32_t x, int32_t y);
void AddForbiddenRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Empties the forbidden set and sets its enable byte.
void ClearForbiddenCells(uint8_t enable);
// 1 for a forbidden cell while the set is enabled, else 0: the cells where the movement search lets no unit stop.
int32_t IsScriptReservedCell(int32_t x, int32_t y);

struct FreeCell {
    int32_t distance = 0;
    int32_t x = 0;
    int32_t y = 0;
};
// The start cell when it is not blocked (distance 0); else the first free cell on the diamonds of growing distance
// d < 2 x max(width, height) around it. Each diamond is walked from (x + d, y) by d steps of (-1, +1), (-1, -1),
// (+1, -1) and (+1, +1), each cell tested after its step. With a squad, a ring cell must also offer the squad's
// current layer (its two move-flag bits equal to 2). None when no ring yields a cell.
std::optional<FreeCell> SearchFreeCell(const rask::mt::TagDun* tag, int32_t x, int32_t y);

// The nearest free cell moves (x, y) there (unchanged when none is found); `changed` reports a different cell.
bool FindNearestFreeCell(int32_t& x, int32_t& y, bool* changed = nullptr);
// The same with the squad's layer test.
bool FindNearestFreeCellForTag(const rask::mt::TagDun* tag, int32_t& x, int32_t& y, bool* changed = nullptr);
// Of the free cells nearest (x, y) (at most 32 of them), the one nearest the reference cell (the earlier one on a
// tie; the first one for a negative refX). The blocked bitmap is the same afterwards.
bool FindFreeCellTowards(int32_t refX, int32_t refY, int32_t& x, int32_t& y, const rask::mt::TagDun* tag,
                         bool* changed = nullptr);

// The move flags scripts pass.
inline constexpr uint32_t kMoveTargetExact = 0x01;        // go exactly to the target
inline constexpr uint32_t kMoveTargetKeepBitmap = 0x02;   // keep the bitmap of earlier searches
inline constexpr uint32_t kMoveTargetLeaveCell = 0x04;    // the squad must leave its cell
inline constexpr uint32_t kMoveTargetClampOnly = 0x08;    // only clamp the target to the map
inline constexpr uint32_t kMoveTargetLayerTest = 0x10;    // respect the squad's layer

struct MoveTarget {
    bool found = false;
    int32_t x = 0;
    int32_t y = 0;
};
// The destination of a squad sent toward (x, y): the target clamped to the map (a negative coordinate to 0, one past
// the size to the size), then the free cell nearest it (and nearest the squad), or the squad's own cell when that is
// at least as near, unless the squad must leave it. A squad aboard a carrier starts from the carrier's cell and must
// leave it. A found destination is blocked for later searches that keep the bitmap. Not found, with the target,
// without a squad, for a squad out of play or when no cell is free.
MoveTarget ResolveMoveTarget(rask::mt::TagDun* tag, int32_t x, int32_t y, uint32_t flags);
// The same for something standing on (fromX, fromY) that is not a squad (no layer test).
MoveTarget ResolveMoveTargetFrom(int32_t fromX, int32_t fromY, int32_t x, int32_t y, uint32_t flags);

// A position handed over by kind and value; kind 142 is none.
inline constexpr int32_t kPositionRefNone = 142;
struct PositionRef {
    int32_t kind = kPositionRefNone;
    int32_t number = 0;
    const char* text = nullptr;
    int32_t index = -1;
    int32_t secondNumber = -1;
};
struct MapCellRef {
    int32_t x = 0;
    int32_t y = 0;
};
// The cell the reference names: the first squad in play of a selector, an enemy piece, a pilot's cursor cell, a
// work value, the cursor cell; none when it names nothing. Kind 133 with a pilot id in the second number (and no
// index) picks the squad by the pilot's group; kind 137 names the pilot by its text, or by its number without one.
std::optional<MapCellRef> ResolvePositionRef(const PositionRef& ref);
// Local work value n (0..63) as a packed cell (x in the high 16 bits, signed; y in the low 16 bits); none for
// another n.
std::optional<MapCellRef> GetLocalWorkCell(int32_t n);
