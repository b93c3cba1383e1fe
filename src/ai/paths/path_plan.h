// The path plan turns a goal cell into the cell the acting unit moves to this turn, choosing among the grid path
// search's answers: a direct move toward the goal, a move inside a given area, or a reachable cell that simply lies
// nearer the goal. Beside it stand the small cell choices the thinker and the plan routines call directly: the
// reachable cells nearest a goal, the move cells by distance, the cells of a map edge, the best cell of a rectangle,
// the free cell nearest an occupied goal. (MoveCellAtRange, the free PlanMove and StepTowardIfCloser, which the
// thinker's default decision calls, are declared with the routines.) Distances are Manhattan distances.
#pragma once
#include "ai/paths/path_finding.h"
#include "ai/paths/search_area.h"

#include <cstdint>
#include <vector>

namespace vela::mt {
class Coordinator;
}

class CPathPlan {
public:
    virtual ~CPathPlan() = default;

    // False for a missing unit or a negative coordinate of its cell or of the goal. The area is taken when given,
    // else cleared; the result becomes -1.
    bool SetupPlan(vela::mt::Coordinator* unit, int32_t goalX, int32_t goalY, const SearchArea* area);
    // The goal kept in the work block's memory cell; the cell to move to this turn.
    bool PlanMove(vela::mt::Coordinator* unit, int32_t goalX, int32_t goalY, int32_t& x, int32_t& y);
    // 1 with the cell, -1 when nothing is found.
    int32_t PlanMoveWithArea(vela::mt::Coordinator* unit, int32_t goalX, int32_t goalY, int32_t& x, int32_t& y,
                             const SearchArea* area);
    int32_t PlanMoveCore();
    // The last plan's cell; false while there is none.
    bool GetResult(int32_t& x, int32_t& y) const;

private:
    vela::mt::Coordinator* unit_ = nullptr;
    int16_t unitX_ = -1;
    int16_t unitY_ = -1;
    int16_t goalX_ = -1;
    int16_t goalY_ = -1;
    SearchArea area_;
    int32_t resultX_ = -1;
    int32_t resultY_ = -1;
};

CPathPlan* GetCPathPlan();
void ReleaseCPathPlan();

// The cell test BestCellInRect applies.
using AiCellTest = bool (*)(int32_t x, int32_t y);

// The reachable cell nearest the goal, the nearest the unit's cell among ties, then the most diagonal: 1 found, -1
// none or a coordinate off the map.
int32_t NearestMoveCellToGoal(vela::mt::Coordinator* unit, int32_t unitX, int32_t unitY, int32_t goalX,
                              int32_t goalY, int32_t& x, int32_t& y);
// Every reachable move cell (the unit's own excepted) at the smallest distance from the goal, in move-cell order.
bool MoveCellsNearestToGoal(vela::mt::Coordinator* unit, int32_t goalX, int32_t goalY,
                            std::vector<AiCellDistance>& list);
// (MoveCellsByDistance, the acting unit's move cells by distance from a cell, is declared in ai/cells/move_cells.h.)
// The cells of an edge (101 top row, 102 right column, 103 bottom row, 104 left column) outward from (x, y).
bool EdgeCells(std::vector<AiCellDistance>& list, int32_t kind, int32_t x, int32_t y);
// -1 when the second cell is nearer the reference, 1 when the first is, 0 when both are equally near.
int32_t CompareCellDistances(int32_t x1, int32_t y1, int32_t referenceX, int32_t referenceY, int32_t x2, int32_t y2);
// Among the rectangle's cells that pass the test, the nearest the goal, then the nearest the unit's cell, then the
// first scanned (columns left to right, each top to bottom).
bool BestCellInRect(AiCellTest test, int32_t unitX, int32_t unitY, int32_t goalX, int32_t goalY, int32_t& x,
                    int32_t& y, const SearchArea& rectangle);
// The free cell nearest an occupied goal on the reference's side: the first ring of free cells around the goal
// within the reference's distance, its cells nearest the reference, the most diagonal on a tie.
bool NearestFreeCellAround(int32_t goalX, int32_t goalY, int32_t& x, int32_t& y, int32_t referenceX,
                           int32_t referenceY);
bool NearestFreeCellAroundUnit(int32_t goalX, int32_t goalY, int32_t& x, int32_t& y);
// The list's cell whose offset from the reference is most diagonal, the first on a tie; null for an empty list.
const AiCellDistance* MostDiagonalCell(const std::vector<AiCellDistance>& list, int32_t referenceX, int32_t referenceY);
