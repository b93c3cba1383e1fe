/*
 * Turns window events into changes of the display type, the active state and the held keys. The
 * display type in the game options selects the desktop mode or the chosen one, and the window is
 * reapplied after it changes. Two flags carry Alt+Enter from one event to the next: one arms the
 * toggle, the other records the Enter mask, which CheckAltEnterRelease can also lift outside the
 * event path.
 */
#include "app/boot/window_proc.h"

#include "app/settings/display_modes.h"
#include "app/boot/game_main.h"
#include "app/settings/game_options.h"
#include "app/input/input_devices.h"
#include "app/input/keyboard_device.h"

namespace {

uint8_t g_altEnterArmed = 1;
bool g_enterMasked = false;

void ReleaseKeyboardKeys() {
    if (KeyboardDevice* keyboard = ExistingInputDevices().keyboard) keyboard->ReleaseAll();
}

void MaskEnter(bool on) {
    // Set even when there is no keyboard, so the flag records what was asked for and not what a
    // device did.
    g_enterMasked = on;
    KeyboardDevice* keyboard = ExistingInputDevices().keyboard;
    if (keyboard == nullptr) return;
    if (on) {
        keyboard->MaskKey(kInputCodeEnter);
    } else {
        keyboard->UnmaskKey(kInputCodeEnter);
    }
}

// The window's frame, position and frame buffer after a change of display type or monitor.
void ReapplyWindowMode() {
    ApplyWindowPlacement();
    ApplyWindowMode(false, true);
}

void ToggleDisplayType() {
    GameOptions& options = GetGameOptions();
    if (options.displayType == 2) {
        options.displayType = 0;
        RestoreDesktopMode();
    } else {
        options.displayType = 2;
        ChangeToSelectedMode();
    }
    ReapplyWindowMode();
    NotifySystemWindow();
}

void OnActivate(const plat::window::WindowEvent& event) {
    // Done on gaining as well as losing activation: a key let go while another window has the
    // keyboard could otherwise stay held.
    ReleaseKeyboardKeys();
    if (event.active && !event.minimized) {
        LeaveInactiveState();
        return;
    }
    EnterInactiveState();
    GameOptions& options = GetGameOptions();
    if (options.displayType == 2) {
        // The activation branch above does not put type 2 back, so a player who switches away from
        // type 2 returns to type 0 and has to toggle again.
        options.displayType = 0;
        RestoreDesktopMode();
        ReapplyWindowMode();
    }
}

}  // namespace

void WindowProc(const plat::window::WindowEvent& event) {
    using plat::window::EventKind;
    if (!event.altDown) g_altEnterArmed = 1;
    // Mouse and pad focus reach their devices through the input layer's event watch (DispatchInputEvent).
    switch (event.kind) {
    case EventKind::Close:
        RequestQuit();
        break;
    case EventKind::Activate:
        OnActivate(event);
        break;
    case EventKind::FocusGained:
    case EventKind::FocusLost:
        ReleaseKeyboardKeys();
        break;
    case EventKind::AltEnterDown:
        // Holding the keys toggles once: the first press (repeat false) arms, toggles and disarms,
        // then its repeats skip the arming and find 0.
        if (!event.repeat) g_altEnterArmed = 1;
        if (g_altEnterArmed != 0) {
            ToggleDisplayType();
            g_altEnterArmed = 0;
            MaskEnter(true);
        }
        break;
    case EventKind::AltEnterUp:
        g_altEnterArmed = 1;
        MaskEnter(false);
        break;
    case EventKind::Moved: {
        GameOptions& options = GetGameOptions();
        options.windowX = event.x;
        options.windowY = event.y;
        if (FollowWindowMonitor() != 0) ReapplyWindowMode();
        break;
    }
    case EventKind::DisplayChanged:
        if (FollowWindowMonitor() != 0) ReapplyWindowMode();
        break;
    case EventKind::Resized:
        break;
    }
}

void WindowProcHandler(const plat::window::WindowEvent& event, void*) { WindowProc(event); }

void CheckAltEnterRelease() {
    if (!g_enterMasked) return;
    const KeyboardDevice* keyboard = ExistingInputDevices().keyboard;
    if (keyboard == nullptr || keyboard->keyUpEvents[kInputCodeEnter] == 0) return;
    g_altEnterArmed = 1;
    MaskEnter(false);
}

uint8_t IsAltEnterArmed() { return g_altEnterArmed; }

void ResetWindowProc() {
    g_altEnterArmed = 1;
    if (g_enterMasked) MaskEnter(false);
    g_enterMasked = false;
}
