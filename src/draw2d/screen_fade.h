// The full-screen fade of the 2D layer: a colour that moves from one value to another over a number of frames,
// drawn over the whole screen. A finished fade with the hold flag stays on screen (state 2) until stopped.
#pragma once

struct FadeColor {
    float r, g, b, a;
};

inline constexpr int kScreenFadeOff = 0;
inline constexpr int kScreenFadeRunning = 1;
inline constexpr int kScreenFadeHeld = 2;

// Returns the hold flag.
int StartScreenFade(const FadeColor& from, const FadeColor& to, int frames, float value, int hold);
// State 0: nothing drawn.
void StopScreenFade();
// While a fade runs: advances it by one frame and draws it over the screen in virtual screen 0.
void DrawScreenFade();
int GetScreenFadeState();
