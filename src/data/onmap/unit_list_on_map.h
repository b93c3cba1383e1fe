// The units that stand on the map now: the placed units less the sub units whose crew's main seat is vacant. The
// list is only as fresh as its last rebuild; GetUnitListOnMap rebuilds it when the unit lists were marked dirty.
#pragma once
#include "data/coordinator.h"

namespace vela::mt {

class UnitListOnMap {
public:
    static UnitListOnMap* Instance();
    static void DestroyInstance();
    virtual ~UnitListOnMap() = default;

    CoordinatorListMng& GetList() { return list_; }
    // Refills the list from the director's units; false without director or when nothing stands on the map.
    bool Rebuild();

private:
    UnitListOnMap() = default;
    CoordinatorListMng list_;
};

// The units on the map, rebuilt first when bit 0 of the unit-list refresh byte is set (the bit is then cleared).
CoordinatorListMng& GetUnitListOnMap();
// Sets bits 0, 2 and 3 of the unit-list refresh byte.
void MarkUnitListsDirty();
// Sets every bit of the unit-list refresh byte (the end of an event view or of a shot-down sequence).
void MarkAllUnitListsDirty();

}  // namespace vela::mt
