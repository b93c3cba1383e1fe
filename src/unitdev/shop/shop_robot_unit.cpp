/*
 * Filters out robot id -1 and unknown modes, then passes the mode on unchanged as the kind of one
 * single unit entry.
 */
#include "unitdev/shop/shop_robot_unit.h"

#include "script/entry/unit_entry_executor.h"
#include "script/entry/unit_entry_record.h"

// The modes are the entry kinds.
static_assert(kShopRobotUnitAdd == kEntryNew && kShopRobotUnitRemove == kEntryErase);

void AddOrRemoveRobotUnit(int32_t mode, int32_t robotId) {
    if (robotId == -1 || (mode != kShopRobotUnitAdd && mode != kShopRobotUnitRemove)) return;
    ExecuteSingleUnitEntry(mode, robotId, -1, 0, -1, 0, 0, -1, 0, 0, 0);
}
