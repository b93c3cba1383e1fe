// The unit rules' robot-relation change as the map windows call it after a unit swap in the after-move menu.
#pragma once
#include <cstdint>

namespace vela::mt {
class Coordinator;
}

// With kind 1 the unit changes, within its squad, into the unit of the robot id (a form change or a unit swap);
// true when it happened.
bool TestUnitRelation(vela::mt::Coordinator* unit, int32_t robotId, int32_t kind);
