// How a game controller's reading becomes the XInput pad state: button bits, triggers scaled to a byte and the
// y axes turned to grow upwards. Kept apart from SDL so that it can be tested without a controller.
#pragma once
#include "platform/input/game_controllers.h"

#include <array>
#include <cstdint>

namespace plat::input {

// Buttons and axes in SDL's game-controller order (the .cpp checks the numbers against SDL's).
enum PadButton : int {
    kPadA, kPadB, kPadX, kPadY, kPadBack, kPadGuide, kPadStart, kPadLeftStick, kPadRightStick, kPadLeftShoulder,
    kPadRightShoulder, kPadDpadUp, kPadDpadDown, kPadDpadLeft, kPadDpadRight, kPadButtonCount
};
enum PadAxis : int { kPadLeftX, kPadLeftY, kPadRightX, kPadRightY, kPadTriggerLeft, kPadTriggerRight, kPadAxisCount };

// One reading of a controller: each button down or up, each axis as SDL reports it (y down positive, triggers
// 0..32767).
struct PadReading {
    std::array<bool, kPadButtonCount> buttons{};
    std::array<int16_t, kPadAxisCount> axes{};
};

XInputGamepad MapPadReading(const PadReading& reading);
// A y axis turned over; -32768 becomes 32767.
int16_t NegatedAxis(int16_t value);
// A trigger axis as a byte: 0 at or below 0, 255 at 32767.
uint8_t TriggerByte(int16_t value);
bool SamePad(const XInputGamepad& a, const XInputGamepad& b);

}  // namespace plat::input
