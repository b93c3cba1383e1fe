/*
 * Measures how far a unit can move and labels the map's cells for the path searches. Build runs
 * the range search before ClassifyCells, which reads the following bytes that search sets. The
 * manager keeps just the cached flag, the reach count and the largest distance; the cells
 * themselves lie in the shared path grid, so the two have to be read together.
 */
#include "ai/cells/move_map.h"

#include "ai/ai_facade.h"
#include "data/ai/ai_services.h"
#include "ai/turn/ai_work.h"
#include "ai/cells/move_range.h"
#include "data/coordinator.h"
#include "data/heap_singleton.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/roster/roster_services.h"
#include "data/roster/unit_servicer.h"

#include <algorithm>
#include <cstdlib>

namespace {

using vela::mt::Coordinator;

// The classification visits at most this many units of the map's list.
constexpr int32_t kClassifiedUnitLimit = 1024;

// Path finding compares these same numbers: it treats 1 to 3 as passable and 1 and 3 as free, so
// renumbering one side breaks the other.
constexpr int32_t kStateMarked = 0;
constexpr int32_t kStateFree = 1;
constexpr int32_t kStateFriendly = 2;
constexpr int32_t kStateFreeFollowing = 3;
constexpr int32_t kStateHostile = 4;

}  // namespace

CAiMoveMapManager::~CAiMoveMapManager() { ClearCellOccupied(); }

void CAiMoveMapManager::ClearCache() {
    built_ = false;
    reachCount_ = 0;
    maxDistance_ = 0;
}

int32_t CAiMoveMapManager::Build(Coordinator* unit) {
    if (unit == nullptr) return 0;
    ClearCellOccupied();
    ClearPathGrid();
    const int32_t count = ComputeUnitMoveRange(unit);
    // While a map is cached this call keeps the states as they are; ClearCache is what makes Build
    // classify again.
    if (!built_) ClassifyCells();
    if (count > 0) {
        built_ = true;
        reachCount_ = count;
        vela::mt::FillGridSet();  // the scratch marks of the cell grid
    }
    maxDistance_ = 0;
    const int32_t x = vela::mt::GetMapCellX(unit);
    const int32_t y = vela::mt::GetMapCellY(unit);
    const auto grid = GetPathGrid();
    for (int32_t i = 0; i < std::min(reachCount_, kAiPathGridSize); ++i) {
        const AiPathEntry& entry = grid[static_cast<std::size_t>(i)];
        // From (4, 4), an entry at (6, 3) counts 2 + 1 = 3.
        maxDistance_ = std::max(maxDistance_, std::abs(entry.x - x) + std::abs(entry.y - y));
    }
    return reachCount_;
}

bool CAiMoveMapManager::HasFewCells(Coordinator* unit) {
    // A unit without any reachable cell leaves the count at 0, so each call builds again.
    if (reachCount_ == 0) Build(unit);
    return reachCount_ < 2;
}

CAiMoveMapManager* GetCAiMoveMapManager() { return HeapSingleton<CAiMoveMapManager>::Get(); }
void ReleaseCAiMoveMapManager() { HeapSingleton<CAiMoveMapManager>::Destroy(); }
CAiMoveMapManager* FindCAiMoveMapManager() {
    return HeapSingleton<CAiMoveMapManager>::Exists() ? HeapSingleton<CAiMoveMapManager>::Get() : nullptr;
}

void ClassifyCells() {
    RebuildCellOccupied();
    // The pass over the units below tests the states written here, so this one has to finish
    // first.
    for (int32_t y = 0; y < GetMapHeight(); ++y) {
        for (int32_t x = 0; x < GetMapWidth(); ++x) {
            const int32_t state = IsCellMarked(x, y)                ? kStateMarked
                                  : GetCellFollowingByte(x, y) != 0 ? kStateFreeFollowing
                                                                    : kStateFree;
            SetCellState(x, y, state);
        }
    }
    Coordinator* acting = GetAiWork().currentUnit;
    vela::mt::ListCoordIterator it(vela::mt::GetUnitListOnMap());
    int32_t visited = 0;
    for (Coordinator* unit = it.Current(); unit != nullptr && visited < kClassifiedUnitLimit;
         unit = it.Next(), ++visited) {
        const int32_t x = vela::mt::GetMapCellX(unit);
        const int32_t y = vela::mt::GetMapCellY(unit);
        // Where several units share a cell, the first in the list decides its state.
        if (!IsCellState13(x, y)) continue;  // outside the map, marked, or taken by a unit already
        const bool hostile = acting == nullptr || IsValidAiTarget(acting, unit);
        SetCellState(x, y, hostile ? kStateHostile : kStateFriendly);
    }
}
