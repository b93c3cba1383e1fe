// The data model's form of the linked-unit collection, over the unit rules' collection by link kind.
#include "data/squads/linked_units.h"

#include <array>

#include "data/unit_rules.h"

int32_t CollectLinkedUnits(vela::mt::Coordinator* unit, CoordinatorListMng& target, int32_t flag) {
    target.Clear();
    if (unit == nullptr) return 0;
    std::array<LinkedUnitEntry, kLinkedUnitCapacity> entries{};
    const int32_t count = vela::mt::CollectLinkedUnits(unit, entries, kLinkMaskAllWithSelf, flag);
    for (int32_t i = 0; i < count; ++i) target.Append(entries[static_cast<size_t>(i)].unit);
    return target.Count();
}
