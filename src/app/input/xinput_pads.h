// Up to four XInput pads (SDL game controllers in the XInput state layout). The pad at index 0 drives the game
// whenever it is connected; otherwise the first pad that shows activity takes over and keeps control until it is
// unplugged. A missing pad is probed once every 41 frames. Main thread only.
#pragma once
#include "platform/input/game_controllers.h"

#include <array>
#include <cstdint>
#include <memory>

struct StickValue {
    float x = 0;
    float y = 0;  // negative up
};

// Dead zones of the stick axes and the trigger threshold, in XInput units.
inline constexpr int32_t kXInputLeftThumbDeadZone = 7849;
inline constexpr int32_t kXInputRightThumbDeadZone = 8689;
inline constexpr uint8_t kXInputTriggerThreshold = 30;

// Masks beyond the XInput button bits: triggers and stick directions.
inline constexpr uint32_t kXInputMaskLeftTrigger = 0x10000;
inline constexpr uint32_t kXInputMaskRightTrigger = 0x20000;
inline constexpr uint32_t kXInputMaskLeftStickUp = 0x40000;
inline constexpr uint32_t kXInputMaskLeftStickDown = 0x80000;
inline constexpr uint32_t kXInputMaskLeftStickLeft = 0x100000;
inline constexpr uint32_t kXInputMaskLeftStickRight = 0x200000;
inline constexpr uint32_t kXInputMaskRightStickUp = 0x400000;
inline constexpr uint32_t kXInputMaskRightStickDown = 0x800000;
inline constexpr uint32_t kXInputMaskRightStickLeft = 0x1000000;
inline constexpr uint32_t kXInputMaskRightStickRight = 0x2000000;

// How the pad set reads a pad (plat::input::XInputGetState; tests give fakes).
using XInputGetStateFn = uint32_t (*)(uint32_t userIndex, plat::input::XInputState* state);

// Whether a binding mask is held in a pad state.
bool XInputMaskHeld(const plat::input::XInputGamepad& pad, uint32_t mask);

class XInputDevicePad {
public:
    XInputDevicePad(uint32_t userIndex, XInputGetStateFn getState) : userIndex(userIndex), getState_(getState) {}
    virtual ~XInputDevicePad() = default;
    virtual void Update();

    bool IsHeld(uint32_t mask) const { return XInputMaskHeld(state.gamepad, mask); }
    bool IsPressed(uint32_t mask) const { return IsHeld(mask) && !XInputMaskHeld(statePrevious.gamepad, mask); }
    bool IsReleased(uint32_t mask) const { return !IsHeld(mask) && XInputMaskHeld(statePrevious.gamepad, mask); }

    uint32_t userIndex;
    plat::input::XInputState state;
    plat::input::XInputState statePrevious;
    uint8_t connected = 0;
    uint8_t disconnectedThisFrame = 0;
    uint8_t activity = 0;
    int32_t retryFrames = 0;
    StickValue leftStick;
    StickValue rightStick;

private:
    XInputGetStateFn getState_;
};

class XInputPadSet {
public:
    XInputPadSet();
    void CreatePads();
    void Update();
    bool IsPresent() const;
    void OnFocusMessage(bool gained) { focused = gained ? 1 : 0; }
    // The pad that drives the game (null before CreatePads).
    XInputDevicePad* CurrentPad() const { return pads[static_cast<std::size_t>(currentPad)].get(); }

    std::array<std::unique_ptr<XInputDevicePad>, plat::input::kMaxXInputPads> pads;
    int32_t currentPad = 0;
    uint8_t padsCreated = 0;
    uint8_t focused = 1;
    XInputGetStateFn getState;  // set before CreatePads
};

// The XInput pad set, created on first use (input_devices.h).
XInputPadSet& GetXInputPadSet();
