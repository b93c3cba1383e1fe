// The main sequence: the game's top-level state machine. One state number, stepped once a frame by MainSequence:
// the state's step runs, then a fixed list of per-frame services (UI tasks, executors, effect loader, intermission
// resources, screen fade, achievement stats, event layer, soft-reset trigger, output scale, sound, file loads,
// movies, the registry's release-all).
//
// The state changes only through SetMainSequence, which traces every change and, while the system-error hold
// (77) stands, refuses every state but the soft reset (11).
#pragma once
#include <cstdint>

inline constexpr uint32_t kSeqSoftReset = 11;
inline constexpr uint32_t kSeqTitle = 37;
inline constexpr uint32_t kSeqMapLoop = 58;
inline constexpr uint32_t kSeqSystemErrorHold = 77;
inline constexpr uint32_t kSeqQuitConfirm = 78;

uint32_t GetMainSequence();
// 0, or -1 when refused (in state 77 only state 11 is accepted).
int SetMainSequence(uint32_t state);
// One frame with the elapsed time in seconds.
void MainSequence(double elapsedSeconds);
// The first call of every frame: text style, 2D layer state and the frame's viewport sub-index.
void ResetFrame2DState();

// Back to the state at process start (state 0, logo replay off, demo battle 0, no quit dialog).
void ResetMainSequence();

// The demo battle the next attract-mode demo plays (0..2).
int GetDemoBattleIndex();
// The 2D output scale of this frame: 1.0 while the override is set, else the display scale.
void SetOutputScaleOverride(bool on);
float GetOutputScale2D();
// Ends the 2D frame: the 2D library composes it at scale 1.0 while the override is set, else at the display scale,
// then lays the aspect bars over it. The frame end (EndFrame) calls it before presenting.
void EndFrame2DScaled();
