/*
 * Lists the units that are alternative forms of one robot in a fixed order, and turns a choice
 * among them into a request to the data model. The exchange lists the variants again itself, so a
 * unit outside that list is refused before a request is posted.
 */
#include "unitdev/scenes/equipment_variants.h"

#include "data/exchange/exchange_requests.h"
#include "data/forms/shape_change_catalogue.h"
#include "data/forms/shape_change_ops.h"

namespace {

// The data model's request that makes a member of pair set 1 its pair's current form.
constexpr int16_t kPairChangeRequest = 6;

// Null units and units past the sixteenth are dropped, which keeps the count within the array.
void Put(EquipmentVariantList& out, vela::mt::Coordinator* unit) {
    if (unit != nullptr && out.count < kEquipmentVariantCapacity) out.units[static_cast<size_t>(out.count++)] = unit;
}

}  // namespace

void vela::mt::ListEquipmentVariants(Coordinator* unit, CoordinatorListMng* list, EquipmentVariantList& out) {
    out = EquipmentVariantList{};
    const int32_t robotId = Coordinator::GetRobotId(unit);
    ShapeChangeUnitBlock partners;
    if (list == nullptr || !IsPairedRobotIdSet1(robotId) || !FindPairSet1PartnerUnits(unit, *list, partners)) {
        Put(out, unit);
        return;
    }
    // The unit's own place depends on its rank in the pair: first member F and second member S are
    // listed as F, S whichever of them is asked about.
    const bool second = IsSecondOfRobotIdPairSet1(robotId);
    if (!second) Put(out, unit);
    for (uint64_t i = 0; i < partners.count; ++i) {
        if (partners.units[i] != unit) Put(out, partners.units[i]);
    }
    if (second) Put(out, unit);
}

bool ExchangeUnitVariant(vela::mt::Coordinator* inUse, vela::mt::Coordinator* variant, CoordinatorListMng* list) {
    if (inUse == nullptr || variant == nullptr) return false;
    if (variant == inUse) return true;
    EquipmentVariantList variants;
    vela::mt::ListEquipmentVariants(inUse, list, variants);
    bool listed = false;
    for (int32_t i = 0; i < variants.count; ++i) listed = listed || variants.units[static_cast<size_t>(i)] == variant;
    return listed && vela::mt::PostExchangeRequest(kPairChangeRequest, -1, vela::mt::Coordinator::GetRobotId(variant));
}
