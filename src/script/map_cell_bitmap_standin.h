// Test controls of the event layer's map-cell stand-in.
#pragma once
#include <cstdint>
#include <span>

namespace rask::mt {
class TagDun;
}

namespace standin {
struct CellMove {
    rask::mt::TagDun* tag;
    int32_t x, y, speed;
    uint32_t flags;
};
struct FreeCellQuery {
    int32_t x, y;
    uint32_t flags;
};
// The bitmap is 32 x 32 cells; a rebuild clears it.
bool IsCellBlocked(int32_t x, int32_t y);
int32_t BitmapRebuilds();
std::span<const CellMove> CellMoves();
std::span<const FreeCellQuery> FreeCellQueries();
void ResetMapCellBitmap();
}  // namespace standin
