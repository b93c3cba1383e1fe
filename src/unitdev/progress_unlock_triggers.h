// The unlock tracking's triggers that the TAC and skill-program rules pull.
#pragma once

// The TAC stage was set.
void NotifyTacStageChanged();
// Skill programs were developed (the number of kinds developed at least once may have changed).
void NotifySkillProgramDeveloped();
