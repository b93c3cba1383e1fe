/*
 * Small decision steps for the AI's turn, each returning a kRoutine code and passing its findings
 * on through the shared work block. A move order is copied into that block, turned into a goal
 * cell, then into a step cell or a queue of path cells, and finally committed or dropped. When no
 * step comes of it, a blocking unit or armed order targeting lets the attack routine narrow the
 * candidates to one target. Partner seeking works apart from this, through a partner view that
 * later routines test. The move routines read the block's order values, so the order check has to
 * run before them.
 */
#include "ai/paths/plan_routines.h"

#include "ai/ai_facade.h"
#include "data/ai/ai_flag_word.h"
#include "ai/turn/ai_routines.h"
#include "data/ai/ai_save_data_manager.h"
#include "data/ai/ai_services.h"
#include "ai/records/ai_src_data_manager.h"
#include "ai/turn/ai_turn.h"
#include "ai/turn/ai_work.h"
#include "ai/cells/move_map.h"
#include "ai/paths/path_finding.h"
#include "ai/paths/path_plan.h"
#include "ai/paths/search_area.h"
#include "ai/weapons/weapon_criteria.h"
#include "data/ai/ai_unit_list.h"
#include "data/ai/ai_weapon_list.h"
#include "data/ai/coordinator_for_ai.h"
#include "data/coordinator.h"
#include "data/heap_singleton.h"
#include "data/roster/robot_servicer.h"
#include "data/roster/unit_servicer.h"
#include "data/squads/squad_join.h"
#include "data/squads/tag_dun.h"
#include "platform/os/random.h"
#include "rules/weapons/weapon_values.h"

#include <algorithm>
#include <array>
#include <climits>
#include <memory>

namespace {

using vela::mt::Coordinator;
using vela::mt::CListUnit;
using rask::mt::TagDun;

// At most this many squads are weighed as partners, and this many cells beside one.
constexpr std::size_t kMaxPartnerCandidates = 16;
constexpr std::size_t kMaxJoinCells = 16;
// The window of the goal's cut-off test reaches this far from the ordered cell.
constexpr int32_t kGoalWindow = 5;
// At most this many further path cells are taken out to meet the approached cell.
constexpr int32_t kPathCellSkips = 4;
// Any mask: a weapon's whole range.
constexpr uint32_t kAllRangeSources = 63;

// Owns the single partner view. BindPartnerView hands out its plain pointer, so a reset ends the
// life of the object that earlier callers still point to.
std::unique_ptr<mt::CoordinatorForAi> g_partnerView;

// Points the existing view at the new squad instead of building another, so a pointer handed out
// earlier stays usable but shows the new partner from then on.
mt::CoordinatorForAi* BindPartnerView(TagDun* partner) {
    if (g_partnerView == nullptr) {
        g_partnerView = std::make_unique<mt::CoordinatorForAi>(partner);
    } else {
        g_partnerView->SetSquad(partner);
    }
    return g_partnerView.get();
}

// Null both without a manager and without a current record, so callers need a single test before
// they read the record.
CAiSrcDataManager* Record() {
    CAiSrcDataManager* data = CAiSrcDataManager::Instance();
    return data != nullptr && data->Current() != nullptr ? data : nullptr;
}

bool CarriesOn() {
    const CAiSrcDataManager* data = Record();
    return data != nullptr && data->HasFlag(kThinkCarryOnAfterOrders);
}

// The first order value has two readings: an edge or escort constant gives the kind of order, any
// other value is the x of the ordered cell. OrderX and OrderY are therefore coordinates only when
// the kind is neither an edge nor the escort.
int32_t OrderKind() { return GetAiWork().moveOrder[0]; }
int32_t OrderX() { return GetAiWork().moveOrder[0]; }
int32_t OrderY() { return GetAiWork().moveOrder[1]; }
bool IsEdgeKind(int32_t kind) { return kind >= kOrderLeaveTop && kind <= kOrderLeaveLeft; }

// The order's area when all four of its values are set.
bool OrderArea(SearchArea& area) {
    // One negative value is enough to mean that the order has no area; `area` is then left as the
    // caller had it.
    const int16_t* order = GetAiWork().moveOrder;
    if (order[2] < 0 || order[3] < 0 || order[4] < 0 || order[5] < 0) return false;
    area = SearchArea{order[2], order[3], order[4], order[5]};
    return true;
}

bool IsFreeCell(int32_t x, int32_t y) { return IsAiCellFree(x, y); }

void SetGoal(int32_t x, int32_t y) {
    GetAiWork().goalX = x;
    GetAiWork().goalY = y;
}

void ArmOrderTargeting() { SetOrderTargeting(true, true, false, false); }

// The AI's first unit of a squad's HP and maximum HP.
int32_t FirstUnitHp(TagDun* squad) { return vela::mt::RobotServicer(squad->Unit()).GetHp(); }
int32_t FirstUnitMaxHp(TagDun* squad) { return vela::mt::RobotServicer(squad->Unit()).GetMaxHp(); }

}  // namespace

