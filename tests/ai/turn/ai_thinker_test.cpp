// The thinker with scripted routines: what each queue does with each result code, the repeat limit, the 90-step
// cap, the queues built from a think record, and the default decision.
#include "ai/turn/ai_result_manager.h"
#include "ai/records/ai_src_data_manager.h"
#include "ai/turn/ai_thinker.h"
#include "ai/turn/ai_turn.h"
#include "ai/cells/move_map.h"
#include "data/ai/ai_bridge.h"
#include "data/ai/ai_think_data.h"
#include "data/ai/ai_unit_list.h"

#include "ai/ai_units.h"

#include <gtest/gtest.h>

namespace {

using aitest::AiUnits;
using vela::mt::Coordinator;
using vela::mt::CListUnit;

// The scripted routine answers `g_result` and counts its runs; `Done` answers 512.
int32_t g_result = kRoutineDone;
int32_t g_runs = 0;
int32_t Scripted(CListUnit*) {
    ++g_runs;
    return g_result;
}
int32_t g_otherRuns = 0;
int32_t Other(CListUnit*) {
    ++g_otherRuns;
    return kRoutineNotApplicable;
}

class AiThinkerTest : public testing::Test {
protected:
    void SetUp() override {
        g_result = kRoutineDone;
        g_runs = g_otherRuns = 0;
        AiBeginPhase(0);
        thinker_ = CAiThinker::Instance();
        thinker_->Reset();
        thinker_->setupQueue.Clear();
        record_.bytes[rask::mt::AiThinkData::kTurnGate] = 1;
        record_.bytes[rask::mt::AiThinkData::kClassRule] = 125;  // no unit here has class 12-15
        CAiSrcDataManager::Instance()->SelectRecord(&record_);
    }
    // A unit that thinks, and its one target.
    Coordinator* Thinking(int16_t x, int16_t y) {
        Coordinator* unit = units_.Unit(x, y);
        AiUnits::StartThinking(unit);
        return unit;
    }

