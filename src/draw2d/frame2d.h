// The 2D layer's frame as the game runs it: its start (text style, layer state and the frame's viewport sub-index)
// and its end (target 0 composed onto the back buffer, then the aspect bars). A map set-up flushes frames with the
// same two calls.
#pragma once

// The first call of every frame: text style, 2D layer state and the frame's viewport sub-index.
void ResetFrame2DState();
// The output scale override: while it is set the frame is composed at scale 1.0, else at the display scale.
void SetOutputScaleOverride(bool on);
bool IsOutputScaleOverridden();
// Ends the 2D frame: the 2D library composes it at scale 1.0 while the override is set, else at the display scale,
// then lays the aspect bars over it. The frame end (EndFrame) calls it before presenting.
void EndFrame2DScaled();