mt::CoordinatorForAi* GetPartnerView() { return g_partnerView.get(); }
void ResetPartnerView() { g_partnerView.reset(); }

// Asks the squad rules for the cells from which the partner can be joined and lets them choose one
// for this squad. The outputs are written only on success, so callers can preset them to -1.
bool FindCellNextToPartner(TagDun* squad, TagDun* partner, int32_t& x, int32_t& y) {
    if (squad == nullptr || partner == nullptr || squad == partner) return false;
    if (rask::mt::GetJoinMode(squad, partner) == rask::mt::kJoinImpossible) return false;
    std::array<rask::mt::JoinCell, kMaxJoinCells> cells{};
    const int32_t count = rask::mt::ListJoinCells(partner, cells);
    rask::mt::JoinCell cell{};
    if (count <= 0 || !rask::mt::ChooseJoinCell(squad, std::span(cells).first(static_cast<std::size_t>(count)), cell)) {
        return false;
    }
    x = cell.x;
    y = cell.y;
    return true;
}

// Weighs the squads that can join and leaves the chosen one in work.partnerView. The code alone
// does not tell success: kRoutineDone with a null view means no partner, kRoutineDone with a view
// means joining from where the squad stands, and kRoutineMoveNow means that a step beside the
// partner was set too.
int32_t PlanSeekPartnerSquad(CListUnit*) {
    AiWork& work = GetAiWork();
    // Cleared before the first return, so that the routines testing the view afterwards do not act
    // on a partner chosen earlier.
    work.partnerView = nullptr;
    const CAiSrcDataManager* data = Record();
    TagDun* own = work.squadView != nullptr ? work.squadView->GetSquad() : nullptr;
    if (own == nullptr || data == nullptr || !data->HasFlag(kThinkSeekPartner) ||
        !rask::mt::HasPartnerFlag(own->Unit())) {
        return kRoutineDone;
    }
    std::array<TagDun*, kMaxPartnerCandidates> listed{};
    const int32_t count = rask::mt::ListJoinCandidates(listed);
    std::array<TagDun*, kMaxPartnerCandidates> kept{};
    std::size_t n = 0;
    for (int32_t i = 0; i < count; ++i) {
        TagDun* other = listed[static_cast<std::size_t>(i)];
        if (other != nullptr && other != own && rask::mt::CanJoinWith(own, other)) kept[n++] = other;
    }
    if (n == 0) return kRoutineDone;
    // A single candidate skips the filters and draws no random number.
    if (n > 1) {
        // The partners whose first unit has the lowest HP, of those the ones sharing the first one's maximum HP,
        // and one of them at random.
        int32_t lowest = INT_MAX;
        // With HP 30, 12, 12 and maximum HP 40, 50, 40, the lowest HP keeps the second and third
        // squads; the second now stands first, so its maximum of 50 drops the third. Both passes
        // keep at least one squad, which kept[0] relies on.
        for (std::size_t i = 0; i < n; ++i) lowest = std::min(lowest, FirstUnitHp(kept[i]));
        n = static_cast<std::size_t>(
            std::remove_if(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(n),
                           [&](TagDun* squad) { return FirstUnitHp(squad) != lowest; }) -
            kept.begin());
        // remove_if keeps the order of the remaining squads, so this is the maximum HP of the
        // first listed squad among those with the lowest HP.
        const int32_t maxHp = FirstUnitMaxHp(kept[0]);
        n = static_cast<std::size_t>(
            std::remove_if(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(n),
                           [&](TagDun* squad) { return FirstUnitMaxHp(squad) != maxHp; }) -
            kept.begin());
        // A shuffle from the back: three squads take two draws, one squad takes none. The cast to
        // an unsigned type comes before the remainder, which keeps j within 0 to i even for a
        // negative draw.
        for (std::size_t i = n - 1; i > 0; --i) {
            const auto j = static_cast<std::size_t>(plat::os::GameRandom().Next()) % (i + 1);
            std::swap(kept[i], kept[j]);
        }
    }
    TagDun* partner = kept[0];
    const int32_t mode = rask::mt::GetJoinMode(own, partner);
    if (mode == rask::mt::kJoinImpossible) return kRoutineDone;
    // No step is set here, since the join needs no move; the view alone carries the decision.
    if (mode == rask::mt::kJoinWhereItStands) {
        work.partnerView = BindPartnerView(partner);
        return kRoutineDone;
    }
    int32_t x = -1;
    int32_t y = -1;
    // The view is bound only after a cell is found, so a partner that cannot be reached this way
    // leaves it null and the later routines pass over it.
    if (!FindCellNextToPartner(own, partner, x, y)) return kRoutineDone;
    work.partnerView = BindPartnerView(partner);
    work.stepX = x;
    work.stepY = y;
    return kRoutineMoveNow;
}

