// Image index, in a device family's button-hint pack, of one binding input (0 when the pack has no image for it).
// The 2D layer draws the hints of the active family with these and the binding getters of the input manager.
#pragma once
#include <cstdint>

int ButtonHintIndexPS4(uint32_t mask);                 // PS4 mask (family 1)
int ButtonHintIndexXInput(uint32_t mask);              // XInput mask (family 2)
int ButtonHintIndexSteam(int32_t origin);              // Steam Input origin, families 3 and 4
int ButtonHintIndexSteamPlayStation(int32_t origin);   // Steam Input origin, family 5
int ButtonHintIndexSteamXbox(int32_t origin);          // Steam Input origin, family 6
