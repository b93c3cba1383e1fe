#include "unitdev/shop/shop_robot_unit.h"

// No unit is added or removed: a robot on sale then has no preview unit and the shop refuses to sell it.
void AddOrRemoveRobotUnit(int32_t /*mode*/, int32_t /*robotId*/) {}
