// The 2D render state a scene changes while it draws: the virtual screen, the colour operation and the shader state
// key of the 2D library. Saved before the scene's drawing and put back after it.
#pragma once
#include <cstdint>

class RenderStateScope {
public:
    // Records the current state (creating the 2D library on first use).
    void Save();
    // Puts the virtual screen and the colour operation back, and the default shaders when the saved key is not the
    // current one.
    void Restore() const;

    int32_t virtualScreen = 0;
    int32_t colorOperation = 0;
    int32_t shaderKey = 0;
};
