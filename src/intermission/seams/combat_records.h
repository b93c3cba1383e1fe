// The combat record window (unitdev/records/combat_records.h) as the top scene and the free map cursor open and
// step it.
#pragma once
#include <cstdint>

// Builds the summary, plays cue 18, opens the window and refreshes the unlock counts.
void OpenCombatRecords();
// One frame (the 2D shaders reset around it); true once the window has ended.
bool StepCombatRecords();
// Asks for the map view hidden; 1.
int32_t EndCombatRecords();
