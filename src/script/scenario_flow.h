// Scenario-flow steps of the event layer that the main sequence and the soft reset run.
#pragma once

// Soft-reset re-entry after a game clear: restores the stage-start copy, re-applies the stage and restarts the
// current scenario (sets main-sequence state 52).
void RestartStageAfterReset();
// Soft-reset re-entry after a game over (sets main-sequence state 49 or 62).
void GameOverFollowUp();
// Scales the carried money and chips for the next playthrough.
int PrepareNextPlaythrough();
// True when the next-playthrough screen has ended.
bool RunNextPlaythroughScreen();
// Prepares the interruption presentation for an entry (-1: the current one).
int PrepareInterruptionEvent(int entry);
// False when the presentation has ended.
bool StepInterruptionEvent();
// The lap change of the final scenario (the script function table's entry 0): the lap count goes up (and the clear
// count with it), and every unit is reset for the new lap.
void AdvanceLap();
void ResetUnitsForNewLap();
