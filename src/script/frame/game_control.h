// Game control: while it is on, the event layer's frame drawing runs one frame of the map's UI tasks every frame, so
// the player can act on the map while an event waits. A script may record a pad mask that lasts for one frame
// drawing (the map's tasks read their input themselves; nothing reads the mask).
#pragma once
#include <cstdint>

// Bits 0 to 11 of a script's pad flags name these input action bits.
inline constexpr int kScriptPadBitCount = 12;
inline constexpr int32_t kScriptPadActionBits[kScriptPadBitCount] = {3, 1, 0, 2, 13, 12, 14, 11, 16, 15, 5, 10};
// The script's pad flags as an input action mask; bits above 11 name nothing.
uint32_t ScriptPadActionMask(int32_t flags);

struct GameControlState {
    uint8_t on = 0;
    uint32_t pendingPad = 0;  // an input action mask
    uint8_t latch = 0;        // set when a mask was recorded since the last frame drawing
};
const GameControlState& GetGameControlState();

// On, with no pad mask pending; the map's UI tasks are reset (the root free cursor opens).
void StartGameControl();
void EndGameControl();
// Records the mask of the script's pad flags for the next frame drawing.
void SetGameControlPad(int32_t flags);
// The pending pad mask and its latch cleared (game control stays as it is).
void ClearGameControlPad();
// The frame drawing's step: with game control on, a mask recorded since the last step is kept for this frame and
// an older one cleared, then the map's UI tasks run one frame.
void StepGameControl();
// Off, nothing pending.
void ResetGameControl();
