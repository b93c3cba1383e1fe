// A unit's equipment variants as the data model lists and exchanges them: separate robot records of one family
// that a unit can switch between.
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
// The unit's variants (the unit itself among them) among the list.
void ListEquipmentVariants(Coordinator* unit, CoordinatorListMng* list, EquipmentVariantList& out);
}  // namespace vela::mt

// Puts the variant in place of the unit in use in the data model; true on success.
bool ExchangeUnitVariant(vela::mt::Coordinator* inUse, vela::mt::Coordinator* variant, CoordinatorListMng* list);
