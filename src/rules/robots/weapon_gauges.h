// Refilling the ammunition gauges of a unit's weapons.
#pragma once
#include <cstdint>

#include "data/coordinator.h"

// Every weapon slot with a weapon of non-zero power and non-zero base ammunition gets a full gauge.
void RefillWeaponGauges(vela::mt::Coordinator* unit);
// The same for the unit and its linked units (kinds 1, 2, 4, 7, 12 with the flag, 1, 2, 7, 12 without).
void RefillLinkedWeaponGauges(vela::mt::Coordinator* unit, bool flag);
