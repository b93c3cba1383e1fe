// The SDL window behind plat::window, for the other platform layers (display modes, input). Not for system code.
#pragma once
#include <SDL.h>

namespace plat::window {

// The main SDL window, or null when there is none.
SDL_Window* SdlWindow();

}  // namespace plat::window
