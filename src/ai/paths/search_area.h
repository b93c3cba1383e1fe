// The search area of the grid path search: before a route search the AI bounds it to a rectangle around the unit
// and its goal that reaches, on each side, one line beyond the nearest completely open row or column. The same
// scans make the enclosure test (CPathFinding::IsEnclosed): a cell that cannot be reached from the nearest border of
// its own rectangle is enclosed. Also the ring search for free cells at growing distances around a cell.
//
// A cell is open when it lies on the map in state 1, 2 or 3; free in state 1 or 3. Nothing here changes a cell.
#pragma once
#include "ai/cells/move_cells.h"
#include "ai/paths/path_finding.h"

#include <cstdint>
#include <vector>

namespace vela::mt {
class Coordinator;
}

class CMtAi_ReadyToPathFinding {
public:
    // Why Prepare failed.
    static constexpr int32_t kNoFreeGoal = 1;
    static constexpr int32_t kUnitStuck = 2;

    CMtAi_ReadyToPathFinding();
    virtual ~CMtAi_ReadyToPathFinding() = default;

    // 1 with the area computed, -1 when the inner box cannot be formed (the failure reason says why). A given area
    // is taken only when its left and right sides are set.
    int32_t Prepare(vela::mt::Coordinator* unit, int32_t goalY, int32_t goalX, const SearchArea* given);
    void GetArea(SearchArea& area) const;
    // False outside the map or when no side can be found; otherwise the area around the one cell.
    bool ComputeAreaAroundCell(int32_t y, int32_t x, SearchArea& area);

    int32_t FailureReason() const { return failureReason_; }

private:
    bool SetInnerBox();
    bool NearestFreeCellInArea(int32_t& x, int32_t& y);
    void ComputeSides();
    void Refine();

    vela::mt::Coordinator* unit_ = nullptr;
    int32_t unitY_ = -1;
    int32_t unitX_ = -1;
    int32_t goalY_ = -1;
    int32_t goalX_ = -1;
    bool areaGiven_ = false;
    SearchArea given_;
    int32_t failureReason_ = 0;
    int32_t top_ = -1;
    int32_t bottom_ = -1;
    int32_t left_ = -1;
    int32_t right_ = -1;
    int16_t x0_ = 0;
    int16_t y0_ = 0;
    int16_t x1_ = 0;
    int16_t y1_ = 0;
    std::vector<AiCellDistance> cells_;
};

CMtAi_ReadyToPathFinding* GetCMtAi_ReadyToPathFinding();
void ReleaseCMtAi_ReadyToPathFinding();

// The free cells at the first distance from `first` on (below the larger map side) that holds any, each with an
// open side when `needOpenSide`; appended to the list. False (nothing found, or `first` below 1) leaves it as it was.
bool CellsAtDistance(int32_t x, int32_t y, std::vector<AiCellDistance>& list, int32_t first, int32_t& reached,
                     bool needOpenSide);
// At least n of the four neighbours are open (off-map neighbours are closed).
bool HasOpenSides(int32_t x, int32_t y, int32_t n);
