// The unit changes that the stage's repeat point keeps (the stage state's change list): a pilot or a robot that now
// stands in for the one the stage began with. A game over before the next stage puts the first ones back.
#pragma once
#include <cstdint>

void NotePilotChange(int32_t firstId, int32_t newId);
void NoteRobotChange(int32_t firstId, int32_t newId);
