// The AI's move map: how many cells the acting unit can reach this turn and how far (Manhattan distance) the
// farthest lies, cached for the unit's thinking. Building it also classifies every map cell's AI state for the
// searches: 0 marked, 1 free, 3 free with the following byte set, 2 a unit not hostile to the acting unit, 4 a
// hostile unit (any unit when none is acting).
#pragma once
#include <cstdint>

namespace vela::mt {
class Coordinator;
}

class CAiMoveMapManager {
public:
    CAiMoveMapManager() = default;
    // Clears the occupied marks of every cell.
    virtual ~CAiMoveMapManager();
    CAiMoveMapManager(const CAiMoveMapManager&) = delete;
    CAiMoveMapManager& operator=(const CAiMoveMapManager&) = delete;

    // Clears the cached flag and the counts of the last unit's move map.
    void ClearCache();
    // The unit's movement range into the path grid, the cells classified while nothing is cached; the reach count
    // (0 for a null unit or a unit that cannot move, which caches nothing).
    int32_t Build(vela::mt::Coordinator* unit);
    // Whether the unit reaches fewer than two cells; builds first while the reach count is 0.
    bool HasFewCells(vela::mt::Coordinator* unit);

    bool IsBuilt() const { return built_; }
    int32_t ReachCount() const { return reachCount_; }
    int32_t MaxDistance() const { return maxDistance_; }

private:
    bool built_ = false;
    int32_t reachCount_ = 0;
    int32_t maxDistance_ = 0;
};

CAiMoveMapManager* GetCAiMoveMapManager();
void ReleaseCAiMoveMapManager();
// The move map while it exists; null otherwise.
CAiMoveMapManager* FindCAiMoveMapManager();

// Rewrites the AI state byte of every map cell from its marks and the units on the map.
void ClassifyCells();
