// The hints list screen: the seen hints, twelve to a page over the background effect, with a cursor highlight and a
// selection flash. Choosing a row plays the hint's scene and comes back to the list; Cancel fades out and closes.
// The title's and the intermission's libraries open it.
#pragma once
#include <cstdint>

// The screen's steps (UpdateHintsScreen walks them in order; 8 returns to 3 after a hint).
enum class HintsScreenState : int32_t {
    HoldBlack = 0,
    LoadEffects = 1,
    StartEffects = 2,
    Show = 3,
    FadeIn = 4,
    Input = 5,
    Flash = 6,
    FadeToHint = 7,
    ShowHint = 8,
    Leave = 9,
    FadeOut = 10,
    ReleaseEffects = 11,
    WaitRelease = 12,
    Done = 13,
};

// 1 when at least one hint has been seen (the screen is open), 0 otherwise (nothing to show: no screen).
int CreateHintsScreen();
// One frame of the screen, drawn while its list is visible: true while it runs; false once it has closed or when
// it was never opened.
bool UpdateHintsScreen();
// Frees the screen and its picture holder.
void DestroyHintsScreen();

// The open screen's state, cursor and visible flag, for tests; state -1 without a screen.
struct HintsScreenView {
    int32_t state = -1;
    int32_t cursor = 0;
    int32_t count = 0;
    bool visible = false;
};
HintsScreenView GetHintsScreenView();
