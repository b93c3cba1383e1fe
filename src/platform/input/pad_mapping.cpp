/*
 * Converts one controller reading into the XInput layout without touching a device or keeping
 * state, so equal readings give equal pads. SDL is needed here only to check the numbering at
 * compile time.
 */
#include "platform/input/pad_mapping.h"

#include <SDL.h>

namespace plat::input {

// Readings are indexed by these numbers, so a shift against SDL's order would silently swap
// buttons; it breaks the build instead.
static_assert(int{kPadA} == int{SDL_CONTROLLER_BUTTON_A} && int{kPadStart} == int{SDL_CONTROLLER_BUTTON_START} &&
              int{kPadDpadRight} == int{SDL_CONTROLLER_BUTTON_DPAD_RIGHT} &&
              int{kPadLeftShoulder} == int{SDL_CONTROLLER_BUTTON_LEFTSHOULDER});
static_assert(int{kPadLeftX} == int{SDL_CONTROLLER_AXIS_LEFTX} && int{kPadRightY} == int{SDL_CONTROLLER_AXIS_RIGHTY} &&
              int{kPadTriggerRight} == int{SDL_CONTROLLER_AXIS_TRIGGERRIGHT});

int16_t NegatedAxis(int16_t value) {
    // SDL's y axes grow downwards, XInput's upwards; -(-32768) does not fit and becomes 32767.
    return value == INT16_MIN ? INT16_MAX : static_cast<int16_t>(-value);
}

// The product is computed as int, so it cannot overflow, and the division rounds down: 16384 gives
// 127, and values up to 128 still give 0.
uint8_t TriggerByte(int16_t value) { return value <= 0 ? 0 : static_cast<uint8_t>(value * 255 / 32767); }

XInputGamepad MapPadReading(const PadReading& reading) {
    struct ButtonBit {
        PadButton button;
        uint16_t bit;
    };
    // The guide button has no row, so pressing it leaves the result unchanged.
    static constexpr ButtonBit kButtonBits[] = {
        {kPadDpadUp, 0x0001},       {kPadDpadDown, 0x0002},      {kPadDpadLeft, 0x0004},
        {kPadDpadRight, 0x0008},    {kPadStart, 0x0010},         {kPadBack, 0x0020},
        {kPadLeftStick, 0x0040},    {kPadRightStick, 0x0080},    {kPadLeftShoulder, 0x0100},
        {kPadRightShoulder, 0x0200}, {kPadA, 0x1000},            {kPadB, 0x2000},
        {kPadX, 0x4000},            {kPadY, 0x8000},
    };
    XInputGamepad pad;
    for (const ButtonBit& b : kButtonBits) {
        // Bits add up: A with the pad's up direction gives 0x1001.
        if (reading.buttons[b.button]) pad.buttons = static_cast<uint16_t>(pad.buttons | b.bit);
    }
    pad.leftTrigger = TriggerByte(reading.axes[kPadTriggerLeft]);
    pad.rightTrigger = TriggerByte(reading.axes[kPadTriggerRight]);
    pad.thumbLX = reading.axes[kPadLeftX];
    // A stick pushed up reads -20000 in SDL and becomes 20000.
    pad.thumbLY = NegatedAxis(reading.axes[kPadLeftY]);
    pad.thumbRX = reading.axes[kPadRightX];
    pad.thumbRY = NegatedAxis(reading.axes[kPadRightY]);
    return pad;
}

// Compares field by field and exactly, so the smallest stick movement counts as a difference.
bool SamePad(const XInputGamepad& a, const XInputGamepad& b) {
    return a.buttons == b.buttons && a.leftTrigger == b.leftTrigger && a.rightTrigger == b.rightTrigger &&
           a.thumbLX == b.thumbLX && a.thumbLY == b.thumbLY && a.thumbRX == b.thumbRX && a.thumbRY == b.thumbRY;
}

}  // namespace plat::input
