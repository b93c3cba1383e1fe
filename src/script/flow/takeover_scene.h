// The carry-over selection scene of the intermission that the round-bonus notice runs before a new lap.
#pragma once

void StartTakeoverScene();
// -2 once the scene has ended.
int StepTakeoverScene();
// Applies the chosen carry-overs and the lap gifts.
void EndTakeoverScene();
