/*
 * Chooses the cell where the acting unit stops on its way to a goal it may not reach this turn.
 * Setup stores unit, start and goal, and a planner then combines node searches, straight lines and
 * sorted move cells into a result that GetAiDestinationCell reads. The request is one shared
 * object that the search callbacks read too, so a side search has to put it back. Move cells come
 * from the move map's path grid, so without a move map the planners fail.
 */
#include "ai/paths/path_finding.h"

#include "ai/ai_facade.h"
#include "data/ai/ai_services.h"
#include "ai/turn/ai_work.h"
#include "ai/cells/move_map.h"
#include "ai/paths/search_area.h"
#include "data/heap_singleton.h"
#include "data/roster/unit_servicer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using vela::mt::Coordinator;

constexpr int32_t kPathStateFree = 1;
constexpr int32_t kPathStateReachable = 3;
// SearchInArea and ApproachInRect search only areas whose side differences multiply to at most this.
constexpr int32_t kAreaLimit = 400;
constexpr int32_t kMaxFindPathMode = 7;
constexpr float kDiagonal = 0.70710677f;

PendingPathSearch g_pending;

// The AI's step cost: 1 into a reachable cell, 2 into a free one, 4 into any other.
int32_t AiStepCost(const PathNode&, const PathNode& candidate, void*) {
    const int32_t state = GetCellState(candidate.x, candidate.y);
    // Three reachable steps (3) beat two free ones (4), so routes bend towards cells where the
    // unit can stop this turn.
    return state == kPathStateReachable ? 1 : state == kPathStateFree ? 2 : 4;
}

// Inside every set side of the current area and the map, and passable or the pending goal.
bool AiCellValid(const PathNode&, const PathNode& candidate, void*) {
    const SearchArea& area = g_pending.area;
    const int32_t x = candidate.x;
    const int32_t y = candidate.y;
    if ((area.left != -1 && x < area.left) || (area.right != -1 && x > area.right)) return false;
    if ((area.top != -1 && y < area.top) || (area.bottom != -1 && y > area.bottom)) return false;
    if (!IsOnMap(x, y)) return false;
    // The goal is let in whatever its state; a goal held by a hostile unit (state 4) could
    // otherwise never end a route.
    return IsAiCellPassable(x, y) || (x == g_pending.goalX && y == g_pending.goalY);
}

// The four-connected digital line from a to b over free cells, major axis first; false at the first cell that is not
// free.
bool WalkLine(int32_t ax, int32_t ay, int32_t bx, int32_t by, bool yMajor) {
    // u runs along the major axis and v along the minor one. The caller has to pick the longer
    // side as major, since v moves at most once per step of u.
    auto free = [yMajor](int32_t u, int32_t v) { return yMajor ? IsAiCellFree(v, u) : IsAiCellFree(u, v); };
    const int32_t au = yMajor ? ay : ax;
    const int32_t av = yMajor ? ax : ay;
    const int32_t bu = yMajor ? by : bx;
    const int32_t bv = yMajor ? bx : by;
    const int32_t du = std::abs(bu - au);
    const int32_t dv = std::abs(bv - av);
    const int32_t su = bu > au ? 1 : -1;
    const int32_t sv = bv > av ? 1 : -1;
    int32_t u = au;
    int32_t v = av;
    int32_t error = 0;
    for (;;) {
        if (!free(u, v)) return false;
        if (u == bu) break;
        u += su;
        error += dv;
        // The corner cell is tested before v moves, which keeps the line four-connected: (0, 0) to
        // (3, 1) visits (1, 0), (2, 0), (3, 0) and then (3, 1).
        if (error >= du) {
            if (!free(u, v)) return false;
            v += sv;
            error -= du;
        }
    }
    return true;
}

bool IsLineClear(int32_t ax, int32_t ay, int32_t bx, int32_t by) {
    const int32_t dx = std::abs(bx - ax);
    const int32_t dy = std::abs(by - ay);
    // With equal sides both walks get a try, because their corners differ: (0, 0) to (1, 1) goes
    // through (1, 0) first and through (0, 1) if that is blocked.
    if (dx >= dy && WalkLine(ax, ay, bx, by, false)) return true;
    if (dx > dy) return false;
    return WalkLine(ax, ay, bx, by, true);
}

