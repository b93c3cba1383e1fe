// Stand-in: the think routines are not built. Setup fills the candidate list with the units the current unit may
// target and is done; every other routine is not applicable.
#include "ai/ai_routines.h"

#include "ai/ai_work.h"
#include "data/ai/ai_unit_list.h"

int32_t ThinkSetup(vela::mt::CListUnit* candidates) {
    if (candidates != nullptr) candidates->FillFromMap(GetAiWork().currentUnit, nullptr);
    return kRoutineDone;
}

#define AI_ROUTINE_NOT_APPLICABLE(name) \
    int32_t name(vela::mt::CListUnit*) { return kRoutineNotApplicable; }
AI_ROUTINE_NOT_APPLICABLE(ThinkBuildTargets)
AI_ROUTINE_NOT_APPLICABLE(ThinkPreferDestroyable)
AI_ROUTINE_NOT_APPLICABLE(ThinkPreferWeakestNearest)
AI_ROUTINE_NOT_APPLICABLE(ThinkKeepStrikableHere)
AI_ROUTINE_NOT_APPLICABLE(ThinkPreferNearest)
AI_ROUTINE_NOT_APPLICABLE(ThinkPreferLowestHp)
AI_ROUTINE_NOT_APPLICABLE(ThinkPickRandom)
AI_ROUTINE_NOT_APPLICABLE(ThinkEnd)
AI_ROUTINE_NOT_APPLICABLE(ThinkPrepareMapWeapon)
AI_ROUTINE_NOT_APPLICABLE(ThinkDecideMapWeapon)
#undef AI_ROUTINE_NOT_APPLICABLE

int32_t AiStrikeReach(vela::mt::Coordinator*) { return 0; }
bool KeepWithinDistance(vela::mt::CListUnit*, vela::mt::Coordinator*, int32_t) { return false; }

bool ChooseTargetRobot(vela::mt::ListEntry*, RobotObject*&) { return false; }