    AiUnits units_;
    rask::mt::AiThinkData record_;
    CAiThinker* thinker_ = nullptr;
    CListUnit candidates_;
};

TEST_F(AiThinkerTest, PlanQueueActsOnEachResultCode) {
    const struct {
        int32_t code;
        int32_t step;
        int32_t planLeft;  // of [scripted, other]
        int32_t thinkLeft;  // of [other]
        bool planActed;
    } cases[] = {
        {kRoutineDone, 1, 1, 1, false},          {kRoutineAgain, 1, 2, 1, false},
        {kRoutineAbort, 2, 0, 1, false},         {kRoutineNotApplicable, 2, 0, 1, false},
        {kRoutineFinish, 2, 0, 0, false},        {kRoutineAttackNow, 1, 1, 1, true},
        {kRoutineMoveNow, 8, 1, 1, false},       {kRoutineAttackIfPossible, 1, 1, 1, true},
        {kRoutineSpecialAction, 8192, 0, 1, true}, {77, 1, 2, 1, false},
    };
    Thinking(1, 1);
    for (const auto& c : cases) {
        thinker_->Reset();
        thinker_->setupQueue.Clear();
        ResetAiWork();
        GetAiWork().currentUnit = units_.Unit(1, 1);
        GetAiWork().stepX = 3;
        GetAiWork().stepY = 4;
        thinker_->AppendPlan(Scripted);
        thinker_->AppendPlan(Other);
        thinker_->AppendThink(Other);
        g_result = c.code;
        EXPECT_EQ(thinker_->Think(&candidates_), c.step) << c.code;
        EXPECT_EQ(thinker_->planQueue.Size(), c.planLeft) << c.code;
        EXPECT_EQ(thinker_->thinkQueue.Size(), c.thinkLeft) << c.code;
        EXPECT_EQ(HasAiWorkFlag(kAiPlanActed), c.planActed) << c.code;
    }
    EXPECT_EQ(g_otherRuns, 0);  // every plan result above ends the step before the think queue
    EXPECT_EQ(CAiResultManager::Instance()->moveX, 3);
    EXPECT_EQ(CAiResultManager::Instance()->moveY, 4);
}

TEST_F(AiThinkerTest, ThinkAndFollowUpQueuesActOnEachResultCode) {
    const struct {
        AiQueue queue;
        int32_t code;
        int32_t step;
        int32_t left;  // of [scripted, other]
    } cases[] = {
        {AiQueue::kThink, kRoutineDone, 1, 1},          {AiQueue::kThink, kRoutineAgain, 1, 2},
        {AiQueue::kThink, kRoutineAbort, 2, 0},         {AiQueue::kThink, kRoutineNotApplicable, 1, 2},
        {AiQueue::kThink, kRoutineAttackNow, 1, 2},     {AiQueue::kFollowUp, kRoutineDone, 1, 1},
        {AiQueue::kFollowUp, kRoutineAbort, 1, 0},      {AiQueue::kFollowUp, kRoutineNotApplicable, 1, 2},
    };
    for (const auto& c : cases) {
        thinker_->Reset();
        thinker_->setupQueue.Clear();
        AiRoutineQueue& queue = c.queue == AiQueue::kThink ? thinker_->thinkQueue : thinker_->followUpQueue;
        queue.Push(Scripted);
        queue.Push(Other);
        // The follow-up queue alone keeps nothing alive: a think routine stays queued.
        if (c.queue == AiQueue::kFollowUp) thinker_->AppendThink(Other);
        g_result = c.code;
        EXPECT_EQ(thinker_->Think(&candidates_), c.step) << static_cast<int>(c.queue) << " " << c.code;
        EXPECT_EQ(queue.Size(), c.left) << static_cast<int>(c.queue) << " " << c.code;
    }
}

TEST_F(AiThinkerTest, TenAgainsInARowRunTheRoutineTenTimes) {
    thinker_->AppendThink(Scripted);
    thinker_->AppendThink(Other);
    g_result = kRoutineAgain;
    for (int i = 0; i < 10; ++i) EXPECT_EQ(thinker_->Think(&candidates_), 1) << i;
    EXPECT_EQ(g_runs, 10);
    EXPECT_EQ(thinker_->thinkQueue.Front(), &Other);
    EXPECT_EQ(thinker_->repeatThink, 0);
    thinker_->Think(&candidates_);
    EXPECT_EQ(g_runs, 10);
    EXPECT_EQ(g_otherRuns, 1);
}

TEST_F(AiThinkerTest, AnAbortedPlanEndsTheThinkingUnlessTheRecordCarriesOn) {
    thinker_->AppendPlan(Scripted);
    thinker_->AppendThink(Other);
    g_result = kRoutineAbort;
    EXPECT_EQ(thinker_->Think(&candidates_), 2);
    EXPECT_EQ(g_otherRuns, 0);

    record_.first = kThinkCarryOnAfterOrders;
    thinker_->AppendPlan(Scripted);
    EXPECT_EQ(thinker_->Think(&candidates_), 1);
    EXPECT_EQ(g_otherRuns, 1);
}

TEST_F(AiThinkerTest, TheNinetiethStepFinishesWhateverIsQueued) {
    thinker_->AppendThink(Other);
    for (int i = 1; i < kAiThinkStepCap; ++i) ASSERT_EQ(thinker_->Think(&candidates_), 1) << i;
    EXPECT_EQ(g_otherRuns, 89);
    EXPECT_EQ(thinker_->Think(&candidates_), 2);
    EXPECT_EQ(g_otherRuns, 89);
    EXPECT_EQ(thinker_->stepCount, 0);
}

TEST_F(AiThinkerTest, AfterTheSetupTheQueuesFollowTheRecord) {
    Thinking(1, 1);
    units_.Unit(3, 1, aitest::kTargetSide);
    record_.first = kThinkCarryOnAfterOrders | kThinkMapWeapons | kThinkPreferWeakestNearest | kThinkPreferNearest;
    record_.values[1] = 0x80000001u;  // a fixed target
    record_.shorts[0] = 102;          // leave by the right edge
    thinker_->Reset();
    // Setup, the queues, and in the same step the first plan routine: the fixed target is not on the map, so it is
    // done and thinking goes on; the candidates are built by a later think routine.
    EXPECT_EQ(thinker_->Think(&candidates_), 1);
    EXPECT_EQ(candidates_.GetCount(), 0);
    const AiRoutine think[] = {ThinkPrepareMapWeapon, ThinkDecideMapWeapon, ThinkBuildTargets,
                               ThinkPreferWeakestNearest, ThinkPreferNearest, ThinkPreferLowestHp,
                               ThinkPreferNearest, ThinkPickRandom, ThinkEnd};
    ASSERT_EQ(thinker_->thinkQueue.Size(), 9);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(thinker_->thinkQueue.At(i), think[i]) << i;
    // The fixed target's three routines and the edge order's six; the first ran and was popped.
    const AiRoutine plan[] = {PlanAttackAfterMove, PlanHoldOrFinish,    PlanCheckMoveOrder, PlanExitByEdge,
                              PlanChooseStep,      PlanCommitMove,      PlanAttackOnTheWay, PlanFinishMoveOrder};
    ASSERT_EQ(thinker_->planQueue.Size(), 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(thinker_->planQueue.At(i), plan[i]) << i;
}

TEST_F(AiThinkerTest, APlanAttackRunsTheDecisionWithoutSearchAndMovesTowardTheOneCandidate) {
    Thinking(1, 1);
    Coordinator* target = units_.Unit(9, 1, aitest::kTargetSide);
    candidates_.SetSingle(target);
    // Land on the unit's row up to (5, 1): the path plan heads for (8, 1), the free cell before the target, and
    // stops on the reachable cell of the straight line nearest it.
    aitest::AiUnits::FloodMap();
    for (int32_t x = 0; x <= 5; ++x) aitest::AiUnits::Pave(x, 1);
    aitest::AiUnits::Walks(GetAiWork().currentUnit, 10);
    GetCAiMoveMapManager();
    GetCPathFinding();
    thinker_->AppendPlan(Scripted);
    g_result = kRoutineAttackNow;
    EXPECT_EQ(thinker_->Think(&candidates_), 8);
    EXPECT_EQ(CAiResultManager::Instance()->moveX, 5);
    EXPECT_TRUE(IsAiDestinationDecided());
    EXPECT_EQ(GetAiWork().memoryX, 9);  // the goal kept is the target's cell
    EXPECT_EQ(GetAiWork().currentUnit->group->cellX, 5);
}

TEST_F(AiThinkerTest, TheDefaultDecisionAttacksTheOneCandidateInReachOnce) {
    Coordinator* unit = Thinking(1, 1);
    WeaponRecord* weapon = units_.Weapon(unit, 0, 3);
    Coordinator* target = units_.Unit(3, 1, aitest::kTargetSide);
    Coordinator* other = units_.Unit(1, 3, aitest::kTargetSide);

    ASSERT_TRUE(candidates_.FillFromMap(unit, nullptr));
    EXPECT_EQ(thinker_->Decide(&candidates_, true, true), 1);  // two candidates: the think routines narrow them
    candidates_.SetSingle(target);
    EXPECT_EQ(thinker_->Decide(&candidates_, true, true), 4);
    CAiResultManager* result = CAiResultManager::Instance();
    EXPECT_EQ(result->targetUnit, target);
    EXPECT_EQ(result->weapon, weapon);
    EXPECT_EQ(thinker_->chosenTarget, target);
    EXPECT_TRUE(HasAiWorkFlag(kAiAttackDecided));

    // Once chosen, no second result: the result manager keeps the first.
    candidates_.SetSingle(other);
    result->targetUnit = nullptr;
    EXPECT_EQ(thinker_->Decide(&candidates_, true, true), 1);
    EXPECT_EQ(result->targetUnit, nullptr);
}

TEST_F(AiThinkerTest, TheDecisionAttacksWithTheWeaponTheAiModePicksOrFinishesOutOfReach) {
    Coordinator* unit = Thinking(1, 1);
    WeaponRecord* strong = units_.Weapon(unit, 0, 3);
    WeaponRecord* ailing = units_.Weapon(unit, 1, 3);
    ailing->ailmentKind = 3;
    aitest::AiUnits::SetForecast(strong, 800);
    aitest::AiUnits::SetForecast(ailing, 100);
    Coordinator* target = units_.Unit(3, 1, aitest::kTargetSide);
    record_.bytes[rask::mt::AiThinkData::kAiMode] = 2;  // an ailment weapon first
    record_.bytes[rask::mt::AiThinkData::kFocusGroup] = 6;
    record_.bytes[rask::mt::AiThinkData::kAttackTag] = 9;
    mt::GetAiBridgeState() = mt::AiBridgeState{};

    candidates_.SetSingle(target);
    EXPECT_EQ(thinker_->Decide(&candidates_, true, true), 4);
    const CAiResultManager* result = CAiResultManager::Instance();
    EXPECT_EQ(result->weapon, ailing);
    EXPECT_EQ(result->GetWeaponSlot(), 1);
    EXPECT_EQ(result->targetUnit, target);
    EXPECT_EQ(result->decisionValue, 9);
    EXPECT_EQ(mt::GetAiBridgeState().moveCompanion, 1);  // attack decided
    EXPECT_EQ(target->group->aiMarker, 6);
    EXPECT_EQ(unit->group->targetRobotId, Coordinator::GetRobotId(target));
    EXPECT_EQ(unit->group->targetPilotId, Coordinator::GetPilotId(target));

    // The same unit in mode 0 takes the harder-hitting weapon.
    thinker_->Reset();
    record_.bytes[rask::mt::AiThinkData::kAiMode] = 0;
    EXPECT_EQ(thinker_->Decide(&candidates_, true, true), 4);
    EXPECT_EQ(result->weapon, strong);

    // A single hostile unit out of reach, and no cell to move to: the unit is done.
    thinker_->Reset();
    Coordinator* far = units_.Unit(12, 1, aitest::kTargetSide);
    candidates_.SetSingle(far);
    EXPECT_EQ(thinker_->Decide(&candidates_, true, true), 2);
    EXPECT_FALSE(IsAiDestinationDecided());
}

}  // namespace
