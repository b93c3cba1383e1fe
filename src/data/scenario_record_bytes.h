// Bytes of the current scenario's record that the effect conditions read.
#pragma once
#include <cstdint>

// Bytes 11 and 12 of the current scenario's record; 0 without a valid scenario.
uint8_t GetCurrentScenarioByte11();
uint8_t GetCurrentScenarioByte12();
