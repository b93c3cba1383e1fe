// The units the event layer creates for the opposing sides, released together.
#pragma once
#include "data/coordinator.h"

namespace vela::mt {

class EnemyUnitList {
public:
    // Created on first use.
    static EnemyUnitList* Instance();
    // Deletes it; the next Instance makes a new one.
    static void DestroyInstance();
    virtual ~EnemyUnitList() = default;

    // The enemy units.
    CoordinatorListMng& GetList() { return list_; }

private:
    CoordinatorListMng list_;
};

}  // namespace vela::mt
