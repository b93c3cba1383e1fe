/*
 * Owns the input device objects and the input manager, and connects them to window events and the
 * frame loop. InitInputDevices creates them and installs DispatchInputEvent, which hands an event
 * to the devices it concerns; UpdateInput then has the manager turn device state into actions once
 * a frame. The objects live in one function-local static. The Get functions create an object on
 * demand, while ExistingInputDevices only looks, so events and updates must cope with missing
 * devices.
 */
#include "app/input/input_devices.h"

#include "app/boot/crash_guard.h"
#include "app/input/input_manager.h"
#include "app/input/keyboard_device.h"
#include "app/input/mouse_state.h"
#include "app/input/ps4_pads.h"
#include "app/input/steam_input_state.h"
#include "base/strings.h"
#include "app/input/xinput_pads.h"
#include "platform/input/scripted_input.h"
#include "platform/os/clock.h"

#include <memory>

namespace {

// Members are destroyed in reverse order of declaration, so at program end the manager goes first
// and the keyboard last, as in ResetInputDevices.
struct InputObjects {
    std::unique_ptr<KeyboardDevice> keyboard;
    std::unique_ptr<MouseState> mouse;
    std::unique_ptr<PS4PadSet> ps4;
    std::unique_ptr<XInputPadSet> xinput;
    std::unique_ptr<SteamInputState> steam;
    std::unique_ptr<InputManager> manager;
};

InputObjects& InputObjectsInstance() {
    static InputObjects objects;
    return objects;
}

// Must not be null, since UpdateInput calls it untested; SetCrashChordPoll turns a null into the
// default.
CrashChordPoll gCrashChordPoll = PollCrashReportChord;

// The returned reference stays valid until ResetInputDevices empties the slot; the next call then
// makes a new object. The null test takes no lock.
template <typename T>
T& CreateInputObject(std::unique_ptr<T>& slot) {
    if (slot == nullptr) slot = std::make_unique<T>();
    return *slot;
}

}  // namespace

KeyboardDevice& GetKeyboardDevice() { return CreateInputObject(InputObjectsInstance().keyboard); }
MouseState& GetMouseState() { return CreateInputObject(InputObjectsInstance().mouse); }
PS4PadSet& GetPS4PadSet() { return CreateInputObject(InputObjectsInstance().ps4); }
XInputPadSet& GetXInputPadSet() { return CreateInputObject(InputObjectsInstance().xinput); }
SteamInputState& GetSteamInputState() { return CreateInputObject(InputObjectsInstance().steam); }
InputManager& GetInputManager() { return CreateInputObject(InputObjectsInstance().manager); }

InputDeviceSet ExistingInputDevices() {
    InputObjects& o = InputObjectsInstance();
    // The pointers fill InputDeviceSet by position, so this order has to match its field order.
    return {o.keyboard.get(), o.mouse.get(), o.ps4.get(), o.xinput.get(), o.steam.get()};
}

void InitInputDevices(plat::input::WindowRef window) {
    GetKeyboardDevice();
    GetMouseState();
    PS4PadSet& ps4 = GetPS4PadSet();
    XInputPadSet& xinput = GetXInputPadSet();
    GetSteamInputState();
    GetInputManager();
    // Keyboard and mouse events of the window, and its focus changes, reach the devices from here on. This comes
    // before the PS4 pads open: it starts SDL's game controllers, whose HID start-up must not run on this thread
    // while the PS4 driver's connection thread makes its first HID calls.
    plat::input::Start(window, DispatchInputEvent);
    ps4.OpenPads();
    // A repeated call keeps the XInput pads that are already there.
    if (xinput.padsCreated == 0) xinput.CreatePads();
}

void UpdateInput(double dt) {
    plat::input::PumpScriptedInput();
    GetInputManager().Update(static_cast<float>(dt));
    // Looked up after the manager's update, because that is where the keyboard's FrameStep runs.
    // The lookup does not create a keyboard if there is none.
    const KeyboardDevice* keyboard = ExistingInputDevices().keyboard;
    if (keyboard == nullptr) return;
    const auto& held = keyboard->keyHeld;
    gCrashChordPoll(held[kInputCodeLeftCtrl] != 0 || held[kInputCodeRightCtrl] != 0,
                         held[kInputCodeLeftAlt] != 0 || held[kInputCodeRightAlt] != 0, held[kInputCodeF9] != 0,
                         plat::os::MonotonicMicros());
}

void SetCrashChordPoll(CrashChordPoll poll) { gCrashChordPoll = poll != nullptr ? poll : PollCrashReportChord; }

void DispatchInputEvent(const plat::input::InputEvent& e) {
    using plat::input::EventKind;
    const InputDeviceSet d = ExistingInputDevices();
    switch (e.kind) {
        case EventKind::KeyDown:
        case EventKind::KeyUp:
            if (d.keyboard != nullptr) d.keyboard->OnRawKeyboard(e.virtualKey, e.kind == EventKind::KeyUp);
            break;
        case EventKind::Text:
            if (d.keyboard != nullptr) {
                // A character outside the Basic Multilingual Plane arrives as two calls: U+1F600
                // gives 0xD83D, then 0xDE00.
                for (char16_t unit : Utf8ToUtf16(e.text)) d.keyboard->OnChar(unit);
            }
            break;
        case EventKind::CompositionUpdate:
            if (d.keyboard != nullptr) d.keyboard->OnComposition(Utf8ToUtf16(e.text), e.cursor);
            break;
        case EventKind::CompositionEnd:
            if (d.keyboard != nullptr && d.keyboard->composing != 0) d.keyboard->OnCompositionEnd();
            break;
        case EventKind::ButtonDown:
        case EventKind::ButtonUp:
            if (d.mouse != nullptr) d.mouse->OnButton(e.window, e.button, e.kind == EventKind::ButtonDown);
            break;
        case EventKind::Wheel:
            if (d.mouse != nullptr) d.mouse->OnWheel(e.window, e.wheelNotches);
            break;
        case EventKind::Motion:
            if (d.mouse != nullptr) d.mouse->OnMotion(e.window, e.x, e.y, e.dx, e.dy, e.clientWidth, e.clientHeight);
            break;
        case EventKind::FocusGained:
        case EventKind::FocusLost: {
            const bool gained = e.kind == EventKind::FocusGained;
            // Done on gain as well as on loss: a key let go while another window has the focus
            // sends no KeyUp here and would otherwise stay held.
            if (d.keyboard != nullptr) d.keyboard->ReleaseAll();
            if (d.mouse != nullptr) d.mouse->OnFocus(e.window, gained);
            if (d.xinput != nullptr) d.xinput->OnFocusMessage(gained);
            if (d.ps4 != nullptr) d.ps4->OnFocusMessage(gained);
            break;
        }
    }
}

void ResetInputDevices() {
    // Events stop first so that none arrives halfway through the teardown. The manager then goes
    // before the devices it reads, in the reverse of the creation order. References from the Get
    // functions dangle afterwards.
    plat::input::Stop();
    InputObjects& o = InputObjectsInstance();
    o.manager.reset();
    o.steam.reset();
    o.xinput.reset();
    o.ps4.reset();
    o.mouse.reset();
    o.keyboard.reset();
    gCrashChordPoll = PollCrashReportChord;
}
