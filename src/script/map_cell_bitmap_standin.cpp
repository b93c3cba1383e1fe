// Stand-in: a 32 x 32 bitmap that a rebuild clears and fills with the cells the map marks impassable (bit 1 of the
// cell's flags) and the cells of the shown enemy pieces; the free-cell search walks rings of growing distance around
// the cell (row by row) for the first unblocked cell, and the move-target search takes that cell without preferring
// the one nearest the start; moves are noted, a move of speed 0 places the squad.
#include "script/map_cell_bitmap.h"

#include <algorithm>
#include <bitset>
#include <cstdlib>
#include <vector>

#include "data/squads/tag_dun.h"
#include "map/map_grid.h"
#include "script/enemy_pieces.h"
#include "script/map_cell_bitmap_standin.h"

namespace {
constexpr int32_t kSide = 32;
struct State {
    std::bitset<kSide * kSide> blocked;
    int32_t rebuilds = 0;
    std::vector<standin::CellMove> moves;
    std::vector<standin::FreeCellQuery> queries;
    rask::mt::TagDun* current = nullptr;
};
State& S() {
    static State state;
    return state;
}
bool Inside(int32_t x, int32_t y) { return x >= 0 && y >= 0 && x < kSide && y < kSide; }
}  // namespace

void BuildBlockedCellBitmap() {
    S().blocked.reset();
    const MapGrid& grid = GetMapGrid();
    for (int32_t y = 0; y < kSide; ++y) {
        for (int32_t x = 0; x < kSide; ++x) {
            const MapCell* cell = grid.At(x, y);
            if (cell != nullptr && (cell->flags & kCellLowTerrain) != 0) {
                S().blocked.set(static_cast<std::size_t>(x + y * kSide));
            }
        }
    }
    for (const EnemyPiece* piece = GetMapEffectObjectList(); piece != nullptr; piece = piece->next) {
        if (piece->shown != 0 && grid.Contains(piece->x, piece->y)) BlockCell(piece->x, piece->y);
    }
    ++S().rebuilds;
}
void UnblockCell(int32_t x, int32_t y) {
    if (Inside(x, y)) S().blocked.reset(static_cast<std::size_t>(x + y * kSide));
}
void BlockCell(int32_t x, int32_t y) {
    if (Inside(x, y)) S().blocked.set(static_cast<std::size_t>(x + y * kSide));
}
bool FindFreeCellNear(rask::mt::TagDun*, int32_t x, int32_t y, uint32_t flags, int32_t& outX, int32_t& outY) {
    S().queries.push_back({x, y, flags});
    for (int32_t d = 0; d < kSide; ++d) {
        for (int32_t cy = y - d; cy <= y + d; ++cy) {
            for (int32_t cx = x - d; cx <= x + d; ++cx) {
                if (std::abs(cx - x) + std::abs(cy - y) != d || !Inside(cx, cy)) continue;
                if (S().blocked.test(static_cast<std::size_t>(cx + cy * kSide))) continue;
                outX = cx;
                outY = cy;
                return true;
            }
        }
    }
    return false;
}
bool ResolveMoveTarget(int32_t fromX, int32_t fromY, int32_t x, int32_t y, uint32_t flags, int32_t& outX,
                       int32_t& outY) {
    const MapGrid& grid = GetMapGrid();
    x = std::clamp<int32_t>(x, 0, grid.width);
    y = std::clamp<int32_t>(y, 0, grid.height);
    outX = x;
    outY = y;
    if ((flags & 8u) != 0) return true;
    if ((flags & 2u) == 0) BuildBlockedCellBitmap();
    UnblockCell(fromX, fromY);
    const auto notFound = [&] {
        outX = x;
        outY = y;
        return false;
    };
    if ((flags & 1u) == 0 && !FindFreeCellNear(nullptr, x, y, 0, outX, outY)) return notFound();
    if ((flags & 4u) != 0) {
        if (outX == fromX && outY == fromY) {
            BlockCell(fromX, fromY);
            const bool found = FindFreeCellNear(nullptr, x, y, 0, outX, outY);
            UnblockCell(fromX, fromY);
            if (!found) return notFound();
        }
    } else if (std::abs(fromX - x) + std::abs(fromY - y) <= std::abs(outX - x) + std::abs(outY - y)) {
        outX = fromX;
        outY = fromY;
    }
    BlockCell(outX, outY);
    return true;
}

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
bool IsCellBlocked(int32_t x, int32_t y) {
    return Inside(x, y) && S().blocked.test(static_cast<std::size_t>(x + y * kSide));
}
int32_t BitmapRebuilds() { return S().rebuilds; }
std::span<const CellMove> CellMoves() { return S().moves; }
std::span<const FreeCellQuery> FreeCellQueries() { return S().queries; }
void ResetMapCellBitmap() { S() = State{}; }
}  // namespace standin
