#include "platform/window/events.h"

#include "platform/window/window_sdl.h"

namespace plat::window {

namespace {

EventHandler gHandler = nullptr;
void* gHandlerUser = nullptr;

void Dispatch(WindowEvent event, bool altDown) {
    event.altDown = altDown;
    if (gHandler != nullptr) gHandler(event, gHandlerUser);
}

void DispatchKind(EventKind kind, bool altDown) {
    WindowEvent event;
    event.kind = kind;
    Dispatch(event, altDown);
}

bool IsOurWindow(uint32_t windowId) {
    SDL_Window* window = SdlWindow();
    return window != nullptr && SDL_GetWindowID(window) == windowId;
}

void TranslateWindowEvent(const SDL_WindowEvent& e, bool altDown) {
    if (!IsOurWindow(e.windowID)) return;
    WindowEvent event;
    switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        event.kind = EventKind::Activate;
        event.active = true;
        Dispatch(event, altDown);
        DispatchKind(EventKind::FocusGained, altDown);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        event.kind = EventKind::Activate;
        Dispatch(event, altDown);
        DispatchKind(EventKind::FocusLost, altDown);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        event.kind = EventKind::Activate;
        event.minimized = true;
        Dispatch(event, altDown);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        DispatchKind(EventKind::Close, altDown);
        break;
    case SDL_WINDOWEVENT_MOVED:
        event.kind = EventKind::Moved;
        event.x = e.data1;
        event.y = e.data2;
        Dispatch(event, altDown);
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        event.kind = EventKind::Resized;
        event.width = e.data1;
        event.height = e.data2;
        Dispatch(event, altDown);
        break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
        DispatchKind(EventKind::DisplayChanged, altDown);
        break;
    default:
        break;
    }
}

bool IsEnter(SDL_Keycode key) { return key == SDLK_RETURN || key == SDLK_KP_ENTER; }

}  // namespace

void SetEventHandler(EventHandler handler, void* user) {
    gHandler = handler;
    gHandlerUser = user;
}

bool PumpEvents() {
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return false;
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        if (e.type == SDL_QUIT) return true;
        const bool altDown = (SDL_GetModState() & KMOD_ALT) != 0;
        switch (e.type) {
        case SDL_WINDOWEVENT:
            TranslateWindowEvent(e.window, altDown);
            break;
        case SDL_DISPLAYEVENT:
            DispatchKind(EventKind::DisplayChanged, altDown);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool keyAlt = (e.key.keysym.mod & KMOD_ALT) != 0;
            if (!IsEnter(e.key.keysym.sym) || !keyAlt || !IsOurWindow(e.key.windowID)) break;
            WindowEvent event;
            event.kind = e.type == SDL_KEYDOWN ? EventKind::AltEnterDown : EventKind::AltEnterUp;
            event.repeat = e.key.repeat != 0;
            Dispatch(event, true);
            break;
        }
        default:
            break;
        }
    }
    return false;
}

void PostQuit() {
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return;
    SDL_Event e{};
    e.type = SDL_QUIT;
    e.quit.timestamp = SDL_GetTicks();
    SDL_PushEvent(&e);
}

}  // namespace plat::window
