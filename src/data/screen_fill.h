// The pending screen fill drawn behind full-screen choices.
#pragma once

// Draws the pending screen fill with colour index 0.
void DrawPendingScreenFillDefault();
