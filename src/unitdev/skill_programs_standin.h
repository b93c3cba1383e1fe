// Control of the skill programs' stand-in (skill_programs_standin.cpp).
#pragma once
#include <cstdint>

namespace standin {

// Every kind's pending count back to 0.
void ResetSkillProgramPending();
// Whether kind 0..37 is available and has been developed (both false after a reset).
void SetSkillProgramState(int32_t kind, bool available, bool developed);
void ResetSkillProgramStates();

}  // namespace standin