// Relies on PlanSeekPartnerSquad having run before: it clears the view and sets it again only for
// a partner that can be joined.
int32_t PlanJoinPartnerSquad(CListUnit*) {
    return GetAiWork().partnerView != nullptr ? kRoutineSpecialAction : kRoutineDone;
}

int32_t PlanEndIfPartnerChosen(CListUnit*) {
    return GetAiWork().partnerView != nullptr ? kRoutineFinish : kRoutineDone;
}

// Goes for the one unit the record names by id, where -1 stands for none. A missing unit or one in
// tag state 3 lets the plan carry on with kRoutineDone, while a candidate list that cannot take
// the target aborts it.
int32_t PlanAttackFixedTarget(CListUnit* candidates) {
    const CAiSrcDataManager* data = Record();
    const int32_t id = data != nullptr ? data->GetFixedTargetId() : -1;
    if (id == -1) return kRoutineDone;
    Coordinator* target = FindUnitByPilotId(id);
    if (target == nullptr || target->IsTagState3()) return kRoutineDone;
    SetAiWorkFlag(kAiPlanActed, false);
    return candidates != nullptr && candidates->SetSingle(target) ? kRoutineAttackIfPossible : kRoutineAbort;
}

int32_t PlanAttackAfterMove(CListUnit* candidates) {
    if (IsAiDestinationDecided()) return kRoutineAttackIfPossible;
    return PlanHoldOrFinish(candidates);
}

// Finishes unless the record says to carry on after orders; a missing record therefore finishes
// too. When carrying on, the list is emptied first so that candidates gathered for this order do
// not remain in it.
int32_t PlanHoldOrFinish(CListUnit* candidates) {
    if (!CarriesOn()) return kRoutineFinish;
    if (candidates != nullptr) candidates->Clear();
    return kRoutineNotApplicable;
}

// Loads the order into work.moveOrder, from which OrderKind, OrderX, OrderY and OrderArea read, so
// it has to come before the routines that choose a goal. It also filters out units that may not
// move, have arrived or have nowhere to go.
int32_t PlanCheckMoveOrder(CListUnit*) {
    if (!IsMovingAllowed()) return kRoutineNotApplicable;
    SetAiWorkFlag(kAiOrderFinished, false);
    const CAiSrcDataManager* data = Record();
    int32_t order[6] = {-1, -1, -1, -1, -1, -1};
    if (data == nullptr || !data->GetMoveOrder(order[0], order[1], order[2], order[3], order[4], order[5])) {
        return kRoutineAbort;
    }
    AiWork& work = GetAiWork();
    // Narrowing to 16 bits keeps -1 as -1, so the tests for unset values still hold on the copy.
    for (int32_t i = 0; i < 6; ++i) work.moveOrder[i] = static_cast<int16_t>(order[i]);
    SetAiWorkFlag(kAiOrderActive, true);
    if (work.currentUnit == nullptr || CAiSaveDataManager::Instance() == nullptr) return kRoutineAbort;
    // An order already reached makes the unit stay this turn; kAiOrderActive has been set by now
    // and remains set.
    if (data->IsOrderReached()) {
        SetAiWorkFlag(kAiStayThisTurn, true);
        return kRoutineNotApplicable;
    }
    if (FindCAiMoveMapManager() == nullptr) return kRoutineAbort;
    // A list of one cell or none offers no choice of step, so the order is not applicable this
    // turn.
    return AiMoveCells(work.currentUnit).size() < 2 ? kRoutineNotApplicable : kRoutineDone;
}

// Tries three kinds of goal in turn: an edge cell in state 3, a free edge cell, then a free cell
// around the first edge cell. As the list runs outward from the unit, the first hit of a pass is
// the nearest one, but a distant state 3 cell still wins over a close free one.
int32_t PlanExitByEdge(CListUnit*) {
    AiWork& work = GetAiWork();
    int32_t ownX = -1;
    int32_t ownY = -1;
    if (!AiUnitCell(work.currentUnit, ownX, ownY)) return kRoutineAbort;
    // The edge's cells; the list keeps its capacity from one turn to the next.
    static std::vector<AiCellDistance> cells;
    // The list is static and still holds the previous call's cells until this point.
    cells.clear();
    if (!EdgeCells(cells, OrderKind(), ownX, ownY)) return kRoutineAbort;
    for (const AiCellDistance& cell : cells) {
        if (IsCellState3(cell.x, cell.y)) {
            SetGoal(cell.x, cell.y);
            return kRoutineDone;
        }
    }
    for (const AiCellDistance& cell : cells) {
        if (IsFreeCell(cell.x, cell.y)) {
            SetGoal(cell.x, cell.y);
            return kRoutineDone;
        }
    }
    // front() needs a list with at least one cell, which a true answer from EdgeCells is taken to
    // mean.
    const AiCellDistance& first = cells.front();
    int32_t x = -1;
    int32_t y = -1;
    if (!NearestFreeCellAroundUnit(first.x, first.y, x, y)) return kRoutineAbort;
    SetGoal(x, y);
    // The goal stays the substitute cell; the hostile unit is only noted, for PlanAttackOnTheWay
    // to try once the move has been settled.
    if (Coordinator* hostile = HostileUnitAt(first.x, first.y)) work.blockingUnit = hostile;
    return kRoutineDone;
}

