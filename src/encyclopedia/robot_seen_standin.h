// Test controls of the BGM-unlock stand-in.
#pragma once
#include <cstdint>

namespace standin {

// Calls since the last reset.
int32_t UnitBgmUnlocks();
void ResetUnitBgmUnlocks();

}  // namespace standin
