// Up to four game pads read through SDL's game-controller mapping and reported in the XInput state layout the
// system's pad code reads: XInput button bits, 0..255 triggers, stick axes of -32768..32767 with positive y up.
// PS4 pads are left out: the game reads them through its own HID driver.
#pragma once
#include <cstdint>

namespace plat::input {

struct XInputGamepad {
    uint16_t buttons = 0;
    uint8_t leftTrigger = 0;
    uint8_t rightTrigger = 0;
    int16_t thumbLX = 0;
    int16_t thumbLY = 0;
    int16_t thumbRX = 0;
    int16_t thumbRY = 0;
};

struct XInputState {
    // Changes whenever the pad's state changes, as XInput's packet number does.
    uint32_t packetNumber = 0;
    XInputGamepad gamepad;
};

inline constexpr uint32_t kErrorSuccess = 0;
inline constexpr uint32_t kErrorDeviceNotConnected = 1167;

inline constexpr int kMaxXInputPads = 4;

// The state of pad userIndex (0-3): kErrorSuccess, or kErrorDeviceNotConnected (state zeroed) when no pad is
// there. Pads take the lowest free index when they are plugged in and keep it until they are unplugged.
uint32_t XInputGetState(uint32_t userIndex, XInputState* state);

// Pads were plugged in or out: the next XInputGetState looks at SDL's devices again.
void NoteControllersChanged();

}  // namespace plat::input
