/*
 * Keeps one shared list of the units on the map and refills it on demand. The marking calls only
 * set bits in a shared refresh byte; the next GetUnitListOnMap sees bit 0, clears it and runs
 * Rebuild. A direct Rebuild leaves that byte alone, so a set bit still causes another refill.
 */
#include "data/onmap/unit_list_on_map.h"

#include "data/crews/pilot_relation.h"
#include "data/director/director_of_coordinator.h"
#include "data/lists/coordinator_finder.h"
#include "data/records/data_model_state.h"

namespace vela::mt {

namespace {
UnitListOnMap* g_unitListOnMap = nullptr;
}

UnitListOnMap* UnitListOnMap::Instance() {
    if (g_unitListOnMap == nullptr) g_unitListOnMap = new UnitListOnMap();
    return g_unitListOnMap;
}

void UnitListOnMap::DestroyInstance() {
    delete g_unitListOnMap;
    g_unitListOnMap = nullptr;
}

bool UnitListOnMap::Rebuild() {
    // Emptied before the early returns, so a failed rebuild leaves an empty list, not the earlier
    // units.
    list_.Clear();
    list_.ResetCursor();
    DirectorOfCoordinator* director = FindDirector();
    if (director == nullptr) return false;
    CoordinatorListMng placed;
    if (!CoordinatorFinder(&director->GetCoordinatorList()).CollectDeployedUnits(placed)) return false;
    PilotRelationInfo* relations = PilotRelationInfo::Instance();
    ListCoordIterator it(&placed);
    for (Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next()) {
        if (!relations->IsLinkedToReserved(unit)) list_.Append(unit);
    }
    return !list_.IsEmpty();
}

CoordinatorListMng& GetUnitListOnMap() {
    UnitListOnMap* onMap = UnitListOnMap::Instance();
    uint8_t& refresh = GetDataModelState().unitListRefresh;
    if ((refresh & 1) != 0) {
        // Only bit 0 is consumed here: 0x0d becomes 0x0c, so bits 2 and 3 stay set.
        refresh = static_cast<uint8_t>(refresh & ~1);
        onMap->Rebuild();
    }
    return onMap->GetList();
}

void MarkUnitListsDirty() { GetDataModelState().unitListRefresh |= 0x0d; }
void MarkAllUnitListsDirty() { GetDataModelState().unitListRefresh = 0xff; }

}  // namespace vela::mt
