// Stand-in: nothing is drawn; the fade only counts its frames, so callers see it run, finish and hold.
#include "draw2d/screen_fade.h"

#include "app/flow/standin_calls.h"

namespace {

int g_standInFadeState = kScreenFadeOff;
int g_standInFadeFrames = 0;
int g_standInFadeLength = 0;
int g_standInFadeHold = 0;

}  // namespace

int StartScreenFade(const FadeColor&, const FadeColor&, int frames, float, int hold) {
    g_standInFadeState = kScreenFadeRunning;
    g_standInFadeFrames = 0;
    g_standInFadeLength = frames;
    g_standInFadeHold = hold;
    return hold;
}

void StopScreenFade() {
    NoteStandInCall("StopScreenFade");
    g_standInFadeState = kScreenFadeOff;
}

void DrawScreenFade() {
    if (g_standInFadeState != kScreenFadeRunning) return;
    if (++g_standInFadeFrames >= g_standInFadeLength) {
        g_standInFadeState = g_standInFadeHold != 0 ? kScreenFadeHeld : kScreenFadeOff;
    }
}

int GetScreenFadeState() { return g_standInFadeState; }
