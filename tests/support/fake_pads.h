// Fake pad sources for input tests: XInput pad states by user index and PS4 pad states by user number, read by the
// pad sets through the same calls as the real ones. Main thread only.
#pragma once
#include "app/input/ps4_pads.h"
#include "platform/input/game_controllers.h"

#include <array>

namespace testsupport {

struct FakeXInputPad {
    bool connected = false;
    plat::input::XInputState state;
};

// Pads 0-3 that FakeXInputGetState reads.
std::array<FakeXInputPad, 4>& FakeXInputPads();
uint32_t FakeXInputGetState(uint32_t userIndex, plat::input::XInputState* state);
// Sets a pad's buttons, triggers and sticks (a new packet number when anything changes) and connects it.
void SetFakeXInput(uint32_t userIndex, uint16_t buttons, uint8_t leftTrigger = 0, uint8_t rightTrigger = 0,
                   int16_t lx = 0, int16_t ly = 0, int16_t rx = 0, int16_t ry = 0);

// PS4 pad states of users 1-4 (handles are the user numbers).
std::array<PadState, 4>& FakePs4Pads();
PadDriverApi FakePs4DriverApi();

// Clears every fake pad (all disconnected).
void ResetFakePads();

}  // namespace testsupport
