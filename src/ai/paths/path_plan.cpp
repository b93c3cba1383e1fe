/*
 * Picks the cell a unit should move to this turn on its way to a goal. CPathPlan holds one plan at
 * a time: SetupPlan must fill in unit, goal and area before PlanMoveCore runs, which asks
 * CPathFinding for a route or an area search and leaves the answer in the result fields. The free
 * functions choose among the unit's move cells or the map's cells by distance, several breaking
 * ties by the most diagonal offset. They share two static scratch lists and, in part, the current
 * unit of the AI work state, so calls must not overlap.
 */
#include "ai/paths/path_plan.h"

#include "ai/turn/ai_routines.h"
#include "data/ai/ai_services.h"
#include "ai/records/ai_src_data_manager.h"
#include "ai/turn/ai_work.h"
#include "ai/cells/move_cells.h"
#include "ai/cells/move_map.h"
#include "data/heap_singleton.h"
#include "data/roster/unit_servicer.h"

#include <algorithm>

namespace {

using vela::mt::Coordinator;

// The area result is replaced by the nearest reachable cell when that lies at least this much nearer the goal.
constexpr int32_t kAreaResultSlack = 2;

AiCellDistance Entry(int32_t x, int32_t y, int32_t distance) {
    return AiCellDistance{distance, static_cast<int16_t>(x), static_cast<int16_t>(y)};
}

// Scratch lists of the cell choices: their capacity stays, so choosing allocates nothing once they have grown.
std::vector<AiCellDistance>& ScratchList(int32_t which) {
    // Each call empties the list it hands out, so a caller loses its contents as soon as a
    // function using the same index runs. NearestMoveCellToGoal and StepTowardIfCloser use 0,
    // NearestFreeCellAround uses 1.
    static std::vector<AiCellDistance> lists[2];
    lists[which].clear();
    return lists[which];
}

void RememberGoal(int32_t x, int32_t y) {
    GetAiWork().memoryX = static_cast<int8_t>(x);
    GetAiWork().memoryY = static_cast<int8_t>(y);
}

}  // namespace

CPathPlan* GetCPathPlan() { return HeapSingleton<CPathPlan>::Get(); }
void ReleaseCPathPlan() { HeapSingleton<CPathPlan>::Destroy(); }

// Offsets of (2,2) and (4,0) give skews 0 and 4, so the first wins. On equal skew the earlier cell
// stays, which makes the list's order matter. The result points into the list and is valid only
// until that changes; an empty list gives null.
const AiCellDistance* MostDiagonalCell(const std::vector<AiCellDistance>& list, int32_t referenceX, int32_t referenceY) {
    const AiCellDistance* best = nullptr;
    int32_t bestSkew = 0;
    for (const AiCellDistance& cell : list) {
        const int32_t skew = DiagonalSkew(cell.x, cell.y, referenceX, referenceY);
        if (best == nullptr || skew < bestSkew) {
            best = &cell;
            bestSkew = skew;
        }
    }
    return best;
}

// Nothing is stored until unit and goal have passed, so a refused setup leaves the earlier plan
// and its result in place. Without an area all four sides become -1, which PlanMoveCore takes as
// no area.
bool CPathPlan::SetupPlan(Coordinator* unit, int32_t goalX, int32_t goalY, const SearchArea* area) {
    int32_t x = -1;
    int32_t y = -1;
    if (!AiUnitCell(unit, x, y) || goalX < 0 || goalY < 0) return false;
    unit_ = unit;
    unitX_ = static_cast<int16_t>(x);
    unitY_ = static_cast<int16_t>(y);
    goalX_ = static_cast<int16_t>(goalX);
    goalY_ = static_cast<int16_t>(goalY);
    area_ = area != nullptr ? *area : SearchArea{};
    resultX_ = resultY_ = -1;
    return true;
}

bool CPathPlan::PlanMove(Coordinator* unit, int32_t goalX, int32_t goalY, int32_t& x, int32_t& y) {
    if (!SetupPlan(unit, goalX, goalY, nullptr)) return false;
    // Recorded before the move cells are looked at, so the goal is remembered even when no move
    // comes out.
    RememberGoal(goalX, goalY);
    if (AiMoveCells(unit).size() < 2 || PlanMoveCore() != 1) return false;
    x = resultX_;
    y = resultY_;
    return true;
}

