// The roster operations of the unit entry that are the entry's own, over the data model's records and the unit rules:
// the version-up marks of the runtime records, the form variants, the fixed crew pairs, the linked units of a new
// entry, the layer pass over the added units and the training reset.
#pragma once
#include <cstdint>

#include "script/entry/unit_entry_model.h"

namespace vela::mt {
class Coordinator;
}

// The version-up mark: bit 0 of the event flag byte of the robot's (robot true) or the pilot's runtime record.
// Nothing for an id without a record; a robot or pilot without one is never marked.
void SetEntryVersionUpMark(bool robot, int32_t id, bool on);
bool IsEntryVersionUpMarkSet(bool robot, int32_t id);
// When the player has no unit of the robot but one of another form of it (a robot of the same robot number), the
// robot id becomes that form and the second robot id the second robot's form of the same form number, when it has
// one. The ids stay otherwise.
void ResolveEntryFormVariant(int32_t& robotId, int32_t& secondRobotId);
// Whether the robot or the pilot sits in a crew of the pilot relation table.
bool IsFixedEntryPilotRobotPair(int32_t robotId, int32_t pilotId);
// Whether a second-list unit of the robot has linked units (other forms, combination partners).
bool IsLinkedEntryRobotId(int32_t robotId);
// The unit's linked units in both of the director's lists, without the unit itself.
void CollectLinkedRobotUnits(vela::mt::Coordinator* unit, EntryUnitList& out);
// Every unit linked to the unit gets the refresh-pass mark of its robot record.
void MarkLinkedUnitsHandled(vela::mt::Coordinator* unit);
// For each added unit in a squad: a unit without a group record attaches its linked units; when its robot is on the
// map and the squad's cell asks for another layer, the layer changes at once (animate false, a squad aboard a
// carrier, no animation for the change) or the squad's animation byte takes the layer change. True when an animation
// was started.
bool UpdateAddedUnitLayers(const EntryUnitList& added, bool animate);
// The second-list unit of the pilot: its skill programs refunded and cleared, its values refreshed; false when there
// is no such unit.
bool ResetPilotTraining(int32_t pilotId);
