// What gifts give the skill-program stock, and the programs' names (provided by unit development's skill programs,
// app/progress/skill_programs.h).
#pragma once
#include <cstdint>

// Adds count programs of the kind (0..37) to the stock, the kind made available; a gift's programs count toward the
// total.
void AddSkillProgramStock(int32_t kind, int32_t count, bool countsTowardTotal);
// The kind's name (0..38); empty for other kinds.
const char* GetSkillProgramName(int32_t kind);
