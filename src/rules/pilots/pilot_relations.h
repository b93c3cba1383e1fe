// Predicates on a unit's pilot that the status panes ask: whether the unit uses its pilot's skills (the pilot's
// records exist, and its definition's byte 45 is clear or the relation table links the pilot to the unit: directly
// or through a reserved seat), whether the pilot is a linked pilot (byte 45 clear and linked), and whether the pilot
// is assigned to no unit: its record has not joined the player's forces (no join request took it in, or a transfer
// moved its record on), so the kill count it shows would not be a record of its own.
#pragma once

struct PilotObject;
namespace vela::mt {
class Coordinator;
}

bool CanUnitUsePilotSkills(const vela::mt::Coordinator* unit);
bool CanUnitUsePilotSkillsB(const vela::mt::Coordinator* unit);
bool IsPilotUnassigned(const PilotObject* pilot);
