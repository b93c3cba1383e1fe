// Test control of the weapon-reach stand-in.
#pragma once
#include <cstdint>

namespace standin {

// Slots whose weapons reach a target (bit n for slot n); 0 at start.
void SetReachingWeaponSlots(uint32_t mask);

}  // namespace standin