// Makes the free cell nearest the escorted unit the goal. Without an id, a unit or a cell for it,
// the routine does not apply.
int32_t PlanApproachUnit(CListUnit*) {
    AiWork& work = GetAiWork();
    const CAiSrcDataManager* data = Record();
    const int32_t id = data != nullptr ? data->GetEscortId() : -1;
    Coordinator* escort = id != -1 ? FindUnitByPilotId(id) : nullptr;
    int32_t escortX = -1;
    int32_t escortY = -1;
    if (escort == nullptr || !AiUnitCell(escort, escortX, escortY)) return kRoutineNotApplicable;
    work.escortUnit = escort;
    int32_t x = -1;
    int32_t y = -1;
    if (NearestFreeCellAroundUnit(escortX, escortY, x, y)) {
        SetGoal(x, y);
        return kRoutineDone;
    }
    int32_t ownX = -1;
    int32_t ownY = -1;
    // With no free cell around the escort, being at most one cell away counts as having arrived
    // and closes the order. Farther off, the order stays active; the return code is the same in
    // both cases.
    if (AiUnitCell(work.currentUnit, ownX, ownY) && CellDistance(ownX, ownY, escortX, escortY) <= 1) {
        SetAiWorkFlag(kAiOrderFinished, true);
        SetAiWorkFlag(kAiOrderActive, false);
    }
    return kRoutineNotApplicable;
}

int32_t PlanMoveToCell(CListUnit*) {
    AiWork& work = GetAiWork();
    const int32_t x = OrderX();
    const int32_t y = OrderY();
    if (UnitAt(x, y) == nullptr) {
        SetGoal(x, y);
        SetAiWorkFlag(kAiGoalSubstitute, false);
        return kRoutineDone;
    }
    SearchArea area;
    int32_t ownX = -1;
    int32_t ownY = -1;
    int32_t goalX = -1;
    int32_t goalY = -1;
    // The tests short-circuit: a state 3 cell in the area wins even if a passable one lies nearer
    // the ordered cell, and the second scan runs only when the first finds nothing.
    const bool inArea = OrderArea(area) && AiUnitCell(work.currentUnit, ownX, ownY) &&
                        (BestCellInRect(IsCellState3, ownX, ownY, x, y, goalX, goalY, area) ||
                         BestCellInRect(IsPassableForOrder, ownX, ownY, x, y, goalX, goalY, area));
    if (!inArea) {
        // A hostile unit on the ordered cell is noted as blocking only when the area gave no goal.
        if (Coordinator* hostile = HostileUnitAt(x, y)) work.blockingUnit = hostile;
        if (!NearestFreeCellAroundUnit(x, y, goalX, goalY)) return kRoutineAbort;
    }
    SetGoal(goalX, goalY);
    SetAiWorkFlag(kAiGoalSubstitute, goalX != x || goalY != y);
    return kRoutineDone;
}

