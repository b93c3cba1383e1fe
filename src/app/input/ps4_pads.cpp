/*
 * Keeps two pad states per device, the current one and the one before, in a two-entry array whose
 * index flips on each accepted read, and answers held, newly pressed and stick queries from them.
 * The set's update polls its devices in index order and hands control to the last one with
 * activity. OpenPads has to run before CurrentPad gives a device.
 */
#include "app/input/ps4_pads.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPadStickDeadZone = 0.2f;

bool PadAxisOutside(uint8_t value) { return PadStickAxis(value) != 0.0f; }

}  // namespace

// The thresholds lie 40 steps either side of the rest value 128, so a byte of 100 already moves
// the axis in PadStickAxis but sets no direction bit.
uint32_t AddPadStickBits(const PadState& s) {
    uint32_t buttons = s.buttons;
    if (s.leftY < 88) buttons |= kPadStickLeftUp;
    if (s.leftY > 168) buttons |= kPadStickLeftDown;
    if (s.leftX < 88) buttons |= kPadStickLeftLeft;
    if (s.leftX > 168) buttons |= kPadStickLeftRight;
    if (s.rightY < 88) buttons |= kPadStickRightUp;
    if (s.rightY > 168) buttons |= kPadStickRightDown;
    if (s.rightX < 88) buttons |= kPadStickRightLeft;
    if (s.rightX > 168) buttons |= kPadStickRightRight;
    return buttons;
}

float PadStickAxis(uint8_t value) {
    const float v = (static_cast<float>(value) - 128.0f) / 128.0f;
    // Bytes 103 to 153 fall in the dead zone. Byte 0 gives v = -1 and (1 - 0.2) * 1.25 = 1, so the
    // result is -1; byte 255 ends near 0.99.
    if (std::fabs(v) <= kPadStickDeadZone) return 0.0f;
    return std::copysign((std::fabs(v) - kPadStickDeadZone) * 1.25f, v);
}

PadDevicePS4::~PadDevicePS4() {
    if (handle >= 0 && api_.close != nullptr) api_.close(handle);
}

void PadDevicePS4::Update(bool readEnabled) {
    if (handle < 0) return;
    active = 0;
    PadState state;
    const bool read = api_.readState(handle, &state) == 0;
    // A failed or disabled read leaves the slots and the index alone; the connected flag below
    // still follows the read.
    if (read && readEnabled) {
        state.buttons = AddPadStickBits(state);
        currentSlot = 1 - currentSlot;
        slots[static_cast<std::size_t>(currentSlot)] = state;
    }
    const bool nowConnected = read && state.connected != 0;
    justDisconnected = connected != 0 && !nowConnected ? 1 : 0;
    if (connected == 0 && nowConnected) {
        PadControllerInfo info;
        api_.getInfo(handle, &info);  // fetched as the driver expects; nothing of it is used
    }
    connected = nowConnected ? 1 : 0;
    if (connected != 0) {
        const PadState& s = slots[static_cast<std::size_t>(currentSlot)];
        active = s.buttons != 0 || PadAxisOutside(s.leftX) || PadAxisOutside(s.leftY) || PadAxisOutside(s.rightX) ||
                         PadAxisOutside(s.rightY)
                     ? 1
                     : 0;
    }
}

bool PadDevicePS4::IsHeld(uint32_t mask) const {
    return connected != 0 && (slots[static_cast<std::size_t>(currentSlot)].buttons & mask) != 0;
}

bool PadDevicePS4::IsPressed(uint32_t mask) const {
    // With several bits in the mask, one of them held in the earlier slot is enough to deny the
    // press.
    return IsHeld(mask) && (slots[static_cast<std::size_t>(1 - currentSlot)].buttons & mask) == 0;
}

StickValue PadDevicePS4::GetLeftStick() const {
    if (connected == 0) return {};
    const PadState& s = slots[static_cast<std::size_t>(currentSlot)];
    return {PadStickAxis(s.leftX), PadStickAxis(s.leftY)};
}

StickValue PadDevicePS4::GetRightStick() const {
    if (connected == 0) return {};
    const PadState& s = slots[static_cast<std::size_t>(currentSlot)];
    return {PadStickAxis(s.rightX), PadStickAxis(s.rightY)};
}

void PS4PadSet::OpenPads() {
    if (pads[0] != nullptr) return;
    api.init();
    for (int user = 1; user <= 4; ++user) {
        // A failed open still gets its device object; the negative handle makes its Update return
        // at once and its destructor skip the close.
        pads[static_cast<std::size_t>(user - 1)] = std::make_unique<PadDevicePS4>(api, api.open(user, 0, 0));
    }
}

void PS4PadSet::Update() {
    for (std::size_t i = 0; i < pads.size(); ++i) {
        if (pads[i] == nullptr) continue;
        pads[i]->Update(readEnabled != 0);
        if (pads[i]->active != 0) currentPad = static_cast<int32_t>(i);
    }
}

bool PS4PadSet::IsPresent() const {
    if (focused == 0) return false;
    return std::any_of(pads.begin(), pads.end(), [](const auto& pad) { return pad != nullptr && pad->connected != 0; });
}
