/*
 * Finds the rectangle a path search may be confined to by scanning outward from a box for rows and
 * columns that are passable from end to end. Prepare takes the box that spans a unit and its goal,
 * while ComputeAreaAroundCell takes a single cell; both then scan the whole map and tighten the
 * result with two Refine passes, and GetArea hands it out. IsEnclosed uses the one-cell form,
 * picks a probe on the nearest side and asks whether probe and cell connect. Both forms write the
 * same box and sides of one shared object, so a result must be read before the next computation.
 */
#include "ai/paths/search_area.h"

#include "data/ai/ai_services.h"
#include "ai/cells/move_map.h"
#include "data/heap_singleton.h"
#include "data/roster/unit_servicer.h"

#include <algorithm>
#include <cstdlib>

namespace {

using vela::mt::Coordinator;

// An area whose half perimeter exceeds this counts as enclosing its cell.
constexpr int32_t kEnclosureHalfPerimeter = 60;

// The map test comes first, so the passability lookup sees only cells on the map.
bool IsOpen(int32_t x, int32_t y) { return IsOnMap(x, y) && IsAiCellPassable(x, y); }

// c1 is exclusive, and an empty span counts as open.
bool RowOpen(int32_t row, int32_t c0, int32_t c1) {
    for (int32_t c = c0; c < c1; ++c) {
        if (!IsOpen(c, row)) return false;
    }
    return true;
}
bool ColumnOpen(int32_t column, int32_t r0, int32_t r1) {
    for (int32_t r = r0; r < r1; ++r) {
        if (!IsOpen(column, r)) return false;
    }
    return true;
}

// The four scans: from a line away from the box toward the limit (exclusive); the line beyond the first fully open
// one, or -1.
int32_t ScanUp(int32_t from, int32_t limit, int32_t c0, int32_t c1) {
    // Row 9 with limit -1, where rows 9 and 8 are blocked and 7 is open, gives 6. An open row 0
    // gives -1, the same as no open row; callers then use row 0 as the bound, so both read alike.
    if (from < 0 || from <= limit || c0 > c1 || c1 > GetMapWidth()) return -1;
    for (int32_t row = from; row > limit; --row) {
        if (RowOpen(row, c0, c1)) return row - 1;
    }
    return -1;
}
int32_t ScanDown(int32_t from, int32_t limit, int32_t c0, int32_t c1) {
    // The limit is the map height on the first scan, so an open last row gives the height itself,
    // one past the map. That fits the exclusive lower bound used in Refine.
    if (from < 0 || from >= limit || c0 > c1 || c1 > GetMapWidth()) return -1;
    for (int32_t row = from; row < limit; ++row) {
        if (RowOpen(row, c0, c1)) return row + 1;
    }
    return -1;
}
int32_t ScanLeft(int32_t r0, int32_t r1, int32_t from, int32_t limit) {
    if (from < 0 || from <= limit || r0 > r1 || r1 > GetMapHeight()) return -1;
    for (int32_t column = from; column > limit; --column) {
        if (ColumnOpen(column, r0, r1)) return column - 1;
    }
    return -1;
}
int32_t ScanRight(int32_t r0, int32_t r1, int32_t from, int32_t limit) {
    if (from < 0 || from >= limit || r0 > r1 || r1 > GetMapHeight()) return -1;
    for (int32_t column = from; column < limit; ++column) {
        if (ColumnOpen(column, r0, r1)) return column + 1;
    }
    return -1;
}

}  // namespace

CMtAi_ReadyToPathFinding::CMtAi_ReadyToPathFinding() { cells_.reserve(256); }

CMtAi_ReadyToPathFinding* GetCMtAi_ReadyToPathFinding() { return HeapSingleton<CMtAi_ReadyToPathFinding>::Get(); }
void ReleaseCMtAi_ReadyToPathFinding() { HeapSingleton<CMtAi_ReadyToPathFinding>::Destroy(); }

// Counts the four direct neighbours only; the cell itself is not tested.
bool HasOpenSides(int32_t x, int32_t y, int32_t n) {
    const int32_t open = (IsOpen(x, y - 1) ? 1 : 0) + (IsOpen(x, y + 1) ? 1 : 0) + (IsOpen(x - 1, y) ? 1 : 0) +
                         (IsOpen(x + 1, y) ? 1 : 0);
    return open >= n;
}

// Walks diamond-shaped rings of growing step distance and stops after the first ring that adds a
// cell. Entries already in the list stay and do not count as finds. When nothing is found, reached
// holds the distance at which the walk stopped; with first below 1 it is left untouched.
bool CellsAtDistance(int32_t x, int32_t y, std::vector<AiCellDistance>& list, int32_t first, int32_t& reached,
                     bool needOpenSide) {
    if (first < 1) return false;
    const std::size_t before = list.size();
    const int32_t largest = std::max(GetMapWidth(), GetMapHeight());
    int32_t d = first;
    auto consider = [&](int32_t cx, int32_t cy) {
        if (!IsOnMap(cx, cy) || !IsAiCellFree(cx, cy)) return;
        if (needOpenSide && !HasOpenSides(cx, cy, 1)) return;
        list.push_back(AiCellDistance{d, static_cast<int16_t>(cx), static_cast<int16_t>(cy)});
    };
    for (; d < largest; ++d) {
        for (int32_t i = x - d; i <= x + d; ++i) {
            if (i < 0 || i >= GetMapWidth()) continue;
            // The steps left for the vertical part: at d = 2, column x - 1 has h = 1 and gives y +
            // 1 and y - 1. At the ring's tips h is 0 and both would be the same cell, hence the
            // check below.
            const int32_t h = d - std::abs(i - x);
            consider(i, y + h);
            if (h != 0) consider(i, y - h);
        }
        if (list.size() > before) break;
    }
    reached = d;
    return list.size() > before;
}

