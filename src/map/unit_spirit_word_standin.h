// Test control of the unit spirit-word stand-in.
#pragma once
#include <cstdint>

namespace standin {

// The word every unit answers; 0 until a test sets another.
void SetUnitPilotSpiritWord(uint32_t word);

}  // namespace standin