// Replaces `result` by the cell of the list farthest in the goal's direction from the unit, the nearest the goal
// among those sharing that coordinate.
void PreferGoalDirection(std::vector<AiPathEntry>& list, int32_t unitX, int32_t unitY, int32_t goalX,
                         int32_t goalY, AiPathEntry& result) {
    if (list.size() < 2) return;
    const int32_t direction = GetGoalDirection(unitX, unitY, goalX, goalY);
    if (direction < 0) return;
    // Gives the smallest key to the cell farthest that way: direction 1 points to larger y, so y =
    // 9 (key -9) sorts before y = 7.
    auto axis = [direction](const AiPathEntry& cell) -> int32_t {
        switch (direction) {
            case 0: return cell.x;
            case 1: return -cell.y;
            case 2: return -cell.x;
            default: return cell.y;
        }
    };
    std::stable_sort(list.begin(), list.end(),
                     [&](const AiPathEntry& a, const AiPathEntry& b) { return axis(a) < axis(b); });
    auto lead = list.begin() + 1;
    while (lead != list.end() && axis(*lead) == axis(list.front())) ++lead;
    std::stable_sort(list.begin(), lead, [&](const AiPathEntry& a, const AiPathEntry& b) {
        return CellDistance(a.x, a.y, goalX, goalY) < CellDistance(b.x, b.y, goalX, goalY);
    });
    result = list.front();
}

}  // namespace

// Multiplies differences, not cell counts: sides 0 to 20 both ways give 400, just within
// kAreaLimit, though 21 by 21 cells lie inside.
int32_t SearchArea::SideProduct() const { return std::abs(left - right) * std::abs(top - bottom); }

PendingPathSearch& GetPendingPathSearch() { return g_pending; }

// Returns a live view of the shared path grid, so sorting it reorders the grid for later readers.
// A cached map is used as it is, whichever unit is passed; otherwise the call builds one for the
// unit.
std::span<AiPathEntry> AiMoveCells(Coordinator* unit) {
    CAiMoveMapManager* map = FindCAiMoveMapManager();
    if (map == nullptr) return {};
    if (!map->IsBuilt() && unit != nullptr) map->Build(unit);
    const int32_t count = std::clamp(map->ReachCount(), 0, kAiPathGridSize);
    return GetPathGrid().first(static_cast<std::size_t>(count));
}

bool IsAiCellFree(int32_t x, int32_t y) {
    const int32_t state = GetCellState(x, y);
    return state == kPathStateFree || state == kPathStateReachable;
}
bool IsAiCellPassable(int32_t x, int32_t y) {
    const int32_t state = GetCellState(x, y);
    // State 2 passes here but not in IsAiCellFree, so a searched route may cross a cell held by a
    // unit that is not hostile, while a straight line may not.
    return state >= 1 && state <= 3;
}
int32_t DiagonalSkew(int32_t x, int32_t y, int32_t referenceX, int32_t referenceY) {
    return std::abs(std::abs(x - referenceX) - std::abs(y - referenceY));
}
bool AiUnitCell(const Coordinator* unit, int32_t& x, int32_t& y) {
    x = vela::mt::GetMapCellX(unit);
    y = vela::mt::GetMapCellY(unit);
    return unit != nullptr && x >= 0 && y >= 0;
}
int32_t CellDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { return std::abs(x1 - x2) + std::abs(y1 - y2); }

