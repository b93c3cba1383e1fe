// Stand-in: no map list of its own; the units on the map are the director's deployed units, and there is no
// terrain (every cell has height 0).
#include "data/squads/units_on_map.h"

#include "data/director/director_of_coordinator.h"
#include "data/lists/coordinator_finder.h"

namespace vela::mt {

void GetUnitListOnMap(CoordinatorListMng& out) {
    out.Clear();
    DirectorOfCoordinator* director = FindDirector();
    if (director == nullptr) return;
    CoordinatorFinder finder(&director->GetCoordinatorList());
    finder.CollectDeployedUnits(out);
}

}  // namespace vela::mt

float GetMapCellHeight(int32_t, int32_t) { return 0.0f; }
