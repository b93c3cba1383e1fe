// Test control of the preparation-availability stand-in.
#pragma once
#include <cstdint>

namespace standin {

// The word GetPreparationAvailability answers (every bit set by default).
uint16_t& PreparationAvailability();

}  // namespace standin
