// The Lua host's per-game state.
#pragma once

// Clears the Lua host's per-game state and registers the built-in script loader.
void ResetLuaHost();
