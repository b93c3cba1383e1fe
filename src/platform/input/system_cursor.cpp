/*
 * Wraps SDL's mouse, window and text input calls, each behind a check that the video subsystem is
 * up. A null window stands for the main one. BeginCapture and EndCapture belong together: the
 * caller keeps the position the first one stores and hands it to the second.
 */
#include "platform/input/system_cursor.h"

#include <SDL.h>

namespace plat::input {
namespace {

bool VideoReady() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

SDL_Window* WindowOrMain(WindowRef window) {
    return static_cast<SDL_Window*>(window != nullptr ? window : MainWindow());
}

}  // namespace

bool GetClientSize(WindowRef window, int32_t& width, int32_t& height) {
    width = 0;
    height = 0;
    SDL_Window* w = WindowOrMain(window);
    if (w == nullptr || !VideoReady()) return false;
    SDL_GetWindowSize(w, &width, &height);
    return width > 0 && height > 0;
}

void BeginCapture(WindowRef window, int32_t& savedX, int32_t& savedY) {
    savedX = 0;
    savedY = 0;
    if (!VideoReady()) return;
    SDL_GetGlobalMouseState(&savedX, &savedY);
    if (SDL_Window* w = WindowOrMain(window)) SDL_SetWindowGrab(w, SDL_TRUE);
    SDL_SetRelativeMouseMode(SDL_TRUE);
}

void EndCapture(WindowRef window, int32_t savedX, int32_t savedY) {
    if (!VideoReady()) return;
    // Undoes what BeginCapture set, with the warp last, when neither relative mode nor the grab
    // holds the cursor any more.
    SDL_SetRelativeMouseMode(SDL_FALSE);
    if (SDL_Window* w = WindowOrMain(window)) SDL_SetWindowGrab(w, SDL_FALSE);
    SDL_WarpMouseGlobal(savedX, savedY);
}

void ShowSystemCursor(bool shown) {
    if (VideoReady()) SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

void SetTextInput(bool on) {
    if (!VideoReady()) return;
    if (on) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

void CancelComposition() {
    // Stopping text input resets the input method, which drops its composition.
    if (!VideoReady() || SDL_IsTextInputActive() == SDL_FALSE) return;
    // With no text input active there is nothing to drop, and the restart would switch it on.
    SDL_StopTextInput();
    SDL_StartTextInput();
}

}  // namespace plat::input
