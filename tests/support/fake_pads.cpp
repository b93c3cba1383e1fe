/*
 * Keeps four XInput pads and four PS4 pads in function-local statics, which tests fill and
 * driver-shaped functions read. There is no locking. ResetFakePads should run between tests,
 * because the tables last as long as the program.
 */
#include "support/fake_pads.h"

namespace testsupport {

std::array<FakeXInputPad, 4>& FakeXInputPads() {
    static std::array<FakeXInputPad, 4> pads;
    return pads;
}

uint32_t FakeXInputGetState(uint32_t userIndex, plat::input::XInputState* state) {
    *state = plat::input::XInputState{};
    // The range test comes first, so an index of 4 or more never reaches the array. On this path
    // the caller gets a cleared state.
    if (userIndex >= 4 || !FakeXInputPads()[userIndex].connected) return plat::input::kErrorDeviceNotConnected;
    *state = FakeXInputPads()[userIndex].state;
    return plat::input::kErrorSuccess;
}

void SetFakeXInput(uint32_t userIndex, uint16_t buttons, uint8_t leftTrigger, uint8_t rightTrigger, int16_t lx,
                   int16_t ly, int16_t rx, int16_t ry) {
    FakeXInputPad& pad = FakeXInputPads()[userIndex];
    const plat::input::XInputGamepad g{buttons, leftTrigger, rightTrigger, lx, ly, rx, ry};
    const plat::input::XInputGamepad& old = pad.state.gamepad;
    if (g.buttons != old.buttons || g.leftTrigger != old.leftTrigger || g.rightTrigger != old.rightTrigger ||
        g.thumbLX != old.thumbLX || g.thumbLY != old.thumbLY || g.thumbRX != old.thumbRX || g.thumbRY != old.thumbRY) {
        // Must run before the new state is stored, because `old` refers to the pad itself. Setting
        // identical values twice leaves the number unchanged.
        ++pad.state.packetNumber;
    }
    pad.state.gamepad = g;
    pad.connected = true;
}

std::array<PadState, 4>& FakePs4Pads() {
    static std::array<PadState, 4> pads;
    return pads;
}

PadDriverApi FakePs4DriverApi() {
    PadDriverApi api;
    api.init = [] { return int32_t{0}; };
    // The user number becomes the handle unchecked; readState rejects those outside 1-4 and maps
    // handle 1 to entry 0.
    api.open = [](int32_t user, int32_t, int32_t) { return user; };
    api.readState = [](int32_t handle, PadState* state) {
        if (handle < 1 || handle > 4) return kPadErrorInvalidHandle;
        *state = FakePs4Pads()[static_cast<std::size_t>(handle - 1)];
        return int32_t{0};
    };
    api.getInfo = [](int32_t, PadControllerInfo*) { return int32_t{0}; };
    api.close = [](int32_t) { return int32_t{0}; };
    return api;
}

void ResetFakePads() {
    FakeXInputPads() = {};
    FakePs4Pads() = {};
}

}  // namespace testsupport
