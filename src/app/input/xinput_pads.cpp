/*
 * Polls XInput pads once per update, keeping this frame's state and the last one's so that presses
 * and releases come from comparing the two. A pad whose read fails is blanked and then left alone
 * for a count of updates before it is probed again. The set updates its pads first and then, when
 * the current one is not connected, gives control to the lowest-indexed connected pad with
 * activity. Until CreatePads has run, the set's Update does nothing.
 */
#include "app/input/xinput_pads.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kXInputRetryFrames = 40;

// Measures the stick's length, not each axis: 6000, 6000 has a length of about 8485 and is outside
// the left dead zone of 7849, though XInputMaskHeld reports no direction for it.
bool StickOutside(int16_t x, int16_t y, int32_t deadZone) {
    const double m = std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y);
    return m > deadZone;
}

bool SticksOutside(const plat::input::XInputGamepad& pad) {
    return StickOutside(pad.thumbLX, pad.thumbLY, kXInputLeftThumbDeadZone) ||
           StickOutside(pad.thumbRX, pad.thumbRY, kXInputRightThumbDeadZone);
}

// A stick scaled so that the dead zone's edge gives 0 and full deflection a length of 1.0; y grows downwards.
StickValue ScaledStick(int16_t x, int16_t y, int32_t deadZone, float factor) {
    StickValue v;
    const float m = std::sqrt(static_cast<float>(x) * x + static_cast<float>(y) * y);
    if (m <= static_cast<float>(deadZone)) return v;
    // The clamp holds diagonals, which can exceed 32767, to a length of 1.0. The factor is 1 /
    // (32767 - dead zone): a left x of 20000 with y at 0 gives 12151 * 4.0131632e-05, about 0.49.
    const float s = (std::min(m, 32767.0f) - static_cast<float>(deadZone)) * factor;
    v.x = static_cast<float>(x) / m * s;
    v.y = -(static_cast<float>(y) / m * s);
    return v;
}

}  // namespace

bool XInputMaskHeld(const plat::input::XInputGamepad& pad, uint32_t mask) {
    switch (mask) {
        case kXInputMaskLeftTrigger: return pad.leftTrigger >= kXInputTriggerThreshold;
        case kXInputMaskRightTrigger: return pad.rightTrigger >= kXInputTriggerThreshold;
        case kXInputMaskLeftStickUp: return pad.thumbLY > kXInputLeftThumbDeadZone;
        case kXInputMaskLeftStickDown: return pad.thumbLY < -kXInputLeftThumbDeadZone;
        case kXInputMaskLeftStickLeft: return pad.thumbLX < -kXInputLeftThumbDeadZone;
        case kXInputMaskLeftStickRight: return pad.thumbLX > kXInputLeftThumbDeadZone;
        case kXInputMaskRightStickUp: return pad.thumbRY > kXInputRightThumbDeadZone;
        case kXInputMaskRightStickDown: return pad.thumbRY < -kXInputRightThumbDeadZone;
        case kXInputMaskRightStickLeft: return pad.thumbRX < -kXInputRightThumbDeadZone;
        case kXInputMaskRightStickRight: return pad.thumbRX > kXInputRightThumbDeadZone;
        // Button bits may be combined and one held bit is enough. Trigger and direction masks have
        // to come alone: a combination such as 0x50000 matches no case and is above 0xFFFF, so it
        // gives false.
        default: return mask <= 0xFFFF && (pad.buttons & mask) != 0;
    }
}

void XInputDevicePad::Update() {
    disconnectedThisFrame = 0;
    activity = 0;
    leftStick = {};
    rightStick = {};
    statePrevious = state;
    plat::input::XInputState fresh;
    if (connected != 0) {
        const uint32_t result = getState_(userIndex, &fresh);
        if (result != plat::input::kErrorSuccess) {
            // A failed read disconnects whatever its packet number says.
            connected = 0;
            disconnectedThisFrame = 1;
            retryFrames = kXInputRetryFrames;
            // Blanking the state while statePrevious keeps the last one makes held buttons read as
            // released in this frame.
            state = plat::input::XInputState{};
        } else if (fresh.packetNumber == state.packetNumber) {
            activity = SticksOutside(state.gamepad) ? 1 : 0;
            state = fresh;
        } else {
            const plat::input::XInputGamepad& a = state.gamepad;
            const plat::input::XInputGamepad& b = fresh.gamepad;
            activity = SticksOutside(a) || SticksOutside(b) || a.buttons != b.buttons ||
                               a.leftTrigger != b.leftTrigger || a.rightTrigger != b.rightTrigger || b.buttons != 0 ||
                               b.leftTrigger != 0 || b.rightTrigger != 0
                           ? 1
                           : 0;
            state = fresh;
        }
    } else if (retryFrames > 0) {
        --retryFrames;
    } else if (getState_(userIndex, &fresh) != plat::input::kErrorSuccess) {
        retryFrames = kXInputRetryFrames;
    } else {
        // An empty previous state makes buttons already down at connection count as pressed;
        // activity stays 0 until a later update.
        statePrevious = plat::input::XInputState{};
        state = fresh;
        connected = 1;
    }
    if (connected != 0) {
        const plat::input::XInputGamepad& pad = state.gamepad;
        leftStick = ScaledStick(pad.thumbLX, pad.thumbLY, kXInputLeftThumbDeadZone, 4.0131632e-05f);
        rightStick = ScaledStick(pad.thumbRX, pad.thumbRY, kXInputRightThumbDeadZone, 4.1531690e-05f);
    }
}

XInputPadSet::XInputPadSet() : getState(plat::input::XInputGetState) {}

void XInputPadSet::CreatePads() {
    padsCreated = 1;
    for (uint32_t i = 0; i < pads.size(); ++i) pads[i] = std::make_unique<XInputDevicePad>(i, getState);
}

void XInputPadSet::Update() {
    if (padsCreated == 0) return;
    for (const auto& pad : pads) pad->Update();
    // A connected current pad keeps control even while it is idle and others are used.
    if (CurrentPad()->connected != 0) return;
    for (std::size_t i = 0; i < pads.size(); ++i) {
        if (pads[i]->connected != 0 && pads[i]->activity != 0) {
            currentPad = static_cast<int32_t>(i);
            return;
        }
    }
}

bool XInputPadSet::IsPresent() const {
    if (focused == 0 || padsCreated == 0) return false;
    return std::any_of(pads.begin(), pads.end(), [](const auto& pad) { return pad->connected != 0; });
}
