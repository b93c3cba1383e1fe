// The main window's event pump.
//
// Each pump drains SDL's event queue and hands the events that concern the window to the window procedure, a
// handler the application sets, as the cases that procedure knows:
//   Activate       the window became active (active) or inactive; minimised also marks it inactive
//   FocusGained,
//   FocusLost      keyboard focus came or went (follows Activate, as focus follows activation)
//   Close          the user asked to close the window
//   Moved          the window moved; x, y are the new position
//   Resized        the client area changed; width, height are the new size
//   DisplayChanged the window went to another display, or a display was added or removed
//   AltEnterDown   Enter went down (or repeats) while Alt is held
//   AltEnterUp     Enter came up while Alt is held
// Every event carries whether Alt was held when it was read. The workstation-lock notice of other systems has no
// counterpart here.
//
// A quit request (SIGINT, SIGTERM, the desktop session ending) is not handed on: PumpEvents stops at it and reports
// it, and the caller ends the process. Closing the window does not post a quit by itself.
//
// Keyboard, mouse and pad events are drained here too; the input layer sees them through SDL_AddEventWatch, which
// SDL calls as each event is queued.
#pragma once
#include <cstdint>

namespace plat::window {

enum class EventKind : uint8_t {
    Activate,
    FocusGained,
    FocusLost,
    Close,
    Moved,
    Resized,
    DisplayChanged,
    AltEnterDown,
    AltEnterUp,
};

struct WindowEvent {
    EventKind kind = EventKind::Activate;
    bool altDown = false;
    bool active = false;     // Activate: true when activated
    bool minimized = false;  // Activate: the window was minimised
    bool repeat = false;     // AltEnterDown: a key repeat
    int32_t x = 0;           // Moved: new position
    int32_t y = 0;
    int32_t width = 0;  // Resized: new client size
    int32_t height = 0;
};

using EventHandler = void (*)(const WindowEvent& event, void* user);

// Sets the window procedure (null: events are drained and dropped).
void SetEventHandler(EventHandler handler, void* user);

// Drains the queue, handing window events to the handler in order. Returns true when a quit request was read;
// events queued after it stay in the queue.
bool PumpEvents();

// Asks the program to quit as the desktop would (the next pump reports it).
void PostQuit();

}  // namespace plat::window
