// The pending screen fill drawn behind full-screen choices: the intermission background at a step.
#pragma once

// Draws the pending screen fill with colour index 0.
void DrawPendingScreenFillDefault();
// Draws the pending screen fill at step n.
void DrawPendingScreenFill(int n);