// Turns the goal into a move. Apart from aborts it returns kRoutineDone, and the outcome lies in
// the work block: a step cell, path cells queued by WalkOrderPath, armed targeting, or a step left
// at -1 for no move.
int32_t PlanChooseStep(CListUnit*) {
    AiWork& work = GetAiWork();
    work.stepX = work.stepY = -1;
    const CAiSrcDataManager* data = Record();
    // Fetched only to make sure that the order still exists; the decisions below use the copy in
    // work.moveOrder.
    int32_t order[6];
    if (work.currentUnit == nullptr || data == nullptr ||
        !data->GetMoveOrder(order[0], order[1], order[2], order[3], order[4], order[5])) {
        return kRoutineAbort;
    }
    const int32_t kind = OrderKind();
    const bool edgeOrEscort = IsEdgeKind(kind) || kind == kOrderApproachEscort;
    // If a weapon can be chosen against the blocking unit, the step stays at -1 and the attack
    // routine gets its turn. Edge and escort orders skip this test, so that they keep moving.
    if (work.blockingUnit != nullptr && !edgeOrEscort && ChooseWeaponAgainst(work.blockingUnit) != nullptr) {
        return kRoutineDone;
    }
    if (IsGoalNoCloser(work.goalX, work.goalY)) {
        if (CarriesOn()) ArmOrderTargeting();
        return kRoutineDone;
    }
    if (!HeapSingleton<CPathPlan>::Exists()) return kRoutineAbort;
    SearchArea area;
    const bool hasArea = OrderArea(area);
    int32_t stepX = -1;
    int32_t stepY = -1;
    const int32_t result = GetCPathPlan()->PlanMoveWithArea(work.currentUnit, work.goalX, work.goalY, stepX, stepY,
                                                            hasArea ? &area : nullptr);
    // Edge and escort orders carry no cell in their first two values, so the goal takes the place
    // of the ordered cell.
    const int32_t referenceX = edgeOrEscort ? work.goalX : OrderX();
    const int32_t referenceY = edgeOrEscort ? work.goalY : OrderY();
    if (result == -1) {
        int32_t ownX = -1;
        int32_t ownY = -1;
        AiUnitCell(work.currentUnit, ownX, ownY);
        // IsGoalEnclosed answers -1 when it cannot tell, and comparing with 0 makes that count as
        // enclosed.
        WalkOrderPath(ownX, ownY, referenceX, referenceY, IsGoalEnclosed(referenceX, referenceY) != 0,
                      HasAiWorkFlag(kAiStartEnclosed));
        return kRoutineDone;
    }
    if (result != 1) return kRoutineDone;
    // Drops a step that would return to where the last recorded move began while the reference is
    // still the same, which would otherwise let the unit swing between two cells.
    if (IsAtStartAndGoal(stepX, stepY, referenceX, referenceY)) return kRoutineDone;
    work.stepX = stepX;
    work.stepY = stepY;
    if (HostileUnitAt(referenceX, referenceY) != nullptr) {
        SetOrderTargeting(true, true, false, false);
    } else if (UnitAt(referenceX, referenceY) != nullptr) {
        SetOrderTargeting(false, true, false, false);
    }
    return kRoutineDone;
}

// Settles the move from one queued path cell, or from the step PlanChooseStep left when the queue
// is empty. It closes the order whether or not a step results; only the kRoutineAgain return
// leaves the order flags alone.
int32_t PlanCommitMove(CListUnit* candidates) {
    AiWork& work = GetAiWork();
    int32_t approach = 2;
    bool counted = false;
    bool fallback = false;
    int32_t cellX = -1;
    int32_t cellY = -1;
    int32_t poppedX = -1;
    int32_t poppedY = -1;
    CPathFinding* finding = FindCPathFinding();
    if (PopPathCell(poppedX, poppedY) == 1 && finding != nullptr) {
        approach = finding->Approach(poppedX, poppedY, work.goalX, work.goalY, cellX, cellY);
        if (approach == 1) {
            counted = true;
            if (IsOnMap(cellX, cellY) && (cellX != poppedX || cellY != poppedY)) {
                int32_t x = -1;
                int32_t y = -1;
                // The approached cell may lie further along the queue, so cells up to it are used
                // up. For popped (3,3), approached (5,3) and queue (4,3), (5,3), (6,3), two cells
                // are taken and (6,3) remains. Without a match, up to kPathCellSkips cells are
                // gone.
                for (int32_t i = 0; i < kPathCellSkips && PopPathCell(x, y) == 1; ++i) {
                    if (x == cellX && y == cellY) break;
                }
            }
        } else if (finding->NearestMoveCell(cellX, cellY)) {
            counted = true;
            fallback = true;
        }
        if (counted) {
            work.stepX = cellX;
            work.stepY = cellY;
        } else if (CountPathCells() > 0) {
            // Each pass has popped a cell before it gets here, so the repetition ends when the
            // queue is empty.
            return kRoutineAgain;
        }
    }
    SetAiWorkFlag(kAiOrderFinished, true);
    SetAiWorkFlag(kAiOrderActive, false);
    if (work.stepX >= 0 && work.stepY >= 0) {
        // A step from PlanChooseStep or a successful approach is taken as it is. A fallback cell
        // needs approach result 3 or 4, or must be strictly nearer the goal: with the goal at
        // (10,4) and the unit at (6,4), 4 away, a step to (7,4) passes and one to (6,5), 5 away,
        // is refused.
        if (!fallback || approach == 3 || approach == 4) return kRoutineMoveNow;
        int32_t ownX = -1;
        int32_t ownY = -1;
        if (AiUnitCell(work.currentUnit, ownX, ownY) &&
            CompareCellDistances(ownX, ownY, work.goalX, work.goalY, work.stepX, work.stepY) == -1) {
            return kRoutineMoveNow;
        }
    }
    // A refused step must not linger, because TargetByOrder takes a set step as the unit's
    // destination.
    work.stepX = work.stepY = -1;
    if (work.blockingUnit != nullptr || HasAiWorkFlag(kAiOrderTargetingArmed)) return kRoutineDone;
    return PlanHoldOrFinish(candidates);
}

