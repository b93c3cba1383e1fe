// The thinker: four queues of routines (setup, plan, think, follow-up), one routine run per step, the result code
// of each routine acted on by one table, the default decision (attack the one candidate left, or move toward it),
// and a cap of 90 steps per unit.
#pragma once
#include "ai/turn/ai_routines.h"

#include <array>
#include <cstdint>

struct WeaponRecord;

// A queue of routines: push at the back, pop at the front, clear. Fixed room; nothing allocates.
class AiRoutineQueue {
public:
    static constexpr int32_t kCapacity = 16;
    bool Empty() const { return count_ == 0; }
    int32_t Size() const { return count_; }
    AiRoutine Front() const { return count_ > 0 ? items_[static_cast<std::size_t>(head_)] : nullptr; }
    AiRoutine At(int32_t i) const;
    // False, nothing queued, when full.
    bool Push(AiRoutine routine);
    void Pop();
    void Clear() { head_ = count_ = 0; }

private:
    std::array<AiRoutine, kCapacity> items_{};
    int32_t head_ = 0;
    int32_t count_ = 0;
};

// The queues.
enum class AiQueue : int32_t { kThink, kPlan, kFollowUp, kSetup };

// What a queue does with a routine's result (one row of the result table).
enum class AiQueueAction : int32_t {
    kKeep,                // the routine stays at the head
    kKeepThenCheck,       // stays; then the decision checks
    kPop,
    kPopThenCheck,        // popped; then the decision checks
    kPopThenDecide,       // popped; then the default decision
    kAgain,               // stays; after the 10th consecutive time popped; step result 1
    kClear,               // the queue emptied
    kClearEndUnlessCarryOn,  // the plan queue emptied; the step ends with 2 unless the record carries on
    kDecide,              // the default decision
    kFinish,              // plan and think queues emptied; step result 2
    kAttackNow,           // popped; the default decision without search
    kMoveNow,             // popped; the work block's step cell becomes the destination; step result 8
    kAttackIfPossible,    // popped; the default decision without search, a 2 becoming 1
    kSpecialAction,       // popped; step result 8192
};

// The action of `queue` on `code`.
AiQueueAction QueueActionFor(AiQueue queue, int32_t code);

inline constexpr int32_t kAiThinkStepCap = 90;
inline constexpr int32_t kAiRepeatLimit = 10;

class CAiThinker {
public:
    // Null while none exists.
    static CAiThinker* Instance();
    static void DestroyInstance();
    virtual ~CAiThinker() = default;

    // Empties every queue, the counters and the chosen weapon and target, then queues ThinkSetup; true.
    bool Reset();
    // One step: 1 continue, 2 finished, 4 attack decided, 8 move decided, 8192 special action.
    int32_t Think(vela::mt::CListUnit* candidates);
    // The destination into the result manager and the unit's position; the move noticed and the flag set. False
    // without result manager or current unit.
    bool SetDestination(int32_t x, int32_t y);
    // After a decided move: the map-weapon routines into the empty follow-up queue when the record asks for map
    // weapons, the unit is not exempt and it has map weapons to use after moving; whether they were queued.
    bool QueueMoveFollowUp();
    // The default decision: 1 undecided, 2 nothing to do, 4 attack, 8 move.
    int32_t Decide(vela::mt::CListUnit* candidates, bool search, bool checkWeaponTarget);

    void AppendThink(AiRoutine routine) { thinkQueue.Push(routine); }
    void AppendPlan(AiRoutine routine) { planQueue.Push(routine); }
    void AppendFollowUp(AiRoutine routine) { followUpQueue.Push(routine); }

    int32_t stepCount = 0;
    int32_t repeatThink = 0;
    int32_t repeatPlan = 0;
    int32_t repeatFollowUp = 0;
    const WeaponRecord* chosenWeapon = nullptr;
    vela::mt::Coordinator* chosenTarget = nullptr;
    AiRoutineQueue thinkQueue;
    AiRoutineQueue setupQueue;
    AiRoutineQueue planQueue;
    AiRoutineQueue followUpQueue;

private:
    bool MainQueuesEmpty() const { return setupQueue.Empty() && thinkQueue.Empty() && planQueue.Empty(); }
    // Runs the plan queue's head; true when the step ends with `code`.
    bool RunPlanQueue(vela::mt::CListUnit* candidates, int32_t& code);
    void BuildQueues(vela::mt::CListUnit* candidates);
    bool BuildPlanQueue(vela::mt::CListUnit* candidates);
    // A map-weapon attack made ready by a think routine becomes the result: 4, else 0.
    int32_t RecordMapWeaponAttack();
    int32_t DecideAttack(vela::mt::CListUnit* candidates, bool checkWeaponTarget);
    int32_t DecideMove(vela::mt::Coordinator* unit, vela::mt::Coordinator* target);
};

// The singleton, created on first use.
CAiThinker* GetCAiThinker();
