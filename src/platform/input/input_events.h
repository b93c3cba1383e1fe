// Keyboard, text, mouse and focus events of the SDL window, translated for the system's input devices.
//
// The layer watches the SDL event queue (an event watch), so every event reaches the handler as it is queued,
// whichever code pumps the queue (the window layer's message pump). Tests push synthetic events with SDL_PushEvent,
// which runs the watch as well, or hand an SDL_Event to FeedEvent. Handlers run on the thread that queues the
// event, the main thread. Key auto-repeat never reaches the handler.
#pragma once
#include <cstdint>
#include <string_view>

namespace plat::input {

// A window of the platform layer (an SDL_Window*), opaque outside it. May be null.
using WindowRef = void*;

enum class EventKind : uint8_t {
    KeyDown,            // virtualKey
    KeyUp,              // virtualKey
    Text,               // text: typed characters or an input-method result
    CompositionUpdate,  // text: the input method's composition string, cursor
    CompositionEnd,     // the input method closed its composition
    ButtonDown,         // button
    ButtonUp,           // button
    Wheel,              // wheelNotches
    Motion,             // x, y, dx, dy, clientWidth, clientHeight
    FocusGained,
    FocusLost,
};

struct InputEvent {
    EventKind kind = EventKind::KeyDown;
    WindowRef window = nullptr;
    uint16_t virtualKey = 0;
    std::string_view text;   // UTF-8; valid only while the handler runs
    int32_t cursor = 0;      // characters from the start of the composition
    int32_t button = 0;      // 0 left, 1 middle, 2 right, 3 button 4, 4 button 5
    int32_t wheelNotches = 0;  // positive away from the user
    int32_t x = 0;           // client position
    int32_t y = 0;
    int32_t dx = 0;          // relative motion
    int32_t dy = 0;
    int32_t clientWidth = 0;   // client size of the event's window (0 when unknown)
    int32_t clientHeight = 0;
};

using EventHandler = void (*)(const InputEvent& event);

// Initialises SDL's events and game controllers, turns text input off and installs the watch that passes
// translated events to `handler`. `window` is the game window (may be null); it sizes motion events that name no
// window of their own. Calling it again replaces the window and the handler. False when SDL failed.
bool Start(WindowRef window, EventHandler handler);

// Removes the watch; no handler runs afterwards.
void Stop();

// Translates one SDL_Event (passed as const SDL_Event*) and hands the result to the handler.
void FeedEvent(const void* sdlEvent);

// The window given to Start.
WindowRef MainWindow();

}  // namespace plat::input
