/*
 * Works out the current unit's action in small steps, one Think call at a time, from queues of
 * routines. Reset queues the setup routine; once that is done, BuildQueues fills the plan and
 * think queues from the source record. In each step the plan queue goes first, then the follow-up
 * queue or, if that is empty, the think queue, and QueueActionFor turns the routine's result into
 * what happens to its queue. Decide then looks at the candidates and, when at most one is left,
 * turns it into an attack or a move. Decisions are stored in CAiResultManager and in the shared
 * AiWork, and the step result tells the caller which kind was made.
 */
#include "ai/turn/ai_thinker.h"

#include "ai/ai_facade.h"
#include "ai/turn/ai_result_manager.h"
#include "data/ai/ai_services.h"
#include "ai/turn/ai_turn.h"
#include "ai/think/candidate_list_ops.h"
#include "ai/weapons/weapon_criteria.h"
#include "data/ai/ai_unit_list.h"
#include "data/ai/ai_weapon_list.h"
#include "data/coordinator.h"
#include "data/heap_singleton.h"
#include "data/records/master_rows.h"
#include "data/roster/unit_servicer.h"
#include "rules/weapons/weapon_values.h"

namespace {

using vela::mt::Coordinator;
using vela::mt::CListUnit;
using Act = AiQueueAction;

// The result table: what each queue does with each routine result. Codes outside the table take the last row.
struct QueueActionRow {
    int32_t code;
    Act think;
    Act plan;
    Act followUp;
    Act setup;
};
constexpr int32_t kOtherCode = 0;
// The same code can mean different things per queue: kRoutineFinish ends the unit's thinking from
// the plan queue, but in the think queue it merely leaves the routine at the head, to run again in
// the next step.
constexpr QueueActionRow kQueueActions[] = {
    {kRoutineDone, Act::kPopThenCheck, Act::kPop, Act::kPopThenDecide, Act::kPop},
    {kRoutineAgain, Act::kAgain, Act::kAgain, Act::kAgain, Act::kKeep},
    {kRoutineAbort, Act::kClear, Act::kClearEndUnlessCarryOn, Act::kClear, Act::kClear},
    {kRoutineNotApplicable, Act::kKeepThenCheck, Act::kClearEndUnlessCarryOn, Act::kDecide, Act::kKeep},
    {kRoutineFinish, Act::kKeepThenCheck, Act::kFinish, Act::kDecide, Act::kKeep},
    {kRoutineAttackNow, Act::kKeepThenCheck, Act::kAttackNow, Act::kDecide, Act::kKeep},
    {kRoutineMoveNow, Act::kKeepThenCheck, Act::kMoveNow, Act::kDecide, Act::kKeep},
    {kRoutineAttackIfPossible, Act::kKeepThenCheck, Act::kAttackIfPossible, Act::kDecide, Act::kKeep},
    {kRoutineSpecialAction, Act::kKeepThenCheck, Act::kSpecialAction, Act::kDecide, Act::kKeep},
    {kOtherCode, Act::kKeepThenCheck, Act::kKeep, Act::kDecide, Act::kKeep},
};

// Step results.
constexpr int32_t kStepContinue = 1;
constexpr int32_t kStepFinished = 2;
constexpr int32_t kStepAttack = 4;
constexpr int32_t kStepMove = 8;
constexpr int32_t kStepSpecial = 8192;
// The decision's walk over the weapon list looks at this many entries at most.
constexpr int32_t kDecisionWeaponWalk = 21;

// What comes after the think or follow-up queue's routine in a step.
enum class ThinkNext { kCheck, kDecide, kEnd };

// The counter of a queue's repeated head: one more; the head popped and the counter reset at the limit.
void CountRepeat(AiRoutineQueue& queue, int32_t& repeat) {
    // Stops a routine that keeps asking for another turn from blocking its queue: the count that
    // reaches kAiRepeatLimit drops it.
    if (++repeat >= kAiRepeatLimit) {
        queue.Pop();
        repeat = 0;
    }
}

}  // namespace

