// The game-mode prompt of a new game: two choices for a player who has cleared the game, three otherwise. It fades in
// over the intermission background; Cancel, refused once the game has been cleared, fades out and reports 99.
#pragma once

// Creates the prompt (a previous one is replaced) and starts its fade-in. Returns 0.
int OpenModeSelection();
// One frame: -1 while undecided, the chosen index (0 or more) on a decision, 99 once a cancel's fade-out has ended;
// 0 when there is no prompt.
int StepModeSelection();
// Deletes the prompt; nothing without one.
void CloseModeSelection();
