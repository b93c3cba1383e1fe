// Two whole-screen effects of the 2D layer.
//
// The screen fade: a colour that moves from one value to another over a number of frames, drawn over the whole
// screen. A finished fade with the keep flag stays on screen (state 2) until stopped.
//
// The screen transition: each frame the previous frame's picture (captured in off-screen target 2) is drawn over the
// new one, slightly zoomed, rotated, tinted and faded, and the result captured again, so moving pictures leave
// trails. Its look comes from a table of presets; it can glide from one preset to another over a number of frames.
#pragma once
#include <array>
#include <cstdint>

struct Vertex2D;

struct FadeColor {
    float r, g, b, a;
};

inline constexpr int kScreenFadeOff = 0;
inline constexpr int kScreenFadeRunning = 1;
inline constexpr int kScreenFadeHeld = 2;

// Stores the colours, the frame count and the keep flag; the fade runs from its first draw. `value` is not used.
// Returns the keep flag.
int StartScreenFade(const FadeColor& from, const FadeColor& to, int frames, float value, int keep);
// State 0: nothing drawn.
void StopScreenFade();
// Once a frame after the scene: advances a running fade by one frame and draws it over the screen in virtual screen
// 0. The state turns 2 one frame after the colour has arrived; without keep, a finished fade is drawn once more and
// turns off. A fade of 0 frames stays at the from colour and is finished on its first frame.
void DrawScreenFade();
int GetScreenFadeState();
// Moves a started fade's frame counter on by `frames`, never past its frame count (a fade that waits runs faster).
void AdvanceScreenFade(int frames);
// The keep flag the last StartScreenFade received.
bool IsScreenFadeKept();
// The colour the last draw used (tests).
FadeColor GetScreenFadeColor();

// ---- screen transition -------------------------------------------------------------------------------------------

// A value that swings between -limit and +limit by step each frame, added to a base.
struct Oscillator {
    float base = 0.0f;
    float value = 0.0f;
    float step = 0.0f;
    float limit = 0.0f;
};
// value += step; at or past +limit it stops there and the step turns round, and the same at -limit.
void StepOscillator(Oscillator& oscillator);

// One preset of 16 four-byte words. Flags: bit 0 step the zoom, bit 1 the angle, bit 2 the alpha; bit 7 capture
// every frame; bits 8..11 set constant 0..3 at once instead of gliding. Program -1: program 2 with the colour tinted
// by the inverted constants.
struct TransitionPreset {
    int32_t flags;
    float zoomBase, zoomStep, zoomLimit;
    float alphaBase, alphaStep, alphaLimit;
    float angleBase, angleStep, angleLimit;
    int32_t blendPreset;
    int32_t program;
    float constants[4];
};
static_assert(sizeof(TransitionPreset) == 64);
inline constexpr int kTransitionPresetCount = 11;
// The built-in table: 0 draws nothing, 4, 5 and 6 tint red, green and blue, 7 subtracts, 8 and 10 highlight, 9 greys.
const std::array<TransitionPreset, kTransitionPresetCount>& BuiltInTransitionPresets();

struct ScreenTransition {
    const TransitionPreset* table = nullptr;
    int32_t flags = 0;
    Oscillator zoom, alpha, angle;
    Oscillator zoomStart, alphaStart, angleStart;
    Oscillator zoomTarget, alphaTarget, angleTarget;  // base, step and limit
    int32_t blendPreset = 0;
    int32_t program = 0;
    float constants[4] = {};
    float constantsStart[4] = {};
    float constantsTarget[4] = {};
    int32_t remaining = 0;
    int32_t total = 0;
    uint8_t active = 0;
    uint8_t capture = 0;
    int32_t current = 0;
    int32_t target = 0;
    // The vertex colour of the last drawn frame (alpha << 24 | blue << 16 | green << 8 | red).
    uint32_t lastColor = 0;

    // Preset n current at once (the running oscillator values stay).
    void SetEntry(int n);
    void Draw();
};
// The process-wide record.
ScreenTransition& GetScreenTransition();

// The built-in table, preset 0, inactive.
void ResetScreenTransition();
// The given table (null: the built-in one) from preset 0, active, capturing on the next draw.
void SetScreenTransitionTable(const TransitionPreset* table);
// Glides to preset n over `frames` draws.
void StartScreenTransition(int n, int frames);
int IsScreenTransitionActive();
// Once a frame while the transition runs.
void DrawScreenTransition();
// Each position (x, y, z, 1) times diag(scale, scale, 1, 1) x rotation(angle) about the origin.
void RotateScaleVertices(Vertex2D* vertices, int count, float scale, float angle);