AiQueueAction QueueActionFor(AiQueue queue, int32_t code) {
    // Starting from the last row gives an unlisted code the default actions, so the kOtherCode row
    // must stay last.
    const QueueActionRow* row = &kQueueActions[std::size(kQueueActions) - 1];
    for (const QueueActionRow& r : kQueueActions) {
        if (r.code == code) {
            row = &r;
            break;
        }
    }
    switch (queue) {
        case AiQueue::kThink: return row->think;
        case AiQueue::kPlan: return row->plan;
        case AiQueue::kFollowUp: return row->followUp;
        case AiQueue::kSetup: return row->setup;
    }
    return Act::kKeep;
}

AiRoutine AiRoutineQueue::At(int32_t i) const {
    if (i < 0 || i >= count_) return nullptr;
    // The queue is a ring, so positions wrap around. If the capacity were 8, with the head at 6, i
    // = 3 would read slot (6 + 3) % 8 = 1.
    return items_[static_cast<std::size_t>((head_ + i) % kCapacity)];
}

bool AiRoutineQueue::Push(AiRoutine routine) {
    // A full queue refuses the routine and leaves its contents as they were; only the return value
    // tells.
    if (count_ >= kCapacity) return false;
    items_[static_cast<std::size_t>((head_ + count_) % kCapacity)] = routine;
    ++count_;
    return true;
}

void AiRoutineQueue::Pop() {
    if (count_ == 0) return;
    // Only the head moves. The old pointer stays in its slot until a later Push overwrites it, and
    // count_ keeps At from reaching it.
    head_ = (head_ + 1) % kCapacity;
    --count_;
}

CAiThinker* CAiThinker::Instance() {
    return HeapSingleton<CAiThinker>::Exists() ? HeapSingleton<CAiThinker>::Get() : nullptr;
}
void CAiThinker::DestroyInstance() { HeapSingleton<CAiThinker>::Destroy(); }
CAiThinker* GetCAiThinker() { return HeapSingleton<CAiThinker>::Get(); }

// Prepares for a new unit. Clearing chosenTarget matters most, since DecideAttack refuses to
// record a second attack while it is set. The plan and think queues stay empty until ThinkSetup
// has left the setup queue.
bool CAiThinker::Reset() {
    thinkQueue.Clear();
    setupQueue.Clear();
    planQueue.Clear();
    followUpQueue.Clear();
    stepCount = repeatThink = repeatPlan = repeatFollowUp = 0;
    chosenWeapon = nullptr;
    chosenTarget = nullptr;
    setupQueue.Push(ThinkSetup);
    return true;
}

int32_t CAiThinker::Think(CListUnit* candidates) {
    // Caps the number of steps: the call that reaches kAiThinkStepCap runs no routine, reports
    // finished and restarts the count.
    if (++stepCount >= kAiThinkStepCap) {
        stepCount = 0;
        return kStepFinished;
    }
    if (MainQueuesEmpty()) return kStepFinished;

    if (!setupQueue.Empty()) {
        // Setup has no repeat counter. Every result except kRoutineDone and kRoutineAbort keeps
        // the routine at the head, so the step cap is what bounds it.
        switch (QueueActionFor(AiQueue::kSetup, setupQueue.Front()(candidates))) {
            case Act::kPop: setupQueue.Pop(); break;
            case Act::kClear: setupQueue.Clear(); break;
            default: break;
        }
        if (!setupQueue.Empty()) return kStepContinue;
        // Reached only in the step that empties the setup queue, so the queues are built once per
        // Reset, and the same call goes on to run the first of them.
        BuildQueues(candidates);
    }

    int32_t code = kStepContinue;
    // True means that the plan queue has settled this step. False lets thinking go on in the same
    // call.
    if (RunPlanQueue(candidates, code)) return code;

    ThinkNext next = ThinkNext::kDecide;
    AiRoutineQueue* queue = nullptr;
    int32_t* repeat = nullptr;
    AiQueue kind = AiQueue::kThink;
    // Follow-up routines take precedence; the think queue waits until they are gone.
    if (!followUpQueue.Empty()) {
        queue = &followUpQueue;
        repeat = &repeatFollowUp;
        kind = AiQueue::kFollowUp;
    } else if (!thinkQueue.Empty()) {
        queue = &thinkQueue;
        repeat = &repeatThink;
    }
    if (queue != nullptr) {
        switch (QueueActionFor(kind, queue->Front()(candidates))) {
            case Act::kPopThenCheck:
            case Act::kPopThenDecide:
                queue->Pop();
                *repeat = 0;
                next = kind == AiQueue::kThink ? ThinkNext::kCheck : ThinkNext::kDecide;
                break;
            case Act::kClear:
                queue->Clear();
                *repeat = 0;
                next = ThinkNext::kEnd;
                break;
            // Returns before Decide, so the candidates are not judged while the routine is still
            // at work on them.
            case Act::kAgain: CountRepeat(*queue, *repeat); return kStepContinue;
            default: next = kind == AiQueue::kThink ? ThinkNext::kCheck : ThinkNext::kDecide; break;
        }
    }
    if (next == ThinkNext::kCheck) {
        // A map-weapon attack that is ready is taken before any single target is considered.
        if (RecordMapWeaponAttack() == kStepAttack) return kStepAttack;
        next = ThinkNext::kDecide;
    }
    if (next == ThinkNext::kDecide) {
        const int32_t decision = Decide(candidates, true, true);
        if (decision != kStepContinue) return decision;
    }
    // Without a routine left nothing could change the candidates any more, so an undecided step
    // ends the thinking.
    return MainQueuesEmpty() ? kStepFinished : kStepContinue;
}

