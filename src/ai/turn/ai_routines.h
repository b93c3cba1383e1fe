// The routines the thinker queues: the think routines of candidate selection and map weapons, the plan routines of
// partner squads, fixed targets and move orders, and the cell operations of the default decision. A routine takes
// the candidate list and answers a result code (kRoutine*).
#pragma once
#include <cstdint>

namespace vela::mt {
class Coordinator;
class CListUnit;
}

using AiRoutine = int32_t (*)(vela::mt::CListUnit* candidates);

// Routine result codes.
inline constexpr int32_t kRoutineFinish = 2;
inline constexpr int32_t kRoutineAttackNow = 4;
inline constexpr int32_t kRoutineMoveNow = 8;
inline constexpr int32_t kRoutineAttackIfPossible = 32;
inline constexpr int32_t kRoutineDone = 512;
inline constexpr int32_t kRoutineAgain = 1024;
inline constexpr int32_t kRoutineAbort = 2048;
inline constexpr int32_t kRoutineNotApplicable = 4096;
inline constexpr int32_t kRoutineSpecialAction = 8192;

// Think routines.
int32_t ThinkSetup(vela::mt::CListUnit* candidates);
int32_t ThinkBuildTargets(vela::mt::CListUnit* candidates);
int32_t ThinkPreferDestroyable(vela::mt::CListUnit* candidates);
int32_t ThinkPreferWeakestNearest(vela::mt::CListUnit* candidates);
int32_t ThinkKeepStrikableHere(vela::mt::CListUnit* candidates);
int32_t ThinkPreferNearest(vela::mt::CListUnit* candidates);
int32_t ThinkPreferLowestHp(vela::mt::CListUnit* candidates);
int32_t ThinkPickRandom(vela::mt::CListUnit* candidates);
int32_t ThinkEnd(vela::mt::CListUnit* candidates);
int32_t ThinkPrepareMapWeapon(vela::mt::CListUnit* candidates);
int32_t ThinkDecideMapWeapon(vela::mt::CListUnit* candidates);

// Plan routines.
int32_t PlanSeekPartnerSquad(vela::mt::CListUnit* candidates);
int32_t PlanJoinPartnerSquad(vela::mt::CListUnit* candidates);
int32_t PlanEndIfPartnerChosen(vela::mt::CListUnit* candidates);
int32_t PlanAttackFixedTarget(vela::mt::CListUnit* candidates);
int32_t PlanAttackAfterMove(vela::mt::CListUnit* candidates);
int32_t PlanHoldOrFinish(vela::mt::CListUnit* candidates);
int32_t PlanCheckMoveOrder(vela::mt::CListUnit* candidates);
int32_t PlanExitByEdge(vela::mt::CListUnit* candidates);
int32_t PlanApproachUnit(vela::mt::CListUnit* candidates);
int32_t PlanMoveToCell(vela::mt::CListUnit* candidates);
int32_t PlanChooseStep(vela::mt::CListUnit* candidates);
int32_t PlanCommitMove(vela::mt::CListUnit* candidates);
int32_t PlanAttackOnTheWay(vela::mt::CListUnit* candidates);
int32_t PlanFinishMoveOrder(vela::mt::CListUnit* candidates);

// The reach from which the unit may strike: its longest weapon range, or, when it may move and reaches two cells or
// more, the farthest move plus its longest range after moving when that is more; 0 without weapons.
struct RobotObject;
int32_t AiStrikeReach(vela::mt::Coordinator* unit, RobotObject* robot);

// Cell operations of the default decision: a move cell at `range` from the target (widening allowed); a move
// toward the target's cell (the target's cell remembered as the goal when it succeeds); the move cell nearest the
// target when it is closer than the unit's own cell (1 found).
bool MoveCellAtRange(vela::mt::Coordinator* target, int32_t range, bool widen, int32_t& x, int32_t& y);
bool PlanMove(int32_t targetX, int32_t targetY, int32_t& x, int32_t& y);
int32_t StepTowardIfCloser(int32_t unitX, int32_t unitY, int32_t targetX, int32_t targetY, int32_t& x, int32_t& y);

namespace vela::mt {
struct ListEntry;
}
struct WeaponRecord;
// The robot of the candidate's squad to attack with the weapon, by the record's robot choice, stored in the entry
// (`second`); false when the entry chooses none.
bool ChooseTargetRobot(vela::mt::ListEntry* entry, const WeaponRecord* weapon);
