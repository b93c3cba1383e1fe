// The event layer's map services for squads: the blocked-cell bitmap, the free-cell search, the squad move and the
// script layer's current squad.
#pragma once
#include <cstdint>

namespace rask::mt {
class TagDun;
}

// Rebuilds the 1024-cell bitmap of blocked map cells (impassable terrain, occupied and reserved cells).
void BuildBlockedCellBitmap();
// Clear or set the bit of cell (x, y); cells outside the map or past 1024 are ignored.
void UnblockCell(int32_t x, int32_t y);
void BlockCell(int32_t x, int32_t y);
// A free cell for the squad near (x, y) (flag 4 is added for a squad aboard a carrier); false when none.
bool FindFreeCellNear(rask::mt::TagDun* tag, int32_t x, int32_t y, uint32_t flags, int32_t& outX, int32_t& outY);
// Disembarks an aboard squad; a non-zero speed starts the map's move animation to (x, y), 0 places it there at
// once, re-derives its layer and marks the unit lists dirty.
void StartTagMove(rask::mt::TagDun* tag, int32_t x, int32_t y, int32_t speed, uint32_t flags);
// The script layer's current squad (null for none).
void SetCurrentScriptTag(rask::mt::TagDun* tag);
rask::mt::TagDun* GetCurrentScriptTag();
