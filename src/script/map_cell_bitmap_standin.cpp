// Stand-in: moves are noted, a move of speed 0 places the squad; the current squad is kept.
#include "script/map_cell_bitmap.h"

#include <vector>

#include "data/squads/tag_dun.h"
#include "script/map_cell_bitmap_standin.h"

namespace {
struct State {
    std::vector<standin::CellMove> moves;
    rask::mt::TagDun* current = nullptr;
};
State& S() {
    static State state;
    return state;
}
}  // namespace

void StartTagMove(rask::mt::TagDun* tag, int32_t x, int32_t y, int32_t speed, uint32_t flags) {
    S().moves.push_back({tag, x, y, speed, flags});
    if (tag != nullptr && speed == 0) {
        tag->State().x = static_cast<int16_t>(x);
        tag->State().y = static_cast<int16_t>(y);
    }
}
void SetCurrentScriptTag(rask::mt::TagDun* tag) { S().current = tag; }
rask::mt::TagDun* GetCurrentScriptTag() { return S().current; }

namespace standin {
std::span<const CellMove> CellMoves() { return S().moves; }
void ResetMapCellBitmap() { S() = State{}; }
}  // namespace standin
