// Stand-in: no unit is switched to another form; the units asked about are kept for tests.
#include "data/services/unit_robots.h"

#include "data/lists/list_iterators.h"
#include "data/lists/unit_list_mng.h"
#include "data/services/unit_robots_standin.h"

bool NormaliseUnitRobots(CoordinatorListMng& units) {
    auto& seen = standin::NormalisedUnits();
    seen.clear();
    vela::mt::ListCoordIterator walk(units);
    for (vela::mt::Coordinator* unit = walk.Current(); unit != nullptr; unit = walk.Next()) seen.push_back(unit);
    return false;
}

namespace standin {
std::vector<vela::mt::Coordinator*>& NormalisedUnits() {
    static std::vector<vela::mt::Coordinator*> units;
    return units;
}
}  // namespace standin
