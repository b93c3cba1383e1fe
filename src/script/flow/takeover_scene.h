// The carry-over selection scene that the round-bonus notice runs before a new lap (unit development provides it):
// started once, drawn once a frame until it reports -2, then applied.
#pragma once

// False when nothing can be carried over (a notice opens instead of the list).
bool StartTakeover();
// One frame; -2 once the scene has closed, else 0.
int DrawTakeover();
// Rebuilds the part stock from the choice, with the lap's bonus parts, and lowers the TAC stage to its completed
// tiers.
void ApplyTakeover();
