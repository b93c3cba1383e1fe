// Equipping and removing parts in a robot's part slots, as the equipment screens do it: copies are claimed from and
// given back to the parts stock, and the unit is refreshed.
#pragma once
#include <cstdint>

#include "data/coordinator.h"

// Removes the slot's current part first, claims a copy of `kind` (the pool flag set for a temporary copy), clears
// the used flag and refreshes the unit. Nothing for a slot outside 0..3 or a unit without robot data.
void EquipPartInSlot(vela::mt::Coordinator* unit, int32_t slot, int32_t kind);
// Gives the slot's copy back, clears kind, used and pool flag and refreshes the unit.
void RemovePartFromSlot(vela::mt::Coordinator* unit, int32_t slot);
