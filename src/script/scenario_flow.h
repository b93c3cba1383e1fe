// Scenario-flow steps of the event layer that the main sequence and the soft reset run.
#pragma once

// Soft-reset re-entry after a game clear: restores the stage-start copy, re-applies the stage and restarts the
// current scenario (sets main-sequence state 52).
void RestartStageAfterReset();
// Soft-reset re-entry after a game over (sets main-sequence state 49 or 62).
void GameOverFollowUp();
// Prepares the interruption presentation for an entry (-1: the current one).
int PrepareInterruptionEvent(int entry);
// False when the presentation has ended.
bool StepInterruptionEvent();
