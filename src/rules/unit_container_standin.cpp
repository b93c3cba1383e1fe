// Stand-in: no game is loaded, so the unit container is empty and no robot has a name.
#include "rules/unit_container.h"

#include "data/coordinator.h"

int CollectContainerUnits(CoordinatorListMng& list) {
    list.Clear();
    return 0;
}

vela::mt::Coordinator* FindUnitByRobotId(int32_t) { return nullptr; }

const char* GetRobotNameById(int32_t) { return "ーーーー"; }
