/*
 * Turns keyboard, mouse, pad and Steam Input state into one set of action bits that callers query
 * as held, triggered or repeated. Update steps the devices, picks the family in use, evaluates
 * that family's bindings, then derives sticks, synthetic bits and repeats; the order matters
 * because later stages read what earlier ones wrote. Queries feed back: they mark an action as
 * consulted, and in the next Update only consulted actions can reserve the inputs of their chords.
 * The stages read the devices through gUpdateDevices, which is filled only while Update runs.
 */
#include "app/input/input_manager.h"

#include "app/input/input_devices.h"
#include "app/input/keyboard_device.h"
#include "app/input/mouse_state.h"
#include "app/input/ps4_pads.h"
#include "app/input/steam_input_state.h"

#include <stdexcept>

namespace {

// kInputBitCount has to stay below 64, since shifting a 64-bit value by 64 is undefined.
constexpr uint64_t kInputBitsMask = (uint64_t{1} << kInputBitCount) - 1;
constexpr uint32_t kCursorHideBitPad = 0x4;
constexpr float kKeyboardStick = 0.75f;
constexpr float kWheelEaseSeconds = 0.35f;
constexpr uint32_t kXInputButtonStart = 0x0010;
constexpr uint32_t kXInputButtonLB = 0x0100;
constexpr uint32_t kXInputButtonRB = 0x0200;
constexpr uint32_t kXInputButtonA = 0x1000;
constexpr uint32_t kXInputButtonB = 0x2000;
constexpr uint32_t kXInputButtonY = 0x8000;

constexpr uint64_t InputBit(int n) { return uint64_t{1} << n; }

void CheckInputBit(int bit) {
    if (bit < 0 || bit >= kInputBitCount) throw std::out_of_range("invalid bitset<N> position");
}

bool IsPadFamily(InputDeviceFamily f) {
    return f == InputDeviceFamily::PadPS4 || f == InputDeviceFamily::PadXInput;
}

// A range test, so the enumerators from SteamGeneric to SteamXbox must stay contiguous and hold
// Steam families only.
bool IsSteamFamily(InputDeviceFamily f) {
    return f >= InputDeviceFamily::SteamGeneric && f <= InputDeviceFamily::SteamXbox;
}

// The devices of the current update (all present while it runs).
InputDeviceSet gUpdateDevices;

}  // namespace

InputManager::InputManager() : actions(kDefaultInputActions) {}

// Marks the action even when input is disabled and the answer is false, so its chord still counts
// in the next Update's CollectChords.
bool InputManager::IsHeld(int bit) {
    CheckInputBit(bit);
    consulted |= InputBit(bit);
    return enabled != 0 && (held & InputBit(bit)) != 0;
}

bool InputManager::IsTriggered(int bit) {
    CheckInputBit(bit);
    consulted |= InputBit(bit);
    return enabled != 0 && (triggered & InputBit(bit)) != 0;
}

bool InputManager::IsRepeated(int bit) {
    CheckInputBit(bit);
    consulted |= InputBit(bit);
    return enabled != 0 && (repeated & InputBit(bit)) != 0;
}

// Lasts only until the next Update, which sets enabled back to 1; to keep input off for longer,
// call this again after each update. The action bits are still computed meanwhile, and just the
// queries answer false.
void InputManager::SetEnabled(bool on) {
    enabled = on ? 1 : 0;
    if (MouseState* mouse = ExistingInputDevices().mouse) mouse->enabled = enabled;
}

void InputManager::SetMouseInputEnabled(bool on) {
    mouseEnabled = on ? 1 : 0;
    if (MouseState* mouse = ExistingInputDevices().mouse) mouse->enabled = mouseEnabled;
}

void SetMouseInputEnabled(bool on) { GetInputManager().SetMouseInputEnabled(on); }