// The goal comes in as y, then x. A result of 1 means only that the box was set; the sides may
// still all be -1.
int32_t CMtAi_ReadyToPathFinding::Prepare(Coordinator* unit, int32_t goalY, int32_t goalX, const SearchArea* given) {
    unit_ = unit;
    unitX_ = vela::mt::GetMapCellX(unit);
    unitY_ = vela::mt::GetMapCellY(unit);
    goalX_ = goalX;
    goalY_ = goalY;
    // An area with -1 for left or right counts as not given; top and bottom are not consulted.
    areaGiven_ = given != nullptr && given->left != -1 && given->right != -1;
    given_ = areaGiven_ ? *given : SearchArea{};
    failureReason_ = 0;
    top_ = bottom_ = left_ = right_ = -1;
    if (!SetInnerBox()) return -1;
    ComputeSides();
    return 1;
}

bool CMtAi_ReadyToPathFinding::SetInnerBox() {
    const bool hasCell = unit_ != nullptr && IsOnMap(unitX_, unitY_);
    if (!hasCell || !HasOpenSides(unitX_, unitY_, 1)) {
        failureReason_ = kUnitStuck;
        return false;
    }
    // Local copies, so a substitute goal shapes the box while goalX_ and goalY_ keep the requested
    // cell.
    int32_t goalX = goalX_;
    int32_t goalY = goalY_;
    if (!IsAiCellFree(goalX, goalY) && !NearestFreeCellInArea(goalX, goalY)) {
        failureReason_ = kNoFreeGoal;
        return false;
    }
    x0_ = static_cast<int16_t>(std::min(unitX_, goalX));
    x1_ = static_cast<int16_t>(std::max(unitX_, goalX));
    y0_ = static_cast<int16_t>(std::min(unitY_, goalY));
    y1_ = static_cast<int16_t>(std::max(unitY_, goalY));
    return true;
}

// Picks the candidate closest to the unit, not to the goal; on a tie the earlier one stays. x and
// y change only when a cell is found.
bool CMtAi_ReadyToPathFinding::NearestFreeCellInArea(int32_t& x, int32_t& y) {
    cells_.clear();
    if (areaGiven_) {
        // Only the part of the area that lies on the map can hold a free cell.
        const int32_t left = std::max<int32_t>(given_.left, 0);
        const int32_t right = std::min<int32_t>(given_.right, GetMapWidth() - 1);
        const int32_t top = std::max<int32_t>(given_.top, 0);
        const int32_t bottom = std::min<int32_t>(given_.bottom, GetMapHeight() - 1);
        for (int32_t cx = left; cx <= right; ++cx) {
            for (int32_t cy = top; cy <= bottom; ++cy) {
                if (IsAiCellFree(cx, cy)) cells_.push_back(AiCellDistance{0, static_cast<int16_t>(cx), static_cast<int16_t>(cy)});
            }
        }
    }
    int32_t reached = 0;
    // Without a free cell in the area, the ring around the goal supplies candidates, but only if
    // the unit has move cells.
    if (cells_.empty() && !AiMoveCells(unit_).empty()) CellsAtDistance(goalX_, goalY_, cells_, 1, reached, true);
    int32_t best = -1;
    for (const AiCellDistance& cell : cells_) {
        const int32_t distance = CellDistance(cell.x, cell.y, unitX_, unitY_);
        if (best < 0 || distance < best) {
            best = distance;
            x = cell.x;
            y = cell.y;
        }
    }
    return best >= 0;
}

void CMtAi_ReadyToPathFinding::ComputeSides() {
    top_ = ScanUp(y0_ - 1, -1, 0, GetMapWidth());
    bottom_ = ScanDown(y1_ + 1, GetMapHeight(), 0, GetMapWidth());
    left_ = ScanLeft(0, GetMapHeight(), x0_ - 1, -1);
    right_ = ScanRight(0, GetMapHeight(), x1_ + 1, GetMapWidth());
    // With no side set, Refine would have nothing to tighten.
    if (top_ == -1 && bottom_ == -1 && left_ == -1 && right_ == -1) return;
    // The first pass narrows the rows before the columns, so the second lets the rows profit from
    // the narrower columns.
    Refine();
    Refine();
}

