// The AI's movement questions on the map grid for the unit that thinks: which cell to move to this turn when heading
// for a goal, whether a cell is cut off, which reachable cell lies nearest a goal. It reads the AI state of every
// map cell (0 blocked, 1 free, 2 a unit not hostile to the acting unit, 3 free and reachable this turn, 4 a hostile
// unit) and the acting unit's move cells (the path grid the move map fills), and runs the A* engine with its own
// step cost and validity test. Results are cells; moving the unit is the caller's business.
//
// One pending search (start, goal, current area) is shared by every operation here and by the search area's
// enclosure test; Setup, ApproachInRect and IsCutOffKeepingSearch set it, the last two give back what they changed.
#pragma once
#include "ai/paths/path_search.h"

#include <cstdint>
#include <span>
#include <vector>

namespace vela::mt {
class Coordinator;
}
struct AiPathEntry;

// A rectangle of map cells, all sides inclusive; -1 leaves a side open.
struct SearchArea {
    int16_t left = -1;
    int16_t top = -1;
    int16_t right = -1;
    int16_t bottom = -1;

    bool AllSet() const { return left >= 0 && top >= 0 && right >= 0 && bottom >= 0; }
    bool Contains(int32_t x, int32_t y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    // |left - right| x |top - bottom|: the size the searches are bounded by.
    int32_t SideProduct() const;
};

struct PendingPathSearch {
    int32_t startX = -1;
    int32_t startY = -1;
    int32_t goalX = -1;
    int32_t goalY = -1;
    SearchArea area;  // the current area
};
PendingPathSearch& GetPendingPathSearch();

// Which kind of cell the enclosure test looks at: the pending goal, or the pending start (whose probe may be one of
// the unit's move cells).
inline constexpr int32_t kEnclosureGoal = 0;
inline constexpr int32_t kEnclosureStart = 1;

// The acting unit's move cells, the move map built for the unit when it is not yet; empty without a move map.
std::span<AiPathEntry> AiMoveCells(vela::mt::Coordinator* unit);
// The cell tests the searches share: free (state 1 or 3), passable (1, 2 or 3), open (passable and on the map).
bool IsAiCellFree(int32_t x, int32_t y);
bool IsAiCellPassable(int32_t x, int32_t y);
// The offset's |dx| and |dy| differ least: the most diagonal of several cells.
int32_t DiagonalSkew(int32_t x, int32_t y, int32_t referenceX, int32_t referenceY);
int32_t CellDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// The unit's map cell; false for no unit or a unit without a cell.
bool AiUnitCell(const vela::mt::Coordinator* unit, int32_t& x, int32_t& y);

class CPathFinding {
public:
    CPathFinding();
    virtual ~CPathFinding();
    CPathFinding(const CPathFinding&) = delete;
    CPathFinding& operator=(const CPathFinding&) = delete;

    // False for a missing unit or a goal outside the map. The pending start becomes the unit's cell, the pending
    // goal the goal; the area is stored when given (a later Setup without one keeps it); the enclosure bytes clear.
    bool Setup(vela::mt::Coordinator* unit, int32_t goalX, int32_t goalY, const SearchArea* area);
    // The goal when it is reachable this turn, else the farthest cell of the route to it that the unit can stop on.
    bool SearchStopCell(int32_t& x, int32_t& y);
    // 1 stop cell found, 0 none, -1 no usable area or too few move cells, -2 goal or start enclosed.
    int32_t SearchInArea(int32_t& x, int32_t& y);
    // 1 with the result cell set, -1 nothing found, -3 setup failed or no move map.
    int32_t PlanMoveInArea(vela::mt::Coordinator* unit, int32_t goalX, int32_t goalY, const SearchArea* area);
    int32_t SetupAndPlanMoveToward(vela::mt::Coordinator* unit, int32_t goalX, int32_t goalY, const SearchArea* area);
    // 1 with the result cell set, -1 nothing found, -3 no move map.
    int32_t PlanMoveToward();
    // Among the `mode` (1..7) move cells nearest the goal, the first with a clear line to it.
    bool FindPath(int32_t goalX, int32_t goalY, int32_t mode, int32_t& x, int32_t& y);
    // The move cell nearest the pending goal, preferring the cells farthest toward it.
    bool NearestMoveCell(int32_t& x, int32_t& y);
    // 1 cut off inside the rectangle, 0 connected, -1 bad arguments.
    int32_t IsCutOff(int32_t x, int32_t y, const SearchArea& rectangle);
    int32_t IsCutOffKeepingSearch(int32_t x, int32_t y, const SearchArea& rectangle);
    // 1 route or stop cell found, 2 not found or outside the rectangle, 3 rectangle too large, 4 rectangle unset.
    int32_t Approach(int32_t startX, int32_t startY, int32_t goalX, int32_t goalY, int32_t& x, int32_t& y);
    int32_t ApproachInRect(int32_t startX, int32_t startY, int32_t goalX, int32_t goalY, const SearchArea& rectangle,
                           int32_t& x, int32_t& y);
    // True with the result cell while both coordinates are 0 or more.
    bool GetResultCell(int32_t& x, int32_t& y) const;
    // Whether the cell cannot be reached from the nearest border of its own area (search_area.cpp).
    bool IsEnclosed(int32_t kind, int32_t x, int32_t y);
    // Runs the A* engine with the AI's step cost and validity test from one cell to another.
    bool RunSearch(int32_t startX, int32_t startY, int32_t goalX, int32_t goalY);

    vela::mt::Coordinator* Unit() const { return unit_; }
    bool GoalEnclosed() const { return goalEnclosed_; }
    bool StartEnclosed() const { return startEnclosed_; }
    bool RouteFound() const { return routeFound_; }
    const SearchArea& StoredArea() const { return storedArea_; }
    PathSearch& Search() { return search_; }

private:
    bool StraightLineStop(int32_t& x, int32_t& y);
    // Writes each move cell's distance to the goal into its scratch value and sorts them by it; the count.
    int32_t SortMoveCellsByGoalDistance(int32_t goalX, int32_t goalY);
    bool BestCellInArea(int32_t& x, int32_t& y) const;

    vela::mt::Coordinator* unit_ = nullptr;
    int32_t resultY_ = -1;
    int32_t resultX_ = -1;
    bool goalEnclosed_ = false;
    bool startEnclosed_ = false;
    bool routeFound_ = false;
    PathSearch search_;
    std::vector<AiPathEntry> work_;  // the cells of one line, a list of move cells
    SearchArea storedArea_;
};

CPathFinding* GetCPathFinding();
void ReleaseCPathFinding();
// Null while none exists.
CPathFinding* FindCPathFinding();

// The direction code from one cell toward another: 0 smaller x, 1 larger y, 2 larger x, 3 smaller y; -1 for the
// same cell.
int32_t GetGoalDirection(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY);
