// The event layer's map services for squads: the blocked-cell bitmap, the free-cell search, the squad move and the
// script layer's current squad.
#pragma once
#include <cstdint>

namespace rask::mt {
class TagDun;
}

// Rebuilds the 1024-cell bitmap of blocked map cells (impassable terrain, occupied and reserved cells, the cells of
// the shown enemy pieces).
void BuildBlockedCellBitmap();
// Clear or set the bit of cell (x, y); cells outside the map or past 1024 are ignored.
void UnblockCell(int32_t x, int32_t y);
void BlockCell(int32_t x, int32_t y);
// A free cell for the squad near (x, y) (flag 4 is added for a squad aboard a carrier); false when none.
bool FindFreeCellNear(rask::mt::TagDun* tag, int32_t x, int32_t y, uint32_t flags, int32_t& outX, int32_t& outY);
// The destination of something standing on (fromX, fromY) that is sent toward (x, y): the target clamped to the map
// (a negative coordinate to 0, one past the size to the size), then the nearest free cell around it, or the start
// cell when that is at least as near. Flag bits: 0 go exactly to the target, 1 keep the bitmap of earlier searches,
// 2 the start cell must be left, 3 only clamp. The destination found is blocked for later searches; false, with the
// clamped target, when no free cell is found.
bool ResolveMoveTarget(int32_t fromX, int32_t fromY, int32_t x, int32_t y, uint32_t flags, int32_t& outX,
                       int32_t& outY);
// Disembarks an aboard squad; a non-zero speed starts the map's move animation to (x, y), 0 places it there at
// once, re-derives its layer and marks the unit lists dirty.
void StartTagMove(rask::mt::TagDun* tag, int32_t x, int32_t y, int32_t speed, uint32_t flags);
// The script layer's current squad (null for none).
void SetCurrentScriptTag(rask::mt::TagDun* tag);
rask::mt::TagDun* GetCurrentScriptTag();
