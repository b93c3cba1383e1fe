// The Lua host's per-game state and the event layer's script buffers.
#pragma once

// Clears the Lua host's per-game state and registers the built-in script loader.
void ResetLuaHost();
// Allocates and loads the nine fixed-size script buffers of the event layer.
void LoadEventScriptBuffers();