// Tries three sources in order: the goal itself when it is in state 3, even if it lies outside the
// area; the best state 3 cell inside the area; then the full search. On -1 the caller's x and y
// stay untouched.
int32_t CPathPlan::PlanMoveWithArea(Coordinator* unit, int32_t goalX, int32_t goalY, int32_t& x, int32_t& y,
                                    const SearchArea* area) {
    if (!SetupPlan(unit, goalX, goalY, area)) return -1;
    RememberGoal(goalX, goalY);
    if (AiMoveCells(unit).size() <= 1) return -1;
    int32_t cellX = -1;
    int32_t cellY = -1;
    if (IsCellState3(goalX, goalY)) {
        cellX = goalX;
        cellY = goalY;
    } else if (area == nullptr ||
               !BestCellInRect(IsCellState3, unitX_, unitY_, goalX, goalY, cellX, cellY, *area)) {
        if (PlanMoveCore() != 1) return -1;
        cellX = resultX_;
        cellY = resultY_;
    }
    // The first two choices bypass PlanMoveCore, so the result is stored here to keep GetResult in
    // step with x and y.
    resultX_ = x = cellX;
    resultY_ = y = cellY;
    return 1;
}

// Returns 1 with the result fields set, or -1 with both at -1. It uses an existing CPathFinding
// and does not create one, so without it there is no plan.
int32_t CPathPlan::PlanMoveCore() {
    resultX_ = resultY_ = -1;
    CPathFinding* finding = FindCPathFinding();
    if (finding == nullptr || FindCAiMoveMapManager() == nullptr || AiMoveCells(unit_).size() <= 1) return -1;
    // A rectangle with even one open side is passed on as no area.
    const SearchArea* area = area_.AllSet() ? &area_ : nullptr;
    int32_t targetX = goalX_;
    int32_t targetY = goalY_;
    bool haveTarget = true;
    // An occupied or blocked goal can't be stopped on, so the route aims at a free cell near it.
    // If there is none, the route attempt is skipped and the area search below still runs with the
    // real goal.
    if (!IsAiCellFree(goalX_, goalY_)) {
        haveTarget = NearestFreeCellAround(goalX_, goalY_, targetX, targetY, unitX_, unitY_);
    }
    if (haveTarget && finding->SetupAndPlanMoveToward(unit_, targetX, targetY, area) == 1 &&
        finding->GetResultCell(resultX_, resultY_)) {
        return 1;
    }
    if (finding->PlanMoveInArea(unit_, goalX_, goalY_, area) != 1 || !finding->GetResultCell(resultX_, resultY_)) {
        // Cleared again so that GetResult reports nothing after a failed plan.
        resultX_ = resultY_ = -1;
        return -1;
    }
    int32_t nearX = -1;
    int32_t nearY = -1;
    // With the area result 6 cells from the goal, a move cell at 4 replaces it (4 + 2 <= 6), while
    // one at 5 does not.
    if (NearestMoveCellToGoal(unit_, unitX_, unitY_, goalX_, goalY_, nearX, nearY) == 1 &&
        CellDistance(nearX, nearY, goalX_, goalY_) + kAreaResultSlack <=
            CellDistance(resultX_, resultY_, goalX_, goalY_)) {
        resultX_ = nearX;
        resultY_ = nearY;
    }
    return 1;
}

bool CPathPlan::GetResult(int32_t& x, int32_t& y) const {
    if (resultX_ < 0 || resultY_ < 0) return false;
    x = resultX_;
    y = resultY_;
    return true;
}

// The first pass finds the smallest distance, the second appends every cell that has it, so all
// entries added share one distance. The unit's own cell is left out, as are cells not in state 3.
// The list is not cleared here; callers pass an empty one.
bool MoveCellsNearestToGoal(Coordinator* unit, int32_t goalX, int32_t goalY, std::vector<AiCellDistance>& list) {
    const std::span<AiPathEntry> cells = AiMoveCells(unit);
    if (cells.size() <= 1) return false;
    int32_t ownX = -1;
    int32_t ownY = -1;
    AiUnitCell(unit, ownX, ownY);
    int32_t best = -1;
    for (const AiPathEntry& cell : cells) {
        if ((cell.x == ownX && cell.y == ownY) || !IsCellState3(cell.x, cell.y)) continue;
        const int32_t distance = CellDistance(cell.x, cell.y, goalX, goalY);
        if (best < 0 || distance < best) best = distance;
    }
    if (best < 0) return false;
    for (const AiPathEntry& cell : cells) {
        if ((cell.x == ownX && cell.y == ownY) || !IsCellState3(cell.x, cell.y)) continue;
        if (CellDistance(cell.x, cell.y, goalX, goalY) == best) list.push_back(Entry(cell.x, cell.y, best));
    }
    return true;
}

