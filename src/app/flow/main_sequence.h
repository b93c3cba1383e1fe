// The main sequence: the game's top-level state machine. One state number, stepped once a frame by MainSequence:
// the state's step runs, then a fixed list of per-frame services (UI tasks, executors, effect loader, intermission
// resources, screen fade, achievement stats, event layer, soft-reset trigger, output scale, sound, file loads,
// movies, the registry's release-all).
//
// The state names and SetMainSequence, which every subsystem may call, are in base/main_sequence_state.h.
#pragma once
#include "base/main_sequence_state.h"
#include "draw2d/frame2d.h"

// One frame with the elapsed time in seconds; it starts with ResetFrame2DState (draw2d/frame2d.h).
void MainSequence(double elapsedSeconds);

// Back to the state at process start (kSeqShowWindow, logo replay off, demo battle 0, no quit dialog).
void ResetMainSequence();

// The demo battle the next attract-mode demo plays (0..2).
int GetDemoBattleIndex();
// The 2D output scale of this frame: 1.0 while the override is set (SetOutputScaleOverride, draw2d/frame2d.h), else
// the display scale.
float GetOutputScale2D();
