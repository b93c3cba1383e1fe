// The main sequence's state: the top-level state machine's current state number.
#pragma once
#include <cstdint>

uint32_t GetMainSequence();
