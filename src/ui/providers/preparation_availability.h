// Which functions of the sortie preparation are open now.
#pragma once
#include <cstdint>

// Bits 0..6 and 10..15 always set; bits 7, 8 and 9 clear while the intermission's parts, equipment-change or training
// item is disabled (the top scene's item availability, intermission/topmenu/top_scene.cpp).
uint16_t GetPreparationAvailability();