// Answers 0 towards smaller x, 1 towards larger y, 2 towards larger x, 3 towards smaller y and -1
// for the same cell. Off the axes the cosine with the x axis decides: (0, 0) to (3, -1) has 0.95,
// above 0.707, and gives 2; (0, 0) to (1, 4) has 0.24 and gives 1.
int32_t GetGoalDirection(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
    const int32_t dx = toX - fromX;
    const int32_t dy = toY - fromY;
    if (dx == 0 && dy < 0) return 3;
    if (dx < 0 && dy == 0) return 0;
    if (dx == 0 && dy > 0) return 1;
    if (dx > 0 && dy == 0) return 2;
    if (dy == 0) return -1;
    const float fx = static_cast<float>(dx);
    const float fy = static_cast<float>(dy);
    const float c = fx / std::sqrt(fx * fx + fy * fy);
    if (dy < 0) return c > kDiagonal ? 2 : c > -kDiagonal ? 3 : 0;
    return -c > kDiagonal ? 0 : -c > -kDiagonal ? 1 : 2;
}

CPathFinding::CPathFinding() { work_.reserve(kAiPathGridSize); }
CPathFinding::~CPathFinding() { search_.Clear(); }

CPathFinding* GetCPathFinding() { return HeapSingleton<CPathFinding>::Get(); }
void ReleaseCPathFinding() { HeapSingleton<CPathFinding>::Destroy(); }
CPathFinding* FindCPathFinding() {
    return HeapSingleton<CPathFinding>::Exists() ? HeapSingleton<CPathFinding>::Get() : nullptr;
}

// Checks come before writes, so a refused request leaves the earlier one whole. A null `area`
// keeps the area stored before.
bool CPathFinding::Setup(Coordinator* unit, int32_t goalX, int32_t goalY, const SearchArea* area) {
    if (unit == nullptr || !IsOnMap(goalX, goalY)) return false;
    unit_ = unit;
    g_pending.startX = vela::mt::GetMapCellX(unit);
    g_pending.startY = vela::mt::GetMapCellY(unit);
    g_pending.goalX = goalX;
    g_pending.goalY = goalY;
    if (area != nullptr) storedArea_ = *area;
    goalEnclosed_ = startEnclosed_ = false;
    return true;
}

bool CPathFinding::RunSearch(int32_t startX, int32_t startY, int32_t goalX, int32_t goalY) {
    search_.cost = AiStepCost;
    search_.valid = AiCellValid;
    search_.context = nullptr;
    // An enclosure test's probe may lie one column past the map's right edge or one row below it. The keys' rows are
    // one cell longer than the map's, so that such a probe's key is its own and not that of the next row's first
    // cell. The pool covers every key of those rows (the key table is sized by it), and the probe.
    const int32_t rowLength = GetMapWidth() + 1;
    search_.rowLength = rowLength;
    search_.ReserveNodes(rowLength * GetMapHeight() + 1);
    return search_.Search(startX, startY, goalX, goalY);
}

// Fails in two ways that routeFound_ tells apart: no route at all, or a route without a cell to
// stop on. IsCutOff and ApproachInRect depend on that difference. x and y change just on success.
bool CPathFinding::SearchStopCell(int32_t& x, int32_t& y) {
    routeFound_ = false;
    if (!RunSearch(g_pending.startX, g_pending.startY, g_pending.goalX, g_pending.goalY)) return false;
    routeFound_ = true;
    int32_t ownX = -1;
    int32_t ownY = -1;
    AiUnitCell(unit_, ownX, ownY);
    // Follows the parents from the route's far end back to the start, so the first state 3 cell
    // met is the one farthest along the route.
    for (const PathNode* node = search_.BestNode(); node != nullptr; node = node->parent) {
        if (GetCellState(node->x, node->y) != kPathStateReachable) continue;
        const bool start = node->x == g_pending.startX && node->y == g_pending.startY;
        const bool own = node->x == ownX && node->y == ownY;
        if (start && own) continue;
        x = node->x;
        y = node->y;
        return true;
    }
    return false;
}