// Tries the blocking unit first, then the armed targeting modes. kRoutineAgain asks for another
// pass, and TargetByOrder uses up at least one mode whenever it answers 0 or 1, so the passes run
// out and end in kRoutineDone.
int32_t PlanAttackOnTheWay(CListUnit* candidates) {
    AiWork& work = GetAiWork();
    if (work.blockingUnit == nullptr && !HasAiWorkFlag(kAiOrderTargetingArmed)) return kRoutineDone;
    if (work.blockingUnit != nullptr) {
        const bool single = candidates != nullptr && candidates->SetSingle(work.blockingUnit);
        const WeaponRecord* weapon = single ? ChooseAttackTarget(candidates) : nullptr;
        // Cleared whether or not a weapon was found, so a repeated pass moves on to the order's
        // modes.
        work.blockingUnit = nullptr;
        if (weapon != nullptr) return kRoutineAttackNow;
    }
    const int32_t byOrder = TargetByOrder(candidates);
    if (byOrder != -1) {
        if (byOrder == 0) return kRoutineAgain;
        return ChooseAttackTarget(candidates) != nullptr ? kRoutineAttackNow : kRoutineAgain;
    }
    return kRoutineDone;
}

int32_t PlanFinishMoveOrder(CListUnit*) {
    return HasAiWorkFlag(kAiAttackDecided) || !CarriesOn() ? kRoutineFinish : kRoutineDone;
}

// Narrows the list to one unit and returns the weapon to use on it; null means that no candidate
// can be attacked. Units without a usable weapon drop out first, then HP, distance and finally
// chance decide, each only while more than one unit is left.
const WeaponRecord* ChooseAttackTarget(CListUnit* candidates) {
    if (candidates == nullptr || candidates->GetCount() == 0) return nullptr;
    if (candidates->GetCount() >= 2 && !candidates->EvaluateAndSort(vela::mt::kMeasureHp, true, nullptr, -1)) {
        return nullptr;
    }
    std::array<std::pair<Coordinator*, const WeaponRecord*>, vela::mt::kUnitListCapacity> noted{};
    int32_t notedCount = 0;
    const int32_t count = candidates->GetCount();
    for (int32_t i = 0; i < count; ++i) {
        Coordinator* unit = candidates->GetUnit(i);
        const WeaponRecord* weapon = unit != nullptr ? ChooseWeaponAgainst(unit) : nullptr;
        candidates->SetValue(i, weapon != nullptr ? 1 : 0);
        if (weapon != nullptr) noted[static_cast<std::size_t>(notedCount++)] = {unit, weapon};
    }
    if (notedCount == 0) return nullptr;
    // The sorts below reorder the list, so the weapon is looked up by unit and not by position.
    auto weaponOf = [&](Coordinator* unit) -> const WeaponRecord* {
        for (int32_t i = 0; i < notedCount; ++i) {
            if (noted[static_cast<std::size_t>(i)].first == unit) return noted[static_cast<std::size_t>(i)].second;
        }
        return nullptr;
    };
    if (notedCount == 1) {
        candidates->SetSingle(noted[0].first);
        return noted[0].second;
    }
    // Units with a weapon have value 1 and the others 0, so sorting the high values to the front
    // and cutting at notedCount removes the units without one.
    candidates->SortByValue(false, -1);
    candidates->Truncate(notedCount);
    if (candidates->GetCount() > 1) candidates->EvaluateSortKeepTop(vela::mt::kMeasureHp, true, nullptr);
    if (candidates->GetCount() > 1) {
        int32_t ownX = -1;
        int32_t ownY = -1;
        AiUnitCell(GetAiWork().currentUnit, ownX, ownY);
        // The reference takes y before x; swapping them would measure from a different cell.
        const vela::mt::UnitMeasureReference reference{ownY, ownX, nullptr};
        candidates->EvaluateSortKeepTop(vela::mt::kMeasureDistanceToPoint, true, &reference);
    }
    if (candidates->GetCount() > 1) {
        candidates->MoveRandomToFront();
        candidates->Truncate(1);
    }
    return weaponOf(candidates->GetUnit(0));
}

