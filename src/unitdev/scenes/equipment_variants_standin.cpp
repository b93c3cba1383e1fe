// Stand-in: a unit has no variant but itself unless a test lists some; an exchange changes nothing in the data
// model, is counted and succeeds.
#include "unitdev/scenes/equipment_variants_standin.h"

#include <span>

namespace {

EquipmentVariantList g_testVariants;
int32_t g_exchanges = 0;

}  // namespace

void vela::mt::ListEquipmentVariants(Coordinator* unit, CoordinatorListMng*, EquipmentVariantList& out) {
    out = g_testVariants;
    if (out.count == 0 && unit != nullptr) {
        out.units[0] = unit;
        out.count = 1;
    }
}

bool ExchangeUnitVariant(vela::mt::Coordinator*, vela::mt::Coordinator*, CoordinatorListMng*) {
    ++g_exchanges;
    return true;
}

void SetEquipmentVariantsForTest(std::span<vela::mt::Coordinator* const> variants) {
    g_testVariants = EquipmentVariantList{};
    for (vela::mt::Coordinator* unit : variants) {
        if (g_testVariants.count >= kEquipmentVariantCapacity) break;
        g_testVariants.units[static_cast<size_t>(g_testVariants.count++)] = unit;
    }
}

int32_t GetVariantExchangeCount() { return g_exchanges; }

void ResetEquipmentVariantsStandin() {
    g_testVariants = EquipmentVariantList{};
    g_exchanges = 0;
}
