// Control of the skill programs' stand-in (skill_programs_standin.cpp).
#pragma once

namespace standin {

// Every kind's pending count back to 0.
void ResetSkillProgramPending();

}  // namespace standin
