// Stand-in: the think and plan routines are not built. Setup fills the candidate list with the units the current unit
// may target and is done; every other routine is not applicable.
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
AI_ROUTINE_NOT_APPLICABLE(PlanSeekPartnerSquad)
AI_ROUTINE_NOT_APPLICABLE(PlanJoinPartnerSquad)
AI_ROUTINE_NOT_APPLICABLE(PlanEndIfPartnerChosen)
AI_ROUTINE_NOT_APPLICABLE(PlanAttackFixedTarget)
AI_ROUTINE_NOT_APPLICABLE(PlanAttackAfterMove)
AI_ROUTINE_NOT_APPLICABLE(PlanHoldOrFinish)
AI_ROUTINE_NOT_APPLICABLE(PlanCheckMoveOrder)
AI_ROUTINE_NOT_APPLICABLE(PlanExitByEdge)
AI_ROUTINE_NOT_APPLICABLE(PlanApproachUnit)
AI_ROUTINE_NOT_APPLICABLE(PlanMoveToCell)
AI_ROUTINE_NOT_APPLICABLE(PlanChooseStep)
AI_ROUTINE_NOT_APPLICABLE(PlanCommitMove)
AI_ROUTINE_NOT_APPLICABLE(PlanAttackOnTheWay)
AI_ROUTINE_NOT_APPLICABLE(PlanFinishMoveOrder)
#undef AI_ROUTINE_NOT_APPLICABLE

int32_t AiStrikeReach(vela::mt::Coordinator*) { return 0; }
bool KeepWithinDistance(vela::mt::CListUnit*, vela::mt::Coordinator*, int32_t) { return false; }

bool ChooseTargetRobot(vela::mt::ListEntry*, RobotObject*&) { return false; }
