// The AI's flag word: bit 2 is set while the path finding's destination is decided. The data model's start-up
// clears its low 21 bits and keeps the high 11.
#pragma once
#include <cstdint>

uint32_t& GetAiFlagWord();
bool IsAiDestinationDecided();