// Rescans each set side over the span between the opposite pair instead of the whole map. A
// shorter span is easier to find open, so a side can only stay or move inward. With left 4 and
// right 20, rows are tested over columns 5 to 19.
void CMtAi_ReadyToPathFinding::Refine() {
    const int32_t c0 = left_ == -1 ? 0 : left_ + 1;
    const int32_t c1 = right_ == -1 ? GetMapWidth() : right_;
    if (top_ != -1) {
        const int32_t side = ScanUp(y0_ - 1, top_, c0, c1);
        if (side != -1) top_ = side;
    }
    if (bottom_ != -1) {
        const int32_t side = ScanDown(y1_ + 1, bottom_, c0, c1);
        if (side != -1) bottom_ = side;
    }
    const int32_t r0 = top_ == -1 ? 0 : top_ + 1;
    const int32_t r1 = bottom_ == -1 ? GetMapHeight() : bottom_;
    if (left_ != -1) {
        const int32_t side = ScanLeft(r0, r1, x0_ - 1, left_);
        if (side != -1) left_ = side;
    }
    if (right_ != -1) {
        const int32_t side = ScanRight(r0, r1, x1_ + 1, right_);
        if (side != -1) right_ = side;
    }
}

void CMtAi_ReadyToPathFinding::GetArea(SearchArea& area) const {
    area.left = static_cast<int16_t>(left_);
    area.top = static_cast<int16_t>(top_);
    area.right = static_cast<int16_t>(right_);
    area.bottom = static_cast<int16_t>(bottom_);
}

// Takes y before x and replaces the box and sides left by Prepare. On false, area is not written.
bool CMtAi_ReadyToPathFinding::ComputeAreaAroundCell(int32_t y, int32_t x, SearchArea& area) {
    if (!IsOnMap(x, y)) return false;
    x0_ = x1_ = static_cast<int16_t>(x);
    y0_ = y1_ = static_cast<int16_t>(y);
    top_ = ScanUp(y0_ - 1, -1, 0, GetMapWidth());
    bottom_ = ScanDown(y1_ + 1, GetMapHeight(), 0, GetMapWidth());
    left_ = ScanLeft(0, GetMapHeight(), x0_ - 1, -1);
    right_ = ScanRight(0, GetMapHeight(), x1_ + 1, GetMapWidth());
    if (top_ == -1 && bottom_ == -1 && left_ == -1 && right_ == -1) return false;
    Refine();
    Refine();
    GetArea(area);
    return true;
}

bool CPathFinding::IsEnclosed(int32_t kind, int32_t x, int32_t y) {
    if (!IsOnMap(x, y)) return true;
    PendingPathSearch& pending = GetPendingPathSearch();
    SearchArea area;
    const bool computed = GetCMtAi_ReadyToPathFinding()->ComputeAreaAroundCell(y, x, area);
    // Stored even when no area was computed, so the pending search does not keep the area of an
    // earlier cell.
    pending.area = area;
    if (!computed) return true;

    // The probe: the nearer set side horizontally (right on a tie) and vertically (bottom on a tie).
    const bool hasHorizontal = area.left != -1 || area.right != -1;
    const bool hasVertical = area.top != -1 || area.bottom != -1;
    if (!hasHorizontal && !hasVertical) return true;
    int32_t horizontal = -1;
    if (area.right != -1 && (area.left == -1 || std::abs(area.right - x) <= std::abs(area.left - x))) {
        horizontal = area.right;
    } else if (area.left != -1) {
        horizontal = area.left;
    }
    int32_t vertical = -1;
    if (area.bottom != -1 && (area.top == -1 || std::abs(area.bottom - y) <= std::abs(area.top - y))) {
        vertical = area.bottom;
    } else if (area.top != -1) {
        vertical = area.top;
    }
    int32_t probeX = horizontal;
    int32_t probeY = y;
    // On a tie the vertical side wins. For cell (10, 10) with left 7, right 14, top 8 and bottom
    // 12, the candidates are column 7 at distance 3 and row 12 at distance 2, so the probe is (10,
    // 12).
    if (!hasHorizontal || (hasVertical && std::abs(vertical - y) <= std::abs(horizontal - x))) {
        probeX = x;
        probeY = vertical;
    }

    // A missing side is measured to the map's edge. Left 5, right 30, top 10 and bottom 45 give 25
    // + 35 = 60, which still goes on to the search; bottom 46 would count as enclosed.
    const int32_t left = area.left == -1 ? 0 : area.left;
    const int32_t top = area.top == -1 ? 0 : area.top;
    const int32_t right = area.right == -1 ? GetMapWidth() : area.right;
    const int32_t bottom = area.bottom == -1 ? GetMapHeight() : area.bottom;
    if (std::abs(top - bottom) + std::abs(left - right) > kEnclosureHalfPerimeter) return true;

    // For the start cell, a probe among the unit's move cells settles the matter without a search.
    // If the move map is not built or the probe is not listed, the search decides.
    if (kind == kEnclosureStart) {
        const CAiMoveMapManager* map = FindCAiMoveMapManager();
        if (map != nullptr && map->IsBuilt()) {
            for (const AiPathEntry& cell : AiMoveCells(unit_)) {
                if (cell.x == probeX && cell.y == probeY) return false;
            }
        }
    }
    return !RunSearch(probeX, probeY, x, y);
}