// Fills the list by the first armed mode that works, in the order cell, area, reach, goal. It
// returns -1 when no mode is armed or the unit, record or list is missing, 1 when candidates
// remain and 0 when none do. Each mode is switched off before it is tried, so it gets one attempt,
// and untried modes wait for the next call.
int32_t TargetByOrder(CListUnit* candidates) {
    AiWork& work = GetAiWork();
    constexpr uint32_t kModes = kAiOrderByCell | kAiOrderByArea | kAiOrderByReach | kAiOrderByGoal;
    if (!HasAiWorkFlag(kAiOrderTargetingArmed) || (work.flags & kModes) == 0) return -1;
    Coordinator* unit = work.currentUnit;
    if (Record() == nullptr || unit == nullptr || candidates == nullptr) return -1;
    auto remaining = [&] { return candidates->GetCount() > 0 ? 1 : 0; };

    if (HasAiWorkFlag(kAiOrderByCell)) {
        SetAiWorkFlag(kAiOrderByCell, false);
        Coordinator* hostile = HostileUnitAt(OrderX(), OrderY());
        if (hostile != nullptr && candidates->SetSingle(hostile)) return remaining();
    }
    if (HasAiWorkFlag(kAiOrderByArea)) {
        SetAiWorkFlag(kAiOrderByArea, false);
        SearchArea area;
        // A count of 0 also passes this test: an empty area ends the call with 0, and the next
        // mode is left for the caller's next pass.
        if (OrderArea(area) && candidates->FillFromMap(unit, nullptr) &&
            candidates->KeepInRect(area.left, area.top, area.right, area.bottom) >= 0) {
            return remaining();
        }
    }
    if (HasAiWorkFlag(kAiOrderByReach)) {
        SetAiWorkFlag(kAiOrderByReach, false);
        vela::mt::CListWeapon* weapons = vela::mt::CListWeapon::Instance();
        const int32_t count =
            unit->robot != nullptr ? FillUsableWeapons(weapons, unit, unit->robot, IsAiDestinationDecided()) : 0;
        if (count > 0) {
            // Sorting matters because the reach is measured from the weapon in first place alone;
            // with a single weapon there is nothing to sort.
            if (count >= 2) SortWeaponsByRange(unit);
            const int32_t reach = GetWeaponMaxRange(unit, weapons->GetWeapon(0), kAllRangeSources);
            if (candidates->KeepWithinReach(unit, reach)) return remaining();
        }
    }
    if (HasAiWorkFlag(kAiOrderByGoal)) {
        SetAiWorkFlag(kAiOrderByGoal, false);
        if (work.stepX >= 0 && work.stepY >= 0 &&
            KeepNearDestination(candidates, work.stepX, work.stepY, GetAiOriginX(), GetAiOriginY())) {
            return remaining();
        }
    }
    return 0;
}

// Keeps the units at least as near to (a, b) as to (c, d). Called with the step (8,2) and the
// origin (4,2), it keeps a unit at (6,2), 2 away from both, and drops one at (5,2), 3 from the
// step but 1 from the origin.
bool KeepNearDestination(CListUnit* candidates, int32_t a, int32_t b, int32_t c, int32_t d) {
    if (candidates == nullptr || !IsOnMap(a, b) || !IsOnMap(c, d)) return false;
    if (!candidates->FillFromMap(GetAiWork().currentUnit, nullptr)) return false;
    const vela::mt::UnitMeasureReference reference{b, a, nullptr};
    if (!candidates->Evaluate(vela::mt::kMeasureDistanceToPoint, &reference)) return false;
    // The largest value sorts dropped units to the end of the ascending list, where Truncate cuts
    // them off.
    constexpr int32_t kDropped = INT_MAX;
    int32_t kept = 0;
    for (int32_t i = 0; i < candidates->GetCount(); ++i) {
        Coordinator* unit = candidates->GetUnit(i);
        int32_t x = -1;
        int32_t y = -1;
        if (unit == nullptr || !AiUnitCell(unit, x, y)) continue;
        if (CellDistance(x, y, c, d) < CellDistance(x, y, a, b)) {
            candidates->SetValue(i, kDropped);
        } else {
            ++kept;
        }
    }
    if (kept == 0) {
        candidates->Clear();
        return false;
    }
    candidates->SortByValue(true, -1);
    candidates->Truncate(kept);
    return candidates->GetCount() > 0;
}

// True when (a, b) is where the last recorded think move began and (c, d) is what it headed for:
// after a move from (3,4) toward (9,4), a step back to (3,4) for that same goal matches. A missing
// unit also gives true, which makes callers discard the step, while an absent record gives false.
bool IsAtStartAndGoal(int32_t a, int32_t b, int32_t c, int32_t d) {
    Coordinator* unit = GetAiWork().currentUnit;
    if (unit == nullptr) return true;
    const vela::mt::UnitServicer servicer(unit);
    int32_t startX = -1, startY = -1, goalX = -1, goalY = -1;
    if (!servicer.GetLastThinkFrom(startX, startY) || !servicer.GetLastThinkTo(goalX, goalY)) return false;
    if (startX == -1 || startY == -1 || goalX == -1 || goalY == -1) return false;
    return startX == a && startY == b && goalX == c && goalY == d;
}

