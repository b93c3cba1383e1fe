// Predicates on a unit's pilot that the status panes ask: whether the pilot is linked to the unit (its relation
// entry lets the unit use the pilot's skills), and whether the pilot is assigned to no unit.
#pragma once

struct PilotObject;
namespace vela::mt {
class Coordinator;
}

bool CanUnitUsePilotSkillsB(const vela::mt::Coordinator* unit);
bool IsPilotUnassigned(const PilotObject* pilot);