// Runs the head of the plan queue once and puts the step result in code. Returns true when the
// step is over, either because code is a final result or because orders remain for the next step;
// false when the queue is empty and thinking may begin.
bool CAiThinker::RunPlanQueue(CListUnit* candidates, int32_t& code) {
    code = kStepContinue;
    if (planQueue.Empty()) return false;
    const int32_t result = planQueue.Front()(candidates);
    if (result != kRoutineAgain) repeatPlan = 0;
    AiWork& work = GetAiWork();
    switch (QueueActionFor(AiQueue::kPlan, result)) {
        case Act::kPop: planQueue.Pop(); break;
        case Act::kAgain: CountRepeat(planQueue, repeatPlan); break;
        case Act::kClearEndUnlessCarryOn: {
            planQueue.Clear();
            const CAiSrcDataManager* source = CAiSrcDataManager::Instance();
            // With the carry-on flag, failed orders only empty the plan queue: code stays at
            // continue and the unit goes on to think in the same step.
            if (source == nullptr || !source->HasFlag(kThinkCarryOnAfterOrders)) code = kStepFinished;
            break;
        }
        case Act::kFinish:
            planQueue.Clear();
            thinkQueue.Clear();
            code = kStepFinished;
            break;
        case Act::kAttackNow:
            planQueue.Pop();
            // The result is passed on as it is, so a kStepFinished from Decide ends the unit's
            // thinking here, unlike under kAttackIfPossible.
            code = Decide(candidates, false, false);
            SetAiWorkFlag(kAiPlanActed, true);
            work.blockingUnit = nullptr;
            break;
        case Act::kMoveNow:
            planQueue.Pop();
            // The cell is the one the plan routines left in stepX and stepY. The rest of the queue
            // is kept, so an order such as PlanAttackOnTheWay can still run after the move.
            SetDestination(work.stepX, work.stepY);
            code = kStepMove;
            break;
        case Act::kAttackIfPossible: {
            planQueue.Pop();
            const int32_t decision = Decide(candidates, false, false);
            // Here the attack is optional: finished is turned into continue, so the remaining
            // orders or the thinking get their turn.
            code = decision == kStepFinished ? kStepContinue : decision;
            SetAiWorkFlag(kAiPlanActed, true);
            work.blockingUnit = nullptr;
            break;
        }
        case Act::kSpecialAction:
            planQueue.Pop();
            SetAiWorkFlag(kAiPlanActed, true);
            work.blockingUnit = nullptr;
            if (work.squadView != nullptr && work.partnerView != nullptr) NotifyAiSpecialAction();
            code = kStepSpecial;
            break;
        default: break;
    }
    // An attack or special action makes the remaining orders moot; a move does not.
    if (code == kStepAttack || code == kStepSpecial) planQueue.Clear();
    if (code == kStepFinished || code == kStepAttack || code == kStepMove || code == kStepSpecial) return true;
    return !planQueue.Empty();
}

