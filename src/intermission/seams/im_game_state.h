// Per-game and per-stage resets of the intermission's state.
#pragma once

// Per-game reset of four intermission values and of the five selection values (to -1).
void ResetImGameState();
void ResetImSelection();
// Per-stage reset of the intermission's stage flags and counters.
int ResetImSessionFlags();