// Narrows in three stages: nearest to the goal, among those nearest to the unit, and last the most
// diagonal from the unit.
int32_t NearestMoveCellToGoal(Coordinator* unit, int32_t unitX, int32_t unitY, int32_t goalX, int32_t goalY,
                              int32_t& x, int32_t& y) {
    if (!IsOnMap(unitX, unitY) || !IsOnMap(goalX, goalY)) return -1;
    std::vector<AiCellDistance>& list = ScratchList(0);
    if (!MoveCellsNearestToGoal(unit, goalX, goalY, list) || list.empty()) return -1;
    if (list.size() > 1) {
        int32_t nearest = -1;
        for (const AiCellDistance& cell : list) {
            const int32_t distance = CellDistance(cell.x, cell.y, unitX, unitY);
            if (nearest < 0 || distance < nearest) nearest = distance;
        }
        std::erase_if(list, [&](const AiCellDistance& cell) {
            return CellDistance(cell.x, cell.y, unitX, unitY) != nearest;
        });
    }
    const AiCellDistance* chosen = MostDiagonalCell(list, unitX, unitY);
    x = chosen->x;
    y = chosen->y;
    return 1;
}

int32_t StepTowardIfCloser(int32_t unitX, int32_t unitY, int32_t targetX, int32_t targetY, int32_t& x, int32_t& y) {
    std::vector<AiCellDistance>& list = ScratchList(0);
    if (!MoveCellsNearestToGoal(GetAiWork().currentUnit, targetX, targetY, list) || list.empty()) return -1;
    // All entries are equally far from the target, so the first speaks for all. Equal distance is
    // not closer: a unit 5 away whose best cell is also 5 away gets -4 and stays.
    if (list.front().distance >= CellDistance(unitX, unitY, targetX, targetY)) return -4;
    const AiCellDistance* chosen = MostDiagonalCell(list, unitX, unitY);
    x = chosen->x;
    y = chosen->y;
    return 1;
}

// Unlike MoveCellsNearestToGoal this does not test the cell state. A full span ends the collection
// before sorting, so a short one holds the first cells met, not the nearest. Equal distances keep
// the move cells' order.
bool MoveCellsByDistance(int32_t x, int32_t y, std::span<AiCellDistance> out, int32_t& count) {
    count = 0;
    Coordinator* unit = GetAiWork().currentUnit;
    int32_t ownX = -1;
    int32_t ownY = -1;
    const std::span<AiPathEntry> cells = AiMoveCells(unit);
    if (unit == nullptr || cells.size() < 2 || !AiUnitCell(unit, ownX, ownY)) return false;
    std::size_t n = 0;
    for (const AiPathEntry& cell : cells) {
        if (n == out.size()) break;
        if (cell.x == ownX && cell.y == ownY) continue;
        out[n++] = Entry(cell.x, cell.y, CellDistance(cell.x, cell.y, x, y));
    }
    std::stable_sort(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(n),
                     [](const AiCellDistance& a, const AiCellDistance& b) { return a.distance < b.distance; });
    count = static_cast<int32_t>(n);
    return true;
}

// Appends the cells of one map edge, starting opposite (x, y) and alternating outward. On a row 6
// wide with x = 3 the order is 3, 4, 2, 5, 1, 0. The distance field is just 0.
bool EdgeCells(std::vector<AiCellDistance>& list, int32_t kind, int32_t x, int32_t y) {
    if (!IsOnMap(x, y) || kind < kOrderLeaveTop || kind > kOrderLeaveLeft) return false;
    const std::size_t first = list.size();
    const bool row = kind == 101 || kind == 103;
    // 101 is the row y = 0, 103 the last row, 104 the column x = 0, and the remaining kind the
    // last column.
    const int32_t line = kind == 101 ? 0 : kind == 103 ? GetMapHeight() - 1 : kind == 104 ? 0 : GetMapWidth() - 1;
    auto add = [&](int32_t along) {
        const int32_t cx = row ? along : line;
        const int32_t cy = row ? line : along;
        if (!IsOnMap(cx, cy)) return false;
        list.push_back(Entry(cx, cy, 0));
        return true;
    };
    const int32_t start = row ? x : y;
    add(start);
    for (int32_t k = 1;; ++k) {
        // Both sides are tried before the test, so running off one end doesn't stop the other.
        const bool after = add(start + k);
        const bool before = add(start - k);
        if (!after && !before) break;
    }
    return list.size() > first;
}