// Used when the path plan finds no move. If either end is enclosed, it sets a step at once or arms
// targeting; otherwise it queues the move cells by distance from the reference for PlanCommitMove
// to try.
int32_t WalkOrderPath(int32_t unitX, int32_t unitY, int32_t referenceX, int32_t referenceY, bool enclosed,
                      bool startEnclosed) {
    AiWork& work = GetAiWork();
    static std::array<AiCellDistance, kAiPathGridSize> listed{};
    int32_t count = 0;
    const bool built = MoveCellsByDistance(referenceX, referenceY, listed, count);
    const std::span<const AiCellDistance> cells(listed.data(), static_cast<std::size_t>(count));
    if (enclosed || startEnclosed) {
        if (!built || cells.empty()) {
            // Here the unit already stands nearer the reference than its best move cell, so it
            // stays and targets, provided that it has a usable weapon. Without one, it falls
            // through and may take a step that leads farther away.
            ArmOrderTargeting();
        } else if (CompareCellDistances(unitX, unitY, referenceX, referenceY, cells.front().x, cells.front().y) == 1 &&
                   HasUsableWeapons(work.currentUnit, IsAiDestinationDecided())) {
            ArmOrderTargeting();
        } else {
            // Only the cells tied for the smallest distance are considered. With distances 2, 2, 3
            // and the first cell leading back to the last start, the second is taken; if a lone
            // nearest cell leads back, no step is set.
            for (const AiCellDistance& cell : cells) {
                if (cell.distance != cells.front().distance) break;
                if (IsAtStartAndGoal(cell.x, cell.y, referenceX, referenceY)) continue;
                if (cell.x >= 0 && cell.y >= 0) {
                    work.stepX = cell.x;
                    work.stepY = cell.y;
                    if (CarriesOn()) ArmOrderTargeting();
                }
                break;
            }
        }
        return 1;
    }
    if (built) {
        for (std::size_t i = 0; i < cells.size() && i < static_cast<std::size_t>(kAiPathCellPairs); ++i) {
            AddPathCell(cells[i].x, cells[i].y);
        }
    }
    return 1;
}

// Tells whether going to (x, y) would bring the unit no nearer to what the order refers to. For a
// unit at (2,2) and an ordered cell (6,2), 4 away, the goal (6,3) at distance 1 gives false and
// (2,3) at distance 5 gives true.
bool IsGoalNoCloser(int32_t x, int32_t y) {
    const AiWork& work = GetAiWork();
    int32_t ownX = -1;
    int32_t ownY = -1;
    if (!AiUnitCell(work.currentUnit, ownX, ownY)) return false;
    SearchArea area;
    // Entering the order's area counts as progress even when the goal is no nearer the ordered
    // cell.
    if (OrderArea(area) && !area.Contains(ownX, ownY) && area.Contains(x, y)) return false;
    const int32_t kind = OrderKind();
    if (IsEdgeKind(kind) || Record() == nullptr) return false;
    const int32_t referenceX = kind == kOrderApproachEscort ? work.goalX : OrderX();
    const int32_t referenceY = kind == kOrderApproachEscort ? work.goalY : OrderY();
    if (referenceX < 0 || referenceY < 0) return false;
    const int32_t apart = CellDistance(ownX, ownY, referenceX, referenceY);
    // Next to the reference, a goal cell that is not free cannot improve the position, whatever
    // its distance.
    if (apart == 1 && !IsAiCellFree(x, y)) return true;
    return CellDistance(x, y, referenceX, referenceY) >= apart;
}

// Returns 1 when the cell is cut off within a small window around it, 0 when it is not, and -1
// when there is no path finder, no record or no order for a cell. A coordinate of -1 is replaced
// by the order's own.
int32_t IsGoalEnclosed(int32_t x, int32_t y) {
    CPathFinding* finding = FindCPathFinding();
    const CAiSrcDataManager* data = Record();
    if (finding == nullptr || data == nullptr || OrderKind() == -1 || !data->IsCellOrder()) return -1;
    const int32_t referenceX = x != -1 ? x : OrderX();
    const int32_t referenceY = y != -1 ? y : OrderY();
    // Clamped to the map: for (2,7) on a map 20 wide and 10 high, the window runs from column 0 to
    // 7 and from row 2 to 9.
    const SearchArea window{static_cast<int16_t>(std::max(referenceX - kGoalWindow, 0)),
                            static_cast<int16_t>(std::max(referenceY - kGoalWindow, 0)),
                            static_cast<int16_t>(std::min(referenceX + kGoalWindow, GetMapWidth() - 1)),
                            static_cast<int16_t>(std::min(referenceY + kGoalWindow, GetMapHeight() - 1))};
    return finding->IsCutOffKeepingSearch(referenceX, referenceY, window) == 1 ? 1 : 0;
}

bool IsPassableForOrder(int32_t x, int32_t y) { return IsAiCellFree(x, y) && HasOpenSides(x, y, 2); }
