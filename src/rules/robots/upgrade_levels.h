// A unit's six upgrade levels (kinds 0 HP, 1 EN, 2..4 armour, mobility, sight, 5 weapons; each 0..15), read and
// written as the upgrade scene does. The robot's own reads are GetUpgradeLevelOfKind and AreUpgradesAtLeast
// (rules/robots/upgrade_accessors.h).
#pragma once
#include <cstdint>
#include <span>

#include "data/coordinator.h"
#include "data/unit_rules.h"

inline constexpr int32_t kUpgradeLevelKinds = 6;

// Writes the six levels in kind order, then copies them to every linked unit (all link kinds, first unit list);
// the low nibble of byte 129 and the custom-bonus nibble stay each robot's own. Nothing is recomputed: the caller
// recomputes.
void SetUnitUpgradeLevels(vela::mt::Coordinator* unit, std::span<const uint8_t, kUpgradeLevelKinds> levels);
