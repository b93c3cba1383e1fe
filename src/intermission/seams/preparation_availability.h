// Which functions of the sortie preparation are open now.
#pragma once
#include <cstdint>

// Bits 0..6 and 10..15 always set; bits 7, 8 and 9 clear while the preparation's first, second or third lock is on.
uint16_t GetPreparationAvailability();
