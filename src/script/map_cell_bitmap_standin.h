// Test controls of the event layer's squad-move stand-in.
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
std::span<const CellMove> CellMoves();
void ResetMapCellBitmap();
}  // namespace standin