// Returns 1 with a stop cell, 0 when the search ran without finding one, -1 when too few move
// cells or no usable area prevent it, and -2 when goal or start is enclosed. The enclosure answers
// also go to the AI work flags.
int32_t CPathFinding::SearchInArea(int32_t& x, int32_t& y) {
    goalEnclosed_ = startEnclosed_ = false;
    goalEnclosed_ = IsEnclosed(kEnclosureGoal, g_pending.goalX, g_pending.goalY);
    startEnclosed_ = IsEnclosed(kEnclosureStart, g_pending.startX, g_pending.startY);
    SetAiWorkFlag(kAiGoalEnclosed, goalEnclosed_);
    SetAiWorkFlag(kAiStartEnclosed, startEnclosed_);
    if (goalEnclosed_ || startEnclosed_) return -2;
    if (AiMoveCells(unit_).size() <= 1) return -1;
    CMtAi_ReadyToPathFinding* ready = GetCMtAi_ReadyToPathFinding();
    const SearchArea* given = storedArea_.AllSet() ? &storedArea_ : nullptr;
    if (ready->Prepare(unit_, g_pending.goalY, g_pending.goalX, given) != 1) return -1;
    ready->GetArea(g_pending.area);
    if (!g_pending.area.AllSet()) return -1;
    if (g_pending.area.SideProduct() > kAreaLimit) return -1;
    return SearchStopCell(x, y) ? 1 : 0;
}

bool CPathFinding::BestCellInArea(int32_t& x, int32_t& y) const {
    const SearchArea& area = storedArea_;
    if (!area.AllSet() || !IsOnMap(area.left, area.top) || !IsOnMap(area.right, area.bottom)) return false;
    if (area.left >= area.right) return false;
    int32_t best = -1;
    int32_t bestStart = 0;
    for (int32_t cx = area.left; cx < area.right; ++cx) {
        for (int32_t cy = area.top; cy < area.bottom; ++cy) {
            if (!IsCellState3(cx, cy)) continue;
            const int32_t distance = CellDistance(cx, cy, g_pending.goalX, g_pending.goalY);
            const int32_t fromStart = CellDistance(cx, cy, g_pending.startX, g_pending.startY);
            // Nearest to the goal wins, then nearest to the start: at goal distance 2, a cell 3
            // steps from the start replaces one 5 steps away. A full tie keeps the cell found
            // first.
            if (best < 0 || distance < best || (distance == best && fromStart < bestStart)) {
                best = distance;
                bestStart = fromStart;
                x = cx;
                y = cy;
            }
        }
    }
    return best >= 0;
}

int32_t CPathFinding::PlanMoveInArea(Coordinator* unit, int32_t goalX, int32_t goalY, const SearchArea* area) {
    if (!Setup(unit, goalX, goalY, area)) return -3;
    resultX_ = resultY_ = -1;
    if (FindCAiMoveMapManager() == nullptr) return -3;
    int32_t x = -1;
    int32_t y = -1;
    // Any answer but 1, such as enclosed or too large an area, falls back to scanning the stored
    // area for its best reachable cell.
    const bool found = !AiMoveCells(unit).empty() && SearchInArea(x, y) == 1;
    if (!found && !BestCellInArea(x, y)) return -1;
    resultX_ = x;
    resultY_ = y;
    return 1;
}

int32_t CPathFinding::SetupAndPlanMoveToward(Coordinator* unit, int32_t goalX, int32_t goalY,
                                             const SearchArea* area) {
    if (!Setup(unit, goalX, goalY, area)) return -3;
    return PlanMoveToward();
}

// Tries in turn the goal itself, the goal's neighbour nearest to the unit, a stop on a clear
// straight line, and last the four move cells nearest to the goal. The result is dropped at the
// start, so a failed plan leaves GetResultCell without a cell.
int32_t CPathFinding::PlanMoveToward() {
    resultX_ = resultY_ = -1;
    if (FindCAiMoveMapManager() == nullptr) return -3;
    if (AiMoveCells(unit_).size() <= 1) return -1;
    const int32_t goalX = g_pending.goalX;
    const int32_t goalY = g_pending.goalY;
    if (IsCellState3(goalX, goalY)) {
        resultX_ = goalX;
        resultY_ = goalY;
        return 1;
    }
    int32_t ownX = -1;
    int32_t ownY = -1;
    AiUnitCell(unit_, ownX, ownY);
    const int32_t neighbours[4][2] = {{goalX, goalY - 1}, {goalX, goalY + 1}, {goalX - 1, goalY}, {goalX + 1, goalY}};
    int32_t best = -1;
    for (const auto& cell : neighbours) {
        if (!IsOnMap(cell[0], cell[1]) || !IsCellState3(cell[0], cell[1])) continue;
        const int32_t distance = CellDistance(cell[0], cell[1], ownX, ownY);
        if (best < 0 || distance <= best) {  // the later one wins a tie
            best = distance;
            resultX_ = cell[0];
            resultY_ = cell[1];
        }
    }
    if (best >= 0) return 1;
    int32_t x = -1;
    int32_t y = -1;
    if (!StraightLineStop(x, y) && !FindPath(goalX, goalY, 4, x, y)) return -1;
    resultX_ = x;
    resultY_ = y;
    return 1;
}

