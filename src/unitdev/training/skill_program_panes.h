// The pane tables of the skill-program scene's layouts: the parameter layout (windows 0..2), the skill layout
// (windows 3..5) and the develop dialog (window 6). Entry n serves the sub-parts of callback number n.
#pragma once
#include "draw2d/skin/skin.h"

inline constexpr int kSkillProgramPaneCount = 13;
namespace pelk::scene::skillprogram {
extern const SkinCallback kSkillProgramParameterPanes[kSkillProgramPaneCount];
extern const SkinCallback kSkillProgramSkillPanes[kSkillProgramPaneCount];
extern const SkinCallback kSkillProgramDevelopPanes[4];
}  // namespace pelk::scene::skillprogram
