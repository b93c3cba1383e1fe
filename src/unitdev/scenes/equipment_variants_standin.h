// Controls of the equipment-variant stand-in: the variants a unit lists and the exchanges asked for.
#pragma once
#include <span>

#include "unitdev/scenes/equipment_variants.h"

// The variants every unit lists from now on (an empty span: each unit alone).
void SetEquipmentVariantsForTest(std::span<vela::mt::Coordinator* const> variants);
int32_t GetVariantExchangeCount();
void ResetEquipmentVariantsStandin();