// Needs start and goal on one row or column. The cells from one to the other have to be free, even
// beyond this turn's reach; then the reachable one nearest to the goal is taken. From (2, 4) to
// (9, 4) with cells reachable up to x = 5, that is (5, 4).
bool CPathFinding::StraightLineStop(int32_t& x, int32_t& y) {
    const int32_t sx = g_pending.startX;
    const int32_t sy = g_pending.startY;
    const int32_t gx = g_pending.goalX;
    const int32_t gy = g_pending.goalY;
    if ((sx != gx && sy != gy) || (sx == gx && sy == gy) || !IsOnMap(sx, sy) || !IsOnMap(gx, gy)) return false;
    int32_t ownX = -1;
    int32_t ownY = -1;
    AiUnitCell(unit_, ownX, ownY);
    work_.clear();
    const bool row = sy == gy;
    const int32_t from = row ? std::min(sx, gx) : std::min(sy, gy);
    const int32_t to = row ? std::max(sx, gx) : std::max(sy, gy);
    for (int32_t i = from; i <= to; ++i) {
        const int32_t cx = row ? i : sx;
        const int32_t cy = row ? sy : i;
        // The unit's own cell is left out, since the classification may have marked it as taken by
        // the unit itself.
        if (cx == ownX && cy == ownY) continue;
        if (!IsAiCellFree(cx, cy)) return false;
        work_.push_back(AiPathEntry{static_cast<uint16_t>(cx), static_cast<uint16_t>(cy), 0});
    }
    int32_t best = -1;
    for (const AiPathEntry& cell : work_) {
        if (!IsCellState3(cell.x, cell.y)) continue;
        const int32_t distance = CellDistance(cell.x, cell.y, gx, gy);
        if (best < 0 || distance < best) {
            best = distance;
            x = cell.x;
            y = cell.y;
        }
    }
    return best >= 0;
}

int32_t CPathFinding::SortMoveCellsByGoalDistance(int32_t goalX, int32_t goalY) {
    const std::span<AiPathEntry> cells = AiMoveCells(unit_);
    // The key keeps the low eight bits, so it equals the distance up to 255. Sorting happens in
    // the shared path grid, and FindPath reads the keys again to find ties.
    for (AiPathEntry& cell : cells) cell.scratch = static_cast<uint16_t>(CellDistance(cell.x, cell.y, goalX, goalY) & 0xFF);
    std::stable_sort(cells.begin(), cells.end(),
                     [](const AiPathEntry& a, const AiPathEntry& b) { return a.scratch < b.scratch; });
    return static_cast<int32_t>(cells.size());
}

