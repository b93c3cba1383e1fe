// The event layer's screen fades: the 2D layer's screen fade between entries of a five-colour table, and the wait
// for it that fast-forward and skip shorten.
#pragma once
#include <array>

#include "draw2d/screen_fade.h"

struct ScriptContinuation;

// 0 clear, 1 black, 2 white, 3 red, 4 half black.
inline constexpr int kScriptFadeClear = 0;
inline constexpr int kScriptFadeBlack = 1;
inline constexpr int kScriptFadeColourCount = 5;
inline constexpr std::array<FadeColor, kScriptFadeColourCount> ScriptFadeColours{{
    {0.0f, 0.0f, 0.0f, 0.0f},
    {0.0f, 0.0f, 0.0f, 1.0f},
    {1.0f, 1.0f, 1.0f, 1.0f},
    {1.0f, 0.0f, 0.0f, 1.0f},
    {0.0f, 0.0f, 0.0f, 0.5f},
}};

// The screen fade from colour entry `from` to entry `to` over `frames` frames; a held fade keeps drawing the end
// colour after it has finished. An entry outside the table is taken as 0 (clear).
void StartScriptFade(int from, int to, int frames, bool hold);
// The fade is no longer drawn.
void StopScriptFade();
// The wait for the fade: busy while it runs; in fast-forward the fade moves two extra frames a poll, in skip mode it
// jumps to its end.
bool IsScriptFadeRunning();
// The continuation that polls IsScriptFadeRunning.
extern const ScriptContinuation kScriptFadeWait;
