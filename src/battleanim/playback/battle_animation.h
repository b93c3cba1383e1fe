// The battle animation as the main sequence drives it: map battles and the title's attract-mode demo battles.
#pragma once

struct BattlePlaybackInput;

// Start-up: no battle animation exists; resets the animation object base.
void ResetBattleAnimationBase();
// Resets the battle playback input, makes it the current one and returns it for the battle calculation to fill.
BattlePlaybackInput* BuildBattleScene();
// Creates the battle animation object and starts it on the current scene.
void CreateBattleAnimation();
// One frame; true when the animation has finished.
bool StepBattleAnimation();
// Creates the battle animation of demo battle 0..2 (others: nothing).
void StartDemoBattle(int demoIndex);
// 0 while the demo runs, then 1 (back to the title) or 2 (replay the boot logos; also when none exists).
int StepDemoBattle();
// Destroys the battle animation if one exists and resets the object base.
void ReleaseBattleAnimation();