// `mode` is how many of the nearest move cells are tried, from 1 to 7; the unit's own cell uses up
// a try. A tried cell qualifies when the line from it to the goal is clear, both ends included.
bool CPathFinding::FindPath(int32_t goalX, int32_t goalY, int32_t mode, int32_t& x, int32_t& y) {
    if (FindCAiMoveMapManager() == nullptr || !IsOnMap(goalX, goalY) || mode < 1 || mode > kMaxFindPathMode) {
        return false;
    }
    const int32_t count = SortMoveCellsByGoalDistance(goalX, goalY);
    if (count == 0) return false;
    int32_t ownX = -1;
    int32_t ownY = -1;
    AiUnitCell(unit_, ownX, ownY);
    const std::span<AiPathEntry> cells = AiMoveCells(unit_);
    work_.clear();
    for (int32_t i = 0; i < std::min(count, mode); ++i) {
        const AiPathEntry& cell = cells[static_cast<std::size_t>(i)];
        if (cell.x == ownX && cell.y == ownY) continue;
        if (IsLineClear(cell.x, cell.y, goalX, goalY)) work_.push_back(cell);
    }
    if (work_.empty()) return false;
    const AiPathEntry* result = &work_.front();
    if (work_.size() > 1 && !(result->x == goalX && result->y == goalY)) {
        int32_t ties = 0;
        // Cells were added in sorted order, so the front one has the smallest distance. Among its
        // ties the one closest to a diagonal of the unit wins: for the goal (4, 3) and the unit at
        // (0, 0), (3, 1) and (2, 2) are both 3 steps away, and (2, 2) has skew 0 against 2.
        for (const AiPathEntry& cell : work_) ties += cell.scratch == work_.front().scratch ? 1 : 0;
        if (ties >= 2) {
            int32_t bestSkew = -1;
            for (const AiPathEntry& cell : work_) {
                if (cell.scratch != work_.front().scratch) continue;
                const int32_t skew = DiagonalSkew(cell.x, cell.y, ownX, ownY);
                if (bestSkew < 0 || skew < bestSkew) {
                    bestSkew = skew;
                    result = &cell;
                }
            }
        }
    }
    x = result->x;
    y = result->y;
    return true;
}

bool CPathFinding::NearestMoveCell(int32_t& x, int32_t& y) {
    const int32_t goalX = g_pending.goalX;
    const int32_t goalY = g_pending.goalY;
    int32_t ownX = -1;
    int32_t ownY = -1;
    if (SortMoveCellsByGoalDistance(goalX, goalY) == 0 || !AiUnitCell(unit_, ownX, ownY)) return false;
    work_.clear();
    for (const AiPathEntry& cell : AiMoveCells(unit_)) {
        if (!(cell.x == ownX && cell.y == ownY)) work_.push_back(cell);
    }
    if (work_.empty()) return false;
    AiPathEntry result = work_.front();
    // Unless the nearest cell is the goal, progress along the main direction counts more than
    // distance: with the unit at (5, 5), the goal at (9, 8) and cells (7, 5) and (6, 7), direction
    // 2 picks (7, 5), although (6, 7) is one step nearer.
    if (!(result.x == goalX && result.y == goalY)) PreferGoalDirection(work_, ownX, ownY, goalX, goalY, result);
    x = result.x;
    y = result.y;
    return true;
}

// Returns 1 when the cell cannot get out to a target within the rectangle, 0 when a route exists
// and -1 for an unusable rectangle or a cell outside it. It overwrites the pending start, goal and
// area, so code still needing them calls IsCutOffKeepingSearch.
int32_t CPathFinding::IsCutOff(int32_t x, int32_t y, const SearchArea& rectangle) {
    const SearchArea& r = rectangle;
    if (!r.AllSet() || !IsOnMap(r.left, r.top) || !IsOnMap(r.right, r.bottom) || !r.Contains(x, y)) return -1;
    const int32_t around[4][2] = {{x, y - 1}, {x, y + 1}, {x - 1, y}, {x + 1, y}};
    int32_t passable = 0;
    for (const auto& cell : around) passable += IsOnMap(cell[0], cell[1]) && IsAiCellPassable(cell[0], cell[1]) ? 1 : 0;
    if (passable == 0) return 1;

    int32_t targetX = -1;
    int32_t targetY = -1;
    const int32_t probes[4][2] = {{r.left, y}, {r.right, y}, {x, r.top}, {x, r.bottom}};
    for (const auto& cell : probes) {
        if (IsAiCellPassable(cell[0], cell[1])) {
            targetX = cell[0];
            targetY = cell[1];
            break;
        }
    }
    if (targetX < 0) {
        for (int32_t cx = r.left; cx <= r.right; ++cx) {
            for (int32_t cy = r.top; cy <= r.bottom; ++cy) {
                if (!IsAiCellPassable(cx, cy)) continue;
                targetX = cx;  // each column's first passable cell; the last such column wins
                targetY = cy;
                break;
            }
        }
    }
    if (targetX < 0) return 1;
    g_pending.startX = x;
    g_pending.startY = y;
    g_pending.goalX = targetX;
    g_pending.goalY = targetY;
    g_pending.area = rectangle;
    int32_t stopX = -1;
    int32_t stopY = -1;
    const bool stop = SearchStopCell(stopX, stopY);
    return !stop && !routeFound_ ? 1 : 0;
}

