// The skill programs a pilot bought at the intermission: their chip value, their release and their clearing.
#pragma once
#include <cstdint>

struct PilotObject;

// The chips spent on the pilot's program `index` (-1: all of them); 0 without pilot.
int32_t GetSkillProgramChipValue(const PilotObject* pilot, int32_t index);
// Gives the skills the program (all for -1) taught back.
void ReleaseSkillPrograms(PilotObject* pilot, int32_t index);
// Empties the program entry (all for -1).
void ClearSkillPrograms(PilotObject* pilot, int32_t index);
