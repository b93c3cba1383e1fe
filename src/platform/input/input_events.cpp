/*
 * Turns SDL events into InputEvent records and hands them to one registered handler. Events arrive
 * through the watch or through FeedEvent, and both lead to the same translation, which either
 * fills a record and delivers it or returns early to drop the event. Controller arrivals and
 * removals are passed to the controller code and never reach the handler. The handler, the main
 * window and the watch flag are shared by the whole layer, so there is one listener at a time.
 */
#include "platform/input/input_events.h"

#include "platform/input/game_controllers.h"
#include "platform/input/key_codes.h"

#include <SDL.h>

#include <cstring>

namespace plat::input {
namespace {

EventHandler gEventHandler = nullptr;
WindowRef gMainWindow = nullptr;
bool gWatchInstalled = false;

// Anything beyond the five known buttons gives -1, which makes Translate drop the event.
int MouseButtonIndex(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_MIDDLE: return 1;
        case SDL_BUTTON_RIGHT: return 2;
        case SDL_BUTTON_X1: return 3;
        case SDL_BUTTON_X2: return 4;
        default: return -1;
    }
}

// Window id 0, as in key events pushed by the scripted input, and ids SDL no longer knows fall
// back to the main window. The result is still null when Start was given none.
WindowRef WindowOfId(uint32_t windowId) {
    SDL_Window* window = windowId != 0 ? SDL_GetWindowFromID(windowId) : nullptr;
    return window != nullptr ? window : gMainWindow;
}

void Translate(const SDL_Event& e) {
    InputEvent out;
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat != 0) return;
            out.kind = e.type == SDL_KEYDOWN ? EventKind::KeyDown : EventKind::KeyUp;
            out.window = WindowOfId(e.key.windowID);
            out.virtualKey = VirtualKeyFromScancode(e.key.keysym.scancode);
            // 0 means the key has no virtual-key code, so there is nothing to report.
            if (out.virtualKey == 0) return;
            break;
        case SDL_TEXTINPUT:
            out.kind = EventKind::Text;
            out.window = WindowOfId(e.text.windowID);
            // The view points into the event's own array, and strnlen keeps it inside that array
            // even if no terminator is found.
            out.text = std::string_view(e.text.text, strnlen(e.text.text, sizeof e.text.text));
            break;
        case SDL_TEXTEDITING:
            out.window = WindowOfId(e.edit.windowID);
            out.text = std::string_view(e.edit.text, strnlen(e.edit.text, sizeof e.edit.text));
            // SDL reports a closed composition as an editing event with empty text, so the text
            // alone decides which kind goes out.
            out.kind = out.text.empty() ? EventKind::CompositionEnd : EventKind::CompositionUpdate;
            out.cursor = e.edit.start;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL also makes mouse events out of touches. They are dropped here, and likewise for
            // the wheel and motion.
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            out.kind = e.type == SDL_MOUSEBUTTONDOWN ? EventKind::ButtonDown : EventKind::ButtonUp;
            out.window = WindowOfId(e.button.windowID);
            out.button = MouseButtonIndex(e.button.button);
            if (out.button < 0) return;
            break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
            out.kind = EventKind::Wheel;
            out.window = WindowOfId(e.wheel.windowID);
            // A flipped direction means SDL reports the opposite sign: a flipped y of -1 goes out
            // as +1.
            out.wheelNotches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            out.kind = EventKind::Motion;
            out.window = WindowOfId(e.motion.windowID);
            out.x = e.motion.x;
            out.y = e.motion.y;
            out.dx = e.motion.xrel;
            out.dy = e.motion.yrel;
            // Without a window the client size stays 0, which tells the handler it is unknown.
            if (out.window != nullptr) {
                SDL_GetWindowSize(static_cast<SDL_Window*>(out.window), &out.clientWidth, &out.clientHeight);
            }
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                out.kind = EventKind::FocusGained;
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                out.kind = EventKind::FocusLost;
            } else {
                return;
            }
            out.window = WindowOfId(e.window.windowID);
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            NoteControllersChanged();
            return;
        default:
            return;
    }
    // The call is made directly, before Translate returns, so the event behind out.text is still
    // alive while the handler runs.
    if (gEventHandler != nullptr) gEventHandler(out);
}

// SDL ignores the result of a watch, so returning 0 does not remove the event from the queue.
int EventWatch(void* /*userdata*/, SDL_Event* event) {
    if (event != nullptr) Translate(*event);
    return 0;
}

}  // namespace

bool Start(WindowRef window, EventHandler handler) {
    gMainWindow = window;
    gEventHandler = handler;
    // PS4 pads are read by the game's own HID driver; SDL must neither claim them nor change their lights.
    SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI_PS4, "0");
    // A failed subsystem only changes the result; the remaining setup still runs, so whatever did
    // start can deliver events.
    bool ok = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) ok = false;
    // Typing goes to the input method only while a text field asks for it.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_StopTextInput();
    // SDL would keep a second registration beside the first and deliver each event twice, hence
    // the flag for repeated calls.
    if (!gWatchInstalled) {
        SDL_AddEventWatch(EventWatch, nullptr);
        gWatchInstalled = true;
    }
    // Controllers found during the first initialisation are announced before the watch exists, so
    // the change is noted by hand.
    NoteControllersChanged();
    return ok;
}

// Takes the watch away before clearing what it uses. SDL's subsystems stay initialised, and Start
// may be called again.
void Stop() {
    if (gWatchInstalled) SDL_DelEventWatch(EventWatch, nullptr);
    gWatchInstalled = false;
    gEventHandler = nullptr;
    gMainWindow = nullptr;
}

// Works without the watch, but a handler must have been set by Start for the event to arrive
// anywhere.
void FeedEvent(const void* sdlEvent) {
    if (sdlEvent != nullptr) Translate(*static_cast<const SDL_Event*>(sdlEvent));
}

WindowRef MainWindow() { return gMainWindow; }

}  // namespace plat::input
