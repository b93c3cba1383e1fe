// Changing a unit into another form of its robot, or separating a combined pair: the unit that stands for the
// robot is found in the main unit list, the change is checked and recorded in the shape-change state holder, and
// the units and squads are brought up to date. Every operation answers false (null) and changes nothing when a
// unit, option or permission is missing.
#pragma once
#include <cstdint>

#include "data/unit_rules.h"

class CoordinatorListMng;

namespace vela::mt {
class Coordinator;
}
namespace rask::mt {
class TagDun;
}

// Flags of the form-change operations.
inline constexpr uint32_t kFormChangeNoLinkedRefresh = 1u << 0;
inline constexpr uint32_t kFormChangeTestOnly = 1u << 1;  // answer whether it would work; change nothing
inline constexpr uint32_t kFormChangePassedOn = 1u << 2;

// Targets reached through an intermediate form: {target robot id, intermediate robot id}.
struct IntermediateForm {
    int32_t target;
    int32_t intermediate;
};
inline constexpr IntermediateForm IntermediateFormTable[4] = {
    {0x23F00503, 0x23F00403},
    {0x23F00703, 0x23F00603},
    {0x23F00803, 0x23F00403},
    {0x23F00903, 0x23F00603},
};

// Carries out a change of kind 3 (forms), 4 (pair set 1) or 5 (pair set 1, second to first) from unit into
// target, which is appended to the result list.
bool ExecuteShapeChange(vela::mt::Coordinator* unit, vela::mt::Coordinator* target, int32_t kind,
                        CoordinatorListMng& result, uint32_t flags);
// Makes the robot id the current form of its robot.
bool ChangeUnitToForm(int32_t robotId, CoordinatorListMng& result, uint32_t flags);
// ChangeUnitToForm; failing that, through the intermediate form of the id (the result then holds only the units of
// the second change).
bool ChangeUnitToFormVia(int32_t robotId, CoordinatorListMng& result, uint32_t flags);
// Whether the squad form change of the robot id would work (ChangeUnitToFormVia with flags 6).
bool SquadFormChangeTest(int32_t robotId);
// Separates the pair whose first member carries the robot id; the owning squad of that unit, or null.
rask::mt::TagDun* SeparatePairUnit(int32_t robotId, uint32_t flags);
rask::mt::TagDun* SeparatePairUnitDirect(int32_t robotId, uint32_t flags, CoordinatorListMng& result);
// The robot id of the unit's pair-set-1 first-member unit when that is another unit and the unit's squad stands on a
// cell with a movement class; -1 otherwise.
int32_t GetPairFirstRobotIdIfMovable(vela::mt::Coordinator* unit);
// The unit of the triple-form pilot back in its triple's base form when it is in another form.
void ResetTripleFormOfPilot();
// Resets the unit's robot state (43) and exchanges the squad coordinates of the two units; true.
bool SwapSquadCoordinatesAfterChange(rask::mt::TagDun* tagA, vela::mt::Coordinator* unitA, int32_t value,
                                     vela::mt::Coordinator* unit, int32_t value2);
