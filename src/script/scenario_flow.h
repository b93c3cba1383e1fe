// Scenario-flow steps of the event layer that the main sequence and the soft reset run.
#pragma once

// Soft-reset re-entry after a game over (reason 2): the event view state kept by the game over, the repeat point and
// the fixed units back, the units refreshed; the same scenario starts again (main-sequence state 52).
void ResumeAfterRetry();
// Soft-reset re-entry after a stage end (reason 5): the repeat point, the second squad kind's reset and the fixed
// units back, the scenario marked cleared, intermission flags 200 to 204 cleared; the next scenario (state 49) or,
// after a kind 0 end, the bonus check (state 62).
void ResumeAfterGameOver();
// Prepares the interruption presentation, the hint scene of an entry (-1: a random one).
int PrepareInterruptionEvent(int entry);
// False when the presentation has ended.
bool StepInterruptionEvent();