int32_t CPathFinding::IsCutOffKeepingSearch(int32_t x, int32_t y, const SearchArea& rectangle) {
    // Covers the pending request only; routeFound_ keeps the probe's outcome.
    const PendingPathSearch kept = g_pending;
    const int32_t result = IsCutOff(x, y, rectangle);
    g_pending = kept;
    return result;
}

// Returns 1 for a route, 2 for none or for an end outside the rectangle, 3 for too large a
// rectangle and 4 for an unset side. With 1, x and y are still -1 when the route has no cell to
// stop on.
int32_t CPathFinding::ApproachInRect(int32_t startX, int32_t startY, int32_t goalX, int32_t goalY,
                                     const SearchArea& rectangle, int32_t& x, int32_t& y) {
    if (rectangle.left < 0 || rectangle.top < 0 || rectangle.right < 0 || rectangle.bottom < 0) return 4;
    if (rectangle.SideProduct() > kAreaLimit) return 3;
    if (!rectangle.Contains(startX, startY) || !rectangle.Contains(goalX, goalY)) return 2;
    const PendingPathSearch kept = g_pending;
    g_pending.startX = startX;
    g_pending.startY = startY;
    g_pending.goalX = goalX;
    g_pending.goalY = goalY;
    x = y = -1;
    const bool stop = SearchStopCell(x, y);
    g_pending.startX = kept.startX;
    g_pending.startY = kept.startY;
    g_pending.goalX = kept.goalX;
    g_pending.goalY = kept.goalY;
    return stop || routeFound_ ? 1 : 2;
}

// A failure is final when all sides are set. Otherwise the sides are clipped to the map and tried
// once more: on a 20 by 15 map, left -1, top 2, right 25, bottom -1 becomes 0, 2, 19, 14.
int32_t CPathFinding::Approach(int32_t startX, int32_t startY, int32_t goalX, int32_t goalY, int32_t& x,
                               int32_t& y) {
    const SearchArea current = g_pending.area;
    const int32_t first = ApproachInRect(startX, startY, goalX, goalY, current, x, y);
    if (first == 1) return first;
    if (current.left >= 0 && current.top >= 0 && current.right >= 0 && current.bottom >= 0) return first;
    const int32_t width = GetMapWidth();
    const int32_t height = GetMapHeight();
    if (current.left < 0 && current.top < 0 && current.right >= width && current.bottom >= height) return 4;
    SearchArea copy = current;
    if (copy.left < 0) copy.left = 0;
    if (copy.top < 0) copy.top = 0;
    if (copy.right < 0 || copy.right > width - 1) copy.right = static_cast<int16_t>(width - 1);
    if (copy.bottom < 0 || copy.bottom > height - 1) copy.bottom = static_cast<int16_t>(height - 1);
    return ApproachInRect(startX, startY, goalX, goalY, copy, x, y);
}

bool CPathFinding::GetResultCell(int32_t& x, int32_t& y) const {
    if (resultX_ < 0 || resultY_ < 0) return false;
    x = resultX_;
    y = resultY_;
    return true;
}

bool GetAiDestinationCell(int32_t& x, int32_t& y) {
    const CPathFinding* finding = FindCPathFinding();
    return finding != nullptr && finding->GetResultCell(x, y);
}

uint8_t GetDirectionBetweenCells(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
    const int32_t direction = GetGoalDirection(fromX, fromY, toX, toY);
    // -1, given for two equal cells, has no place in a byte and becomes 255.
    return direction < 0 ? uint8_t{255} : static_cast<uint8_t>(direction);
}