bool MoveCellAtRange(Coordinator* target, int32_t range, bool widen, int32_t& x, int32_t& y) {
    Coordinator* unit = GetAiWork().currentUnit;
    int32_t ownX = -1;
    int32_t ownY = -1;
    int32_t targetX = -1;
    int32_t targetY = -1;
    if (!AiUnitCell(unit, ownX, ownY) || !AiUnitCell(target, targetX, targetY) || range <= 0) return false;
    const std::span<AiPathEntry> cells = AiMoveCells(unit);
    if (cells.size() < 2) return false;
    const int32_t apart = CellDistance(ownX, ownY, targetX, targetY);
    // With range 2 and the target 6 away, widening tries 2, 3, 4 and 5. Staying below the present
    // distance means the unit's own cell can't match, and a unit already within range gets false.
    for (int32_t d = range; d < apart; ++d) {
        int32_t best = -1;
        for (const AiPathEntry& cell : cells) {
            if (CellDistance(cell.x, cell.y, targetX, targetY) != d) continue;
            const int32_t distance = CellDistance(cell.x, cell.y, ownX, ownY);
            if (best < 0 || distance < best) {
                best = distance;
                x = cell.x;
                y = cell.y;
            }
        }
        if (best >= 0) return true;
        if (!widen) break;
    }
    return false;
}

// The sign tells which cell is nearer the reference: 1 for the first, -1 for the second, 0 for a
// tie.
int32_t CompareCellDistances(int32_t x1, int32_t y1, int32_t referenceX, int32_t referenceY, int32_t x2, int32_t y2) {
    const int32_t first = CellDistance(x1, y1, referenceX, referenceY);
    const int32_t second = CellDistance(x2, y2, referenceX, referenceY);
    return second < first ? -1 : first < second ? 1 : 0;
}

bool BestCellInRect(AiCellTest test, int32_t unitX, int32_t unitY, int32_t goalX, int32_t goalY, int32_t& x,
                    int32_t& y, const SearchArea& rectangle) {
    if (test == nullptr || !rectangle.AllSet()) return false;
    // A rectangle that reaches past the map (an order's area comes from the scenario) is scanned only where it
    // covers the map: no cell beyond it can pass a test of cell states.
    const int32_t right = std::min<int32_t>(rectangle.right, GetMapWidth() - 1);
    const int32_t bottom = std::min<int32_t>(rectangle.bottom, GetMapHeight() - 1);
    int32_t best = -1;
    int32_t bestUnit = 0;
    for (int32_t cx = rectangle.left; cx <= right; ++cx) {
        for (int32_t cy = rectangle.top; cy <= bottom; ++cy) {
            if (!test(cx, cy)) continue;
            const int32_t distance = CellDistance(cx, cy, goalX, goalY);
            const int32_t fromUnit = CellDistance(cx, cy, unitX, unitY);
            // Distance to the goal decides, then distance to the unit; on a full tie the smaller
            // x, then the smaller y, stays because of the scan order.
            if (best < 0 || distance < best || (distance == best && fromUnit < bestUnit)) {
                best = distance;
                bestUnit = fromUnit;
                x = cx;
                y = cy;
            }
        }
    }
    return best >= 0;
}

bool NearestFreeCellAround(int32_t goalX, int32_t goalY, int32_t& x, int32_t& y, int32_t referenceX,
                           int32_t referenceY) {
    const int32_t apart = CellDistance(goalX, goalY, referenceX, referenceY);
    // On the goal or next to it, no cell around the goal is worth looking for.
    if (apart <= 1) return false;
    std::vector<AiCellDistance>& ring = ScratchList(1);
    bool taken = false;
    for (int32_t i = 1; i < apart && !taken; ++i) {
        ring.clear();
        int32_t reached = 0;
        if (!CellsAtDistance(goalX, goalY, ring, i, reached, true)) break;
        // A ring farther from the goal than the reference cell is refused: with the reference 5
        // away, a ring at 3 is taken, one at 6 is not. Either outcome ends the loop, so the ring
        // is fetched at most once.
        if (reached <= apart) {
            taken = true;
        } else {
            break;  // every later start finds the same ring again, as far away
        }
    }
    if (!taken) return false;
    int32_t nearest = -1;
    for (const AiCellDistance& cell : ring) {
        const int32_t distance = CellDistance(cell.x, cell.y, referenceX, referenceY);
        if (nearest < 0 || distance < nearest) nearest = distance;
    }
    std::erase_if(ring, [&](const AiCellDistance& cell) {
        return CellDistance(cell.x, cell.y, referenceX, referenceY) != nearest;
    });
    const AiCellDistance* chosen = MostDiagonalCell(ring, referenceX, referenceY);
    x = chosen->x;
    y = chosen->y;
    return true;
}

bool NearestFreeCellAroundUnit(int32_t goalX, int32_t goalY, int32_t& x, int32_t& y) {
    int32_t ownX = -1;
    int32_t ownY = -1;
    if (!AiUnitCell(GetAiWork().currentUnit, ownX, ownY)) return false;
    return NearestFreeCellAround(goalX, goalY, x, y, ownX, ownY);
}

bool PlanMove(int32_t targetX, int32_t targetY, int32_t& x, int32_t& y) {
    return GetCPathPlan()->PlanMove(GetAiWork().currentUnit, targetX, targetY, x, y);
}