// An action out of range leaves first and second untouched, so the caller should set them
// beforehand. Only the first of the action's two alternatives is reported.
void InputManager::GetKeyboardBinding(int action, int32_t& first, int32_t& second) const {
    if (action < 0 || action >= kInputActionCount) return;
    first = static_cast<int32_t>(actions[static_cast<std::size_t>(action)].keys[0][0]);
    second = static_cast<int32_t>(actions[static_cast<std::size_t>(action)].keys[0][1]);
}

void InputManager::GetPadBindingXInput(int action, int32_t& first, int32_t& second) const {
    if (action < 0 || action >= kInputActionCount) return;
    first = static_cast<int32_t>(actions[static_cast<std::size_t>(action)].xinput[0][0]);
    second = static_cast<int32_t>(actions[static_cast<std::size_t>(action)].xinput[0][1]);
}

void InputManager::GetPadBindingPS4(int action, int32_t& first, int32_t& second) const {
    if (action < 0 || action >= kInputActionCount) return;
    first = static_cast<int32_t>(actions[static_cast<std::size_t>(action)].ps4[0][0]);
    second = static_cast<int32_t>(actions[static_cast<std::size_t>(action)].ps4[0][1]);
}

void InputManager::SetKeyboardBinding(int action, int32_t first, int32_t second) {
    if (action < 0 || action >= kInputActionCount) return;
    actions[static_cast<std::size_t>(action)].keys[0][0] = static_cast<uint32_t>(first);
    actions[static_cast<std::size_t>(action)].keys[0][1] = static_cast<uint32_t>(second);
}

// Writes one three-byte record per action: index, first key, second key. Action 2 bound to code 65
// alone puts 2, 65, 0 in bytes 6 to 8. A code keeps only its low 8 bits, and a buffer that is too
// small is left unwritten.
bool InputManager::ExportKeyBindings(std::span<uint8_t> out) const {
    if (out.size() < kKeyBindingBlockSize) return false;
    for (std::size_t i = 0; i < kInputActionCount; ++i) {
        out[3 * i] = static_cast<uint8_t>(i);
        out[3 * i + 1] = static_cast<uint8_t>(actions[i].keys[0][0]);
        out[3 * i + 2] = static_cast<uint8_t>(actions[i].keys[0][1]);
    }
    return true;
}

void InputManager::ImportKeyBindings(std::span<const uint8_t> in) {
    // A partial record at the end is ignored: with 7 bytes, actions 0 and 1 are read, and action 2
    // ends the loop because it needs byte 8.
    for (std::size_t i = 0; i < kInputActionCount && 3 * i + 2 < in.size(); ++i) {
        // A record whose index byte does not match its position leaves the action's current keys
        // alone.
        if (in[3 * i] != i) continue;
        const uint8_t first = in[3 * i + 1];
        const uint8_t second = in[3 * i + 2];
        uint32_t(&keys)[2] = actions[i].keys[0];
        // The pair is taken or refused as a whole: one unknown code puts both keys back to their
        // defaults, so no mix of imported and default keys results.
        if (IsKnownInputCode(first) && IsKnownInputCode(second)) {
            keys[0] = first;
            keys[1] = second;
        } else {
            keys[0] = kDefaultInputActions[i].keys[0][0];
            keys[1] = kDefaultInputActions[i].keys[0][1];
        }
    }
}