// Adds the narrowing routines behind ThinkBuildTargets, which BuildPlanQueue has queued when there
// is a source record. The flags choose the first preferences; the tail from lowest HP to random
// pick is always added, so that candidates still tied come down to one. If BuildPlanQueue refuses,
// nothing is queued.
void CAiThinker::BuildQueues(CListUnit* candidates) {
    if (!BuildPlanQueue(candidates)) return;
    const CAiSrcDataManager* source = CAiSrcDataManager::Instance();
    const uint32_t flags = source != nullptr ? source->GetFlags() : 0;
    if ((flags & kThinkPreferDestroyable) != 0) AppendThink(ThinkPreferDestroyable);
    if ((flags & kThinkPreferWeakestNearest) != 0) AppendThink(ThinkPreferWeakestNearest);
    if ((flags & kThinkStrikeTestNarrowing) != 0) AppendThink(ThinkKeepStrikableHere);
    if ((flags & kThinkPreferNearest) != 0) AppendThink(ThinkPreferNearest);
    AppendThink(ThinkPreferLowestHp);
    AppendThink(ThinkPreferNearest);
    AppendThink(ThinkPickRandom);
    AppendThink(ThinkEnd);
}

// Queues the plan routines and the opening think routines. False means that the unit waits with
// nothing to strike. The order is one of precedence, since the queue runs from the front: partner
// squad, then fixed target, then move order.
bool CAiThinker::BuildPlanQueue(CListUnit* candidates) {
    const CAiSrcDataManager* source = CAiSrcDataManager::Instance();
    if (source == nullptr) return true;
    if (!IsMovingAllowed() && source->GetTurnGate() != 1) {
        // Waiting: thinking goes on only for a unit that may strike from where it waits.
        Coordinator* unit = GetAiWork().currentUnit;
        if (!source->HasFlag(kThinkStrikeWhileWaiting) || unit == nullptr || unit->robot == nullptr) return false;
        const int32_t reach = AiStrikeReach(unit, unit->robot);
        // The list is filled here to test whether any candidate lies within the strike reach of
        // the waiting unit.
        if (reach == 0 || candidates == nullptr || !candidates->FillFromMap(unit, nullptr)) return false;
        if (!KeepWithinDistance(candidates, unit, reach)) return false;
    }
    planQueue.Clear();
    if (source->HasFlag(kThinkSeekPartner)) {
        AppendPlan(PlanSeekPartnerSquad);
        AppendPlan(PlanJoinPartnerSquad);
        AppendPlan(PlanEndIfPartnerChosen);
    }
    if (source->GetFixedTargetId() != -1) {
        AppendPlan(PlanAttackFixedTarget);
        AppendPlan(PlanAttackAfterMove);
        AppendPlan(PlanHoldOrFinish);
    }
    if (const int32_t kind = source->GetOrderKind(); kind != -1) {
        AppendPlan(PlanCheckMoveOrder);
        // The range test relies on the edge orders having consecutive values between
        // kOrderLeaveTop and kOrderLeaveLeft. Each kind of order differs only in this one routine;
        // the four appended after it are shared.
        if (kind >= kOrderLeaveTop && kind <= kOrderLeaveLeft) {
            AppendPlan(PlanExitByEdge);
        } else if (kind == kOrderApproachEscort) {
            AppendPlan(PlanApproachUnit);
        } else {
            AppendPlan(PlanMoveToCell);
        }
        AppendPlan(PlanChooseStep);
        AppendPlan(PlanCommitMove);
        AppendPlan(PlanAttackOnTheWay);
        AppendPlan(PlanFinishMoveOrder);
    }
    if (source->HasFlag(kThinkMapWeapons) && !HasAiWorkFlag(kAiExemptUnit)) {
        // Queued ahead of ThinkBuildTargets, so map weapons are weighed before a single target is
        // sought.
        AppendThink(ThinkPrepareMapWeapon);
        AppendThink(ThinkDecideMapWeapon);
    }
    AppendThink(ThinkBuildTargets);
    return true;
}

// Turns a prepared map-weapon record into the decided attack. Returns 0, which is no step result,
// when none is ready or the unit has no robot.
int32_t CAiThinker::RecordMapWeaponAttack() {
    if (!HasAiWorkFlag(kAiMapWeaponReady)) return 0;
    const AiMapWeaponRecord record = GetAiWork().mapWeaponRecord;
    CAiResultManager* result = CAiResultManager::Instance();
    Coordinator* unit = GetAiWork().currentUnit;
    if (result == nullptr || unit == nullptr || unit->robot == nullptr) return 0;
    // The attack is aimed at a cell, so no target unit is passed and SetResult marks none.
    result->SetResult(unit, unit->robot, record.weapon, nullptr, nullptr);
    result->SetMapWeapon(record);
    NotifyAiAttackDecided();
    thinkQueue.Clear();
    return kStepAttack;
}

