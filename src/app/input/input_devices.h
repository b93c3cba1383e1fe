// The input devices as a whole: creating them at start-up, the events of the SDL window that feed them, and the
// once-a-frame update that the frame begin runs.
#pragma once
#include "platform/input/input_events.h"

#include <cstdint>

class KeyboardDevice;
class MouseState;
class PS4PadSet;
class XInputPadSet;
class SteamInputState;

// Creates every missing device object (keyboard, mouse, PS4 pad set, XInput pad set, Steam Input state) and the
// input manager, opens the PS4 pads (starting the PS4 pad driver), creates the XInput pads and starts receiving
// the window's events. `window` is the game window; tests pass null.
void InitInputDevices(plat::input::WindowRef window);

// Once a frame, before the 2D frame begins and before the main sequence runs: the input manager's update with the
// frame's elapsed time, then the crash guard's Ctrl+Alt+F9 check on the frame's keyboard state.
void UpdateInput(double dt);

// The crash guard's chord check that UpdateInput runs (PollCrashReportChord); tests replace it to watch the calls.
// Null restores the crash guard's.
using CrashChordPoll = bool (*)(bool ctrlHeld, bool altHeld, bool f9Held, int64_t nowMicros);
void SetCrashChordPoll(CrashChordPoll poll);

// Routes one event of the platform layer to the devices (the handler InitInputDevices installs).
void DispatchInputEvent(const plat::input::InputEvent& event);

// The device objects that exist now (null where one does not).
struct InputDeviceSet {
    KeyboardDevice* keyboard = nullptr;
    MouseState* mouse = nullptr;
    PS4PadSet* ps4 = nullptr;
    XInputPadSet* xinput = nullptr;
    SteamInputState* steam = nullptr;
};
InputDeviceSet ExistingInputDevices();

// Stops the event handler, destroys every device object and the input manager (their next use creates them anew)
// and restores the crash guard's chord check. For tests.
void ResetInputDevices();
