// The full-screen colour fades of story scenes, over the 2D layer's screen fade. The fades themselves
// (FadeOutToColour, FadeBackFromColour, TickFade) are declared with the other scene services.
#pragma once

// A fade's end colour is being kept and no fade is running.
bool IsFadeHeld();
// No fade is running (idle, or at a kept end).
bool IsFadeDone();