bool CAiThinker::SetDestination(int32_t x, int32_t y) {
    CAiResultManager* result = CAiResultManager::Instance();
    Coordinator* unit = GetAiWork().currentUnit;
    if (result == nullptr || unit == nullptr) return false;
    result->SetDestination(x, y);
    // The unit's map cell is changed at once, so that later strike tests count from the
    // destination. The flag set below keeps Decide from planning a second move.
    vela::mt::UnitServicer(unit).SetMapCell(x, y);
    NotifyAiMoveDecided();
    SetAiWorkFlag(kAiDestinationDecided, true);
    return true;
}

bool CAiThinker::QueueMoveFollowUp() {
    // Refuses while a follow-up is still queued, so the pair of routines cannot be queued twice.
    if (!followUpQueue.Empty()) return false;
    repeatFollowUp = 0;
    const CAiSrcDataManager* source = CAiSrcDataManager::Instance();
    vela::mt::CListWeapon* weapons = vela::mt::CListWeapon::Instance();
    Coordinator* unit = GetAiWork().currentUnit;
    // Map weapons get a second look only after a move, and only if the unit has some that are
    // usable then. The test refills the shared weapon list, so earlier contents are lost.
    if (source == nullptr || !source->HasFlag(kThinkMapWeapons) || HasAiWorkFlag(kAiExemptUnit) ||
        !IsAiDestinationDecided() || unit == nullptr || !weapons->FillUsableMapWeapons(unit, true)) {
        return false;
    }
    AppendFollowUp(ThinkPrepareMapWeapon);
    AppendFollowUp(ThinkDecideMapWeapon);
    return true;
}

// Acts only on a settled choice: with no candidate, or with two or more, it answers continue. A
// target that can be struck from here is attacked; otherwise the unit moves if it has no
// destination yet. With a destination, search allows one more look at what lies in reach from
// there; the plan queue passes false to skip that.
int32_t CAiThinker::Decide(CListUnit* candidates, bool search, bool checkWeaponTarget) {
    CBattleRes* battle = CBattleRes::Instance();
    Coordinator* target = candidates != nullptr ? candidates->GetUnit(0) : nullptr;
    if (candidates == nullptr || candidates->GetCount() >= 2 || target == nullptr || battle == nullptr) {
        return kStepContinue;
    }
    battle->target = target;

    // Can the unit strike the target from where it stands?
    Coordinator* unit = GetAiWork().currentUnit;
    vela::mt::CListWeapon* weapons = vela::mt::CListWeapon::Instance();
    bool canStrike = false;
    if (unit != nullptr && unit->robot != nullptr) {
        // The last argument restricts the list to what may be used after moving once a destination
        // is decided.
        const int32_t count = FillUsableWeapons(weapons, unit, unit->robot, IsAiDestinationDecided());
        if (count > 0) {
            if (count >= 2) SortWeaponsByRange(unit);
            const CAiTargetRecord context{unit, unit->robot, target};
            int32_t failures = 0;
            for (int32_t i = 0; i < kDecisionWeaponWalk && i < weapons->GetCount(); ++i) {
                const WeaponRecord* weapon = weapons->GetWeapon(i);
                if (weapon != nullptr && context.CanStrikeWithSlot(weapon->slotNumber)) {
                    canStrike = true;
                    break;
                }
                // Gives up after as many failed entries as weapons were filled in, even if the
                // list and the walk limit would allow more.
                if (++failures >= count) break;
            }
        }
    }
    if (canStrike) return DecideAttack(candidates, checkWeaponTarget);

    if (!IsAiDestinationDecided()) return DecideMove(unit, target);
    if (!search) return kStepContinue;
    // From the destination: the candidates within the reach of the unit's longest weapon.
    if (unit == nullptr || unit->robot == nullptr || !HasUsableWeapons(unit, true) ||
        FillUsableWeapons(weapons, unit, unit->robot, true) <= 0) {
        return kStepFinished;
    }
    SortWeaponsByRange(unit);
    // The sort puts the weapon with the longest range first, so entry 0 gives the reach.
    const int32_t reach = GetWeaponMaxRange(unit, weapons->GetWeapon(0), 63);
    if (reach == 0 || !candidates->KeepWithinReach(unit, reach)) return kStepFinished;
    if (candidates->GetCount() >= 2) {
        // A tie is left to the queued routines while there are some; with none left it is settled
        // by the random pick at once.
        if (!MainQueuesEmpty()) return kStepContinue;
        ThinkPickRandom(candidates);
    }
    if (candidates->GetCount() == 0) return kStepFinished;
    return DecideAttack(candidates, checkWeaponTarget);
}

