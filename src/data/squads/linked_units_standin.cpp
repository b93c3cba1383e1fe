// Stand-in: no unit is linked to another yet, so the collection is the unit alone.
#include "data/squads/linked_units.h"

int32_t CollectLinkedUnits(vela::mt::Coordinator* unit, CoordinatorListMng& target, int32_t) {
    target.Clear();
    if (unit == nullptr) return 0;
    target.Append(unit);
    return target.Count();
}
