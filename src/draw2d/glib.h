// The 2D library object (KZT_GLib): the 2D frame's start, clear and default shaders, and the off-screen targets the
// 2D drawing composes through.
#pragma once
#include <cstdint>

class KZT_GLib {
public:
    KZT_GLib();
    KZT_GLib(const KZT_GLib&) = delete;
    KZT_GLib& operator=(const KZT_GLib&) = delete;

    void BeginFrame();
    void Clear(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    void SelectVertexShader(int shader);
    void SelectFragmentShader(int shader, int variant);
    // Releases the textures and depth surfaces of every off-screen target.
    void ReleaseOffScreenTargets();
    // (Re)creates the four off-screen targets at the current client size.
    void CreateOffScreenTargets();
};

// The 2D library singleton; null until created.
KZT_GLib* GetGLibInstance();
// Creates the singleton when it does not exist; returns it.
KZT_GLib& CreateGLibInstance();

// Ends the 2D frame: composes off-screen target 0 onto the back buffer at `scale` (`clear` is passed on to the
// composition).
void EndFrame2D(float scale, int clear);
// Lays black bars over the parts of a window wider or taller than 16:9 (as the screen-state flags ask).
void UpdateScreenAspect();

// The 2D depth-remap switch and the 2D depth-test mode.
void SetDepthRemap2D(bool on);
void SetDepthMode2D(int a, int b, int c);

// Sets up the three glyph atlases of the 2D text for a language (-1: the current one).
void SetupGlyphAtlases(int language);