// Tries three ways to get closer, best first: a cell at weapon reach from the target, a planned
// move toward its cell, and a single nearer cell. Finished means that moving is not allowed or
// that none of them gave a cell.
int32_t CAiThinker::DecideMove(Coordinator* unit, Coordinator* target) {
    if (!IsMovingAllowed()) return kStepFinished;
    AiWork& work = GetAiWork();
    const int32_t targetX = vela::mt::GetMapCellX(target);
    const int32_t targetY = vela::mt::GetMapCellY(target);
    auto rememberGoal = [&] {
        // The goal is kept in signed bytes, so the target's coordinates must not exceed 127.
        work.memoryX = static_cast<int8_t>(targetX);
        work.memoryY = static_cast<int8_t>(targetY);
    };
    int32_t x = -1;
    int32_t y = -1;
    bool found = false;
    if (unit != nullptr && unit->robot != nullptr) {
        const int32_t reach = AiBestWeaponReach(unit);
        // A reach below 2 skips this attempt and goes straight to the move toward the target's own
        // cell.
        if (reach >= 2 && MoveCellAtRange(target, reach, true, x, y)) {
            rememberGoal();
            found = true;
        }
    }
    // PlanMove remembers the goal itself when it succeeds, so rememberGoal is called only on the
    // other two ways.
    if (!found && !PlanMove(targetX, targetY, x, y)) {
        const int32_t ownX = vela::mt::GetMapCellX(unit);
        const int32_t ownY = vela::mt::GetMapCellY(unit);
        if (ownX < 0 || ownY < 0) return kStepFinished;
        if (StepTowardIfCloser(ownX, ownY, targetX, targetY, x, y) != 1) return kStepFinished;
        rememberGoal();
    }
    SetDestination(x, y);
    return kStepMove;
}

int32_t CAiThinker::DecideAttack(CListUnit* candidates, bool checkWeaponTarget) {
    // One attack per Reset: once a target has been recorded, later calls change nothing.
    if (chosenTarget != nullptr) return kStepContinue;
    vela::mt::ListEntry* entry = candidates->GetEntry(0);
    Coordinator* target = candidates->GetUnit(0);
    if (entry == nullptr || target == nullptr) return kStepFinished;
    const WeaponRecord* weapon = ChooseWeaponAgainst(target);
    // Without a suitable weapon a unit that may move keeps thinking, as another cell may help; one
    // that may not is finished.
    if (weapon == nullptr) return IsMovingAllowed() ? kStepContinue : kStepFinished;
    chosenWeapon = weapon;

    RobotObject* targetRobot = nullptr;
    // ChooseTargetRobot leaves its choice in the entry's second field. Plan attacks skip this step
    // and, like a failed choice, fall back on the robot of the target unit.
    if (checkWeaponTarget && ChooseTargetRobot(entry, weapon)) targetRobot = static_cast<RobotObject*>(entry->second);
    if (targetRobot == nullptr) targetRobot = target->robot;

    CAiResultManager* result = CAiResultManager::Instance();
    Coordinator* unit = GetAiWork().currentUnit;
    if (result != nullptr && unit != nullptr && unit->robot != nullptr && targetRobot != nullptr) {
        // The result is stored before the notification, so whoever is notified can already read
        // it.
        result->SetResult(unit, unit->robot, chosenWeapon, target, targetRobot);
        NotifyAiAttackDecided();
        chosenTarget = target;
        SetAiWorkFlag(kAiAttackDecided, true);
        if (CAi* ai = CAi::Instance()) ai->attackTarget = target;
        thinkQueue.Clear();
        return kStepAttack;
    }
    // Reached when the result manager, the unit or one of the robots is missing. The queue is
    // emptied so that the same failed attack is not tried again.
    thinkQueue.Clear();
    return kStepFinished;
}