void InputManager::SetConfirmCancelSwap(bool swapped) {
    if ((confirmCancelSwapped != 0) == swapped) return;
    confirmCancelSwapped = swapped ? 1 : 0;
    for (std::size_t a = 0; a < kInputActionCount; ++a) {
        for (std::size_t i = 0; i < 2; ++i) {
            // Decided from the default table, so repeated swaps cannot drift: a slot that defaults
            // to A becomes 0x2000 when swapped and 0x1000 again afterwards. Slots with other
            // defaults keep their current binding.
            const uint32_t standard = kDefaultInputActions[a].xinput[0][i];
            if (standard == kXInputButtonB) actions[a].xinput[0][i] = swapped ? kXInputButtonA : kXInputButtonB;
            if (standard == kXInputButtonA) actions[a].xinput[0][i] = swapped ? kXInputButtonB : kXInputButtonA;
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// The update

const uint32_t (*InputManager::Bindings(int action) const)[2] {
    const InputAction& a = actions[static_cast<std::size_t>(action)];
    switch (activeFamily) {
        case InputDeviceFamily::PadPS4: return a.ps4;
        case InputDeviceFamily::PadXInput: return a.xinput;
        default: return a.keys;
    }
}

// The meaning of the input depends on the active family, a pad button or a keyboard and mouse
// code, so it must come from the bindings of that same family.
InputManager::InputReading InputManager::ReadInput(uint32_t input) const {
    switch (activeFamily) {
        case InputDeviceFamily::PadXInput: {
            const XInputDevicePad* pad = gUpdateDevices.xinput->CurrentPad();
            if (pad == nullptr) return {false, false};
            return {pad->IsHeld(input), pad->IsPressed(input)};
        }
        case InputDeviceFamily::PadPS4: {
            const PadDevicePS4* pad = gUpdateDevices.ps4->CurrentPad();
            if (pad == nullptr) return {false, false};
            return {pad->IsHeld(input), pad->IsPressed(input)};
        }
        default: break;
    }
    const MouseState& mouse = *gUpdateDevices.mouse;
    // A mouse button triggers on the release of a short click, never on a long press.
    if (input >= kInputCodeMouseLeft && input <= kInputCodeMouseButton5) {
        const uint32_t bit = 1u << (input - kInputCodeMouseLeft);
        return {(mouse.buttonsHeld & bit) != 0, (mouse.buttonsClicked & bit) != 0};
    }
    // The wheel counts as pressed only when it starts turning or reverses: -1 after 0 or 1 is a
    // press, while -1 after -1 is merely held.
    if (input == kInputCodeWheelDown) return {mouse.wheel < 0, mouse.wheel < 0 && mouse.wheelPrevious >= 0};
    if (input == kInputCodeWheelUp) return {mouse.wheel > 0, mouse.wheel > 0 && mouse.wheelPrevious <= 0};
    if (input >= 256) return {false, false};
    const KeyboardDevice& keyboard = *gUpdateDevices.keyboard;
    return {keyboard.keyHeld[input] != 0, keyboard.keyPressed[input] != 0};
}

// Switches to the first family that shows use, in the order XInput, PS4, Steam, keyboard and
// mouse, so a pad in use beats a key pressed in the same frame. When none shows use, the previous
// family stays, and a player who pauses on a pad remains on it. Only when that family's device has
// gone does the keyboard take over.
void InputManager::ChooseFamily() {
    const XInputPadSet& xinput = *gUpdateDevices.xinput;
    const PS4PadSet& ps4 = *gUpdateDevices.ps4;
    const SteamInputState& steam = *gUpdateDevices.steam;
    InputDeviceFamily candidate = InputDeviceFamily::NoInput;
    const XInputDevicePad* xpad = xinput.padsCreated != 0 ? xinput.CurrentPad() : nullptr;
    const PadDevicePS4* ppad = ps4.CurrentPad();
    if (xinput.IsPresent() && xpad != nullptr && xpad->connected != 0 && xpad->activity != 0) {
        candidate = InputDeviceFamily::PadXInput;
    } else if (ps4.IsPresent() && ppad != nullptr && ppad->active != 0) {
        candidate = InputDeviceFamily::PadPS4;
    } else if (steam.active != 0 && steam.IsFamily(5)) {
        candidate = InputDeviceFamily::SteamPlayStation;
    } else if (steam.active != 0 && steam.IsFamily(6)) {
        candidate = InputDeviceFamily::SteamXbox;
    } else if (steam.active != 0 && steam.IsFamily(4)) {
        candidate = InputDeviceFamily::SteamSwitch;
    } else if (steam.active != 0 && steam.IsFamily(3)) {
        candidate = InputDeviceFamily::SteamGeneric;
    } else if (gUpdateDevices.keyboard->anyKeyPressed != 0 || gUpdateDevices.mouse->usedThisFrame != 0) {
        candidate = InputDeviceFamily::KeyboardMouse;
    }
    if (candidate != InputDeviceFamily::NoInput) {
        activeFamily = candidate;
        return;
    }
    bool gone = false;
    if (activeFamily == InputDeviceFamily::PadPS4) gone = !ps4.IsPresent();
    if (activeFamily == InputDeviceFamily::PadXInput) gone = !xinput.IsPresent();
    // The enum value is passed as the Steam family number, so the Steam enumerators must equal the
    // numbers 3 to 6 tested above.
    if (IsSteamFamily(activeFamily)) gone = !steam.IsFamily(static_cast<int>(activeFamily));
    if (gone) activeFamily = InputDeviceFamily::KeyboardMouse;
}

// Lists the inputs of two-input bindings that are fully held, so that EvaluateActions can keep
// one-input bindings from firing on them. While Ctrl+S is held for a consulted action, an action
// bound to S alone stays silent. Actions that were not queried since the last update reserve
// nothing.
void InputManager::CollectChords() {
    chordInputCount_ = 0;
    if (IsSteamFamily(activeFamily)) return;
    for (int a = 0; a < kInputActionCount; ++a) {
        if ((consulted & InputBit(a)) == 0) continue;
        const uint32_t(*bindings)[2] = Bindings(a);
        for (int b = 0; b < 2; ++b) {
            const uint32_t* inputs = bindings[b];
            if (inputs[0] == 0 || inputs[1] == 0) break;
            if (ReadInput(inputs[0]).held && ReadInput(inputs[1]).held) {
                chordInputs_[static_cast<std::size_t>(chordInputCount_++)] = inputs[0];
                chordInputs_[static_cast<std::size_t>(chordInputCount_++)] = inputs[1];
            }
        }
    }
}

bool InputManager::InChordList(uint32_t input) const {
    for (int i = 0; i < chordInputCount_; ++i) {
        if (chordInputs_[static_cast<std::size_t>(i)] == input) return true;
    }
    return false;
}

void InputManager::EvaluateActions() {
    if (IsSteamFamily(activeFamily)) {
        for (int a = 0; a < kInputActionCount; ++a) {
            if (!gUpdateDevices.steam->IsActionDown(a)) continue;
            held |= InputBit(a);
            // Steam is read here as a plain down state, so the press comes from comparing with the
            // previous update.
            if ((heldPrevious & InputBit(a)) == 0) triggered |= InputBit(a);
        }
        return;
    }
    for (int a = 0; a < kInputActionCount; ++a) {
        const uint32_t(*bindings)[2] = Bindings(a);
        for (int b = 0; b < 2; ++b) {
            std::array<uint32_t, 3> inputs = {bindings[b][0], bindings[b][1], 0};
            int n = inputs[0] == 0 ? 0 : (inputs[1] != 0 ? 2 : 1);
            // An empty first place ends the action, so the second alternative is read only if the
            // first is filled.
            if (n == 0) break;
            // Soft reset on a pad also needs START (XInput) or OPTIONS (PS4).
            if (a == kActionSoftReset && n == 2 && IsPadFamily(activeFamily)) {
                inputs[2] = activeFamily == InputDeviceFamily::PadXInput ? kXInputButtonStart : kPadButtonOptions;
                n = 3;
            }
            if (n == 1) {
                if (InChordList(inputs[0])) continue;
                const InputReading r = ReadInput(inputs[0]);
                if (r.held) held |= InputBit(a);
                if (r.pressed) triggered |= InputBit(a);
                continue;
            }
            bool allHeld = true;
            bool anyPressed = false;
            for (int i = 0; i < n; ++i) {
                const InputReading r = ReadInput(inputs[static_cast<std::size_t>(i)]);
                allHeld = allHeld && r.held;
                anyPressed = anyPressed || r.pressed;
            }
            if (allHeld) held |= InputBit(a);
            // A chord triggers when all its inputs are held and at least one was pressed in this
            // update, in whatever order they went down. Ctrl held from before plus S pressed now
            // triggers; with both still down in the next update, the action is only held.
            if (allHeld && anyPressed) triggered |= InputBit(a);
        }
    }
}

void InputManager::UpdateSticks(float dt) {
    leftStick = {};
    rightStick = {};
    switch (activeFamily) {
        case InputDeviceFamily::PadPS4:
            if (const PadDevicePS4* pad = gUpdateDevices.ps4->CurrentPad()) {
                leftStick = pad->GetLeftStick();
                rightStick = pad->GetRightStick();
            }
            return;
        case InputDeviceFamily::PadXInput:
            if (const XInputDevicePad* pad = gUpdateDevices.xinput->CurrentPad()) {
                leftStick = pad->leftStick;
                rightStick = pad->rightStick;
            }
            return;
        case InputDeviceFamily::KeyboardMouse: break;
        default: {
            const SteamInputState& steam = *gUpdateDevices.steam;
            if (steam.active != 0) {
                steam.GetStick(0, leftStick.x, leftStick.y);
                steam.GetStick(1, rightStick.x, rightStick.y);
            }
            return;
        }
    }
    // Negative y is up. Up wins over down and left over right when both are held. The axes are set
    // separately, so a diagonal has a length of about 1.06 rather than 0.75.
    if ((held & InputBit(kActionUp)) != 0) {
        leftStick.y = -kKeyboardStick;
    } else if ((held & InputBit(kActionDown)) != 0) {
        leftStick.y = kKeyboardStick;
    }
    if ((held & InputBit(kActionLeft)) != 0) {
        leftStick.x = -kKeyboardStick;
    } else if ((held & InputBit(kActionRight)) != 0) {
        leftStick.x = kKeyboardStick;
    }
    // The wheel scrolls like the right stick: a notch pushes it to 1.0 and lets it go along an ease-out.
    const int32_t wheel = gUpdateDevices.mouse->wheel;
    float value = 0.0f;
    // A fast spin skips the ease and cancels one in progress. A wheel of 3 gives -2.0 for this
    // update and 0 in the next if the wheel has stopped. The sign flips because a positive wheel
    // means up.
    if (wheel > 2) {
        rightStick.y = -2.0f;
        wheelEasing = 0;
    } else if (wheel < -2) {
        rightStick.y = 2.0f;
        wheelEasing = 0;
    } else if (wheelEasing != 0) {
        if (wheel != 0) wheelEase.SetStart(static_cast<float>(wheel));
        if (!wheelEase.Step(dt, value)) wheelEasing = 0;
        rightStick.y = -value;
    } else if (wheel != 0) {
        wheelEase.startValue = static_cast<float>(wheel);
        wheelEase.targetValue = 0.0f;
        wheelEase.duration = kWheelEaseSeconds;
        wheelEase.elapsed = 0.0f;
        wheelEase.restart = 1;
        wheelEase.Step(dt, value);
        rightStick.y = -value;
        wheelEasing = 1;
    }
}

void InputManager::UpdateSyntheticBits() {
    // Keyboard and mouse use the devices' own flags, so a key bound to no action counts too. The
    // other families go by action bits, and trigger only if nothing was held in the previous
    // update.
    if (activeFamily == InputDeviceFamily::KeyboardMouse) {
        const KeyboardDevice& keyboard = *gUpdateDevices.keyboard;
        const MouseState& mouse = *gUpdateDevices.mouse;
        if (keyboard.anyKeyPressed != 0 || mouse.buttonsPressed != 0) triggered |= InputBit(kActionAnyInput);
        if (keyboard.anyKeyHeld != 0 || mouse.buttonsHeld != 0) held |= InputBit(kActionAnyInput);
    } else if (held != 0) {
        held |= InputBit(kActionAnyInput);
        if (heldPrevious == 0) triggered |= InputBit(kActionAnyInput);
    }
    if (activeFamily == InputDeviceFamily::PadPS4) {
        const PadDevicePS4* pad = gUpdateDevices.ps4->CurrentPad();
        if (pad != nullptr && pad->IsHeld(kPadButtonR1) && pad->IsHeld(kPadButtonTriangle)) {
            // Sets held alone. Unless something else triggers this bit, UpdateRepeat finds its
            // timer at 0 and repeats at once, without waiting for repeatDelay.
            held |= InputBit(kActionPadChord);
        }
    } else if (activeFamily == InputDeviceFamily::PadXInput) {
        const XInputDevicePad* pad = gUpdateDevices.xinput->CurrentPad();
        if (pad != nullptr && pad->IsHeld(kXInputButtonRB) && pad->IsHeld(kXInputButtonY)) {
            held |= InputBit(kActionPadChord);
        }
    }
}

// The trigger itself counts as the first repeat; the next follows after repeatDelay and later ones
// every repeatInterval. With a delay of 0.5, an interval of 0.25 and a dt of 0.125, repeats fall
// at 0, 0.5 and 0.75 seconds. Overshoot is not carried over, and a long dt still yields one repeat
// at most.
void InputManager::UpdateRepeat(float dt) {
    for (int b = 0; b < kInputBitCount; ++b) {
        float& timer = repeatTimer[static_cast<std::size_t>(b)];
        if ((triggered & InputBit(b)) != 0) {
            timer = repeatDelay;
            repeated |= InputBit(b);
        } else if ((held & InputBit(b)) != 0) {
            timer -= dt;
            if (timer <= 0.0f) {
                timer = repeatInterval;
                repeated |= InputBit(b);
            }
        } else {
            timer = 0.0f;
        }
    }
}

void InputManager::Update(float dt) {
    const InputDeviceSet devices = ExistingInputDevices();
    // The stages below dereference all five devices without a test, so a single missing one ends
    // the update here.
    if (devices.keyboard == nullptr || devices.mouse == nullptr || devices.ps4 == nullptr ||
        devices.xinput == nullptr || devices.steam == nullptr) {
        held = heldPrevious = triggered = consulted = 0;
        return;
    }
    gUpdateDevices = devices;
    enabled = 1;
    mouseEnabled = 1;
    devices.mouse->enabled = 1;

    devices.keyboard->FrameStep();
    devices.mouse->FrameStep(dt);
    devices.ps4->Update();
    devices.xinput->Update();
    devices.steam->ActivateActionSet(steamActionSet);
    devices.steam->Poll();
    // A requested action set serves one update; whoever wants it longer has to set it again each
    // time.
    steamActionSet = 0;

    // Must come before the clear below: with heldPrevious at 0, a button kept down on Steam Input
    // would trigger again in each update.
    heldPrevious = held;
    triggered = held = repeated = 0;

    ChooseFamily();
    if (activeFamily != InputDeviceFamily::KeyboardMouse) {
        devices.mouse->RequestCursorHide(kCursorHideBitPad);
    } else {
        devices.mouse->ReleaseCursorHide(kCursorHideBitPad);
    }
    CollectChords();
    EvaluateActions();
    UpdateSticks(dt);
    UpdateSyntheticBits();
    UpdateRepeat(dt);
    held &= kInputBitsMask;
    // Cleared last, so that it gathers the queries made between this update and the next.
    consulted = 0;
    chordInputCount_ = 0;
    gUpdateDevices = {};
}
