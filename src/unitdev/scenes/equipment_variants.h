// A unit's equipment variants as the data model lists and exchanges them: the robots of a pair of pair set 1 are
// separate robot records of one family, flown by one pilot, of which one at a time is the current form (a key of the
// shape-change state holder). The variant in use is the current form; exchanging makes another member current.
#pragma once
#include <array>
#include <cstdint>

#include "data/coordinator.h"

inline constexpr int32_t kEquipmentVariantCapacity = 16;

struct EquipmentVariantList {
    std::array<vela::mt::Coordinator*, kEquipmentVariantCapacity> units{};
    int32_t count = 0;
};

namespace vela::mt {
// The unit's variants among the list, in the pair's order (first member first), the unit itself among them: the unit
// and the units of the list that carry its pair-set-1 partner robots. A unit outside pair set 1, or without a list,
// is its only variant; a null unit has none.
void ListEquipmentVariants(Coordinator* unit, CoordinatorListMng* list, EquipmentVariantList& out);
}  // namespace vela::mt

// Makes the variant the current form in the data model (a shape-change request for its robot); true on success.
// The unit in use itself needs no change (true). False, with nothing changed, for a null unit, for a unit that is not
// among the variants of the unit in use in the list, or when the data model refuses.
bool ExchangeUnitVariant(vela::mt::Coordinator* inUse, vela::mt::Coordinator* variant, CoordinatorListMng* list);
