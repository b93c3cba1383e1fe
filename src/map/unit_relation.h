// The unit rules' robot-relation change as the map windows, the scripts and the parts scene call it: a form change or
// a pair's change toward the unit of a robot id.
#pragma once
#include <cstdint>

namespace vela::mt {
class Coordinator;
}

// Changes `unit` into the unit of the robot id (a form of its set, or its pair-set-1 partner): the change is
// recorded in the shape-change state holder and the squad that held `unit` holds the new unit in its place, keeping
// its cell and layer. Without a unit the robot id is brought into its current form as the scripts' form change does
// (the holder knows which unit stands for the robot). The flags are those of the form changes
// (rules/forms/form_changes.h): 1 leaves out the linked units' refresh, 2 only tests whether the change can be made.
// True when the change was made (or, testing, could be); false, with nothing changed, for a robot id of -1, negative
// flags, no unit of the robot id, or two units that are not related.
bool TestUnitRelation(vela::mt::Coordinator* unit, int32_t robotId, int32_t flags);
