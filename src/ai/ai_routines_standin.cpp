// Stand-in: the plan routines and the cell operations are not built. Every plan routine is not applicable; no cell
// is found but the move cell a test sets.
#include "ai/ai_routines.h"
#include "ai/ai_routines_standin.h"

#include "ai/ai_work.h"

#define AI_ROUTINE_NOT_APPLICABLE(name) \
    int32_t name(vela::mt::CListUnit*) { return kRoutineNotApplicable; }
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

bool MoveCellAtRange(vela::mt::Coordinator*, int32_t, bool, int32_t&, int32_t&) { return false; }
namespace {
bool g_hasPlannedCell = false;
int32_t g_plannedX = -1;
int32_t g_plannedY = -1;
}  // namespace

namespace standin {
void SetPlannedMoveCell(int32_t x, int32_t y) {
    g_hasPlannedCell = true;
    g_plannedX = x;
    g_plannedY = y;
}
void ClearPlannedMoveCell() { g_hasPlannedCell = false; }
}  // namespace standin

bool PlanMove(int32_t targetX, int32_t targetY, int32_t& x, int32_t& y) {
    if (!g_hasPlannedCell) return false;
    x = g_plannedX;
    y = g_plannedY;
    // A planned move keeps the target's cell as the goal.
    GetAiWork().memoryX = static_cast<int8_t>(targetX);
    GetAiWork().memoryY = static_cast<int8_t>(targetY);
    return true;
}
int32_t StepTowardIfCloser(int32_t, int32_t, int32_t, int32_t, int32_t&, int32_t&) { return 0; }
