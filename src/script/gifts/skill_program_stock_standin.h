// Observation of the skill-program stock stand-in.
#pragma once
#include <cstdint>

namespace standin {

// The stock AddSkillProgram built up for the program (0 for one never added).
int32_t GetSkillProgramStock(int32_t program);
void ResetSkillProgramStock();

}  // namespace standin
