// The map-action job: its program limits, its waits in the skip modes, its squad steps on a small map, the list
// loop and the bindings that fail.
#include "script/map_action_job.h"

#include <gtest/gtest.h>

#include <vector>

#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/lists/unit_list_mng.h"
#include "data/records/robot_data.h"
#include "data/records/unit_objects.h"
#include "data/squads/tag_dun.h"
#include "map/command_targets.h"
#include "data/onmap/map_grid.h"
#include "map/map_phase_context.h"
#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "script/commands/script_args.h"
#include "data/lua/event_skip.h"
#include "data/providers/tag_map_ops.h"
#include "script/motions/special_motions.h"
#include "support/running_event.h"
#include "support/world_fixture.h"

namespace {

// Drives the map-action job directly: a test binds a squad or a list, appends steps and then
// polls, one poll standing for one frame. A poll runs steps until one has to wait and returns true
// while the program is unfinished. No map runs here, so the tests end an animation themselves by
// setting a squad's pendingAction to 0. The job, the tag-control slots, the watch, the motion
// states and the skip input are process-wide, so the fixture resets them around each test.
constexpr int32_t kPollLimit = 200;

// Polls until the program ends; the number of polls that ran (the last one reports done).
int PollsUntilDone() {
    // Counting starts at 1 because the loop condition has already polled once before the first
    // increment; a program that ends at once gives 1. A program that never ends stops at the limit
    // of 200 and fails the caller's comparison instead of hanging.
    int polls = 1;
    while (PollMapActionJob() && polls < kPollLimit) ++polls;
    return polls;
}

TEST(MapActionJobProgramTest, TheProgramHoldsSixtyThreeStepsAndSixteenEffects) {
    MapActionJob& job = GetMapActionJob();
    job.Reset();
    job.AddFace(2);
    EXPECT_EQ(job.runningKind, kMapStepFace) << "the first appended step runs first";
    // The turn takes entry 0, so the waits of 1 to 62 frames fill entries 1 to 62 and the
    // remaining eight are refused. The job keeps a step's parameters apart from the entry, which
    // is why waitCounter ends at 70.
    for (int i = 0; i < 70; ++i) job.AddWait(i + 1);
    EXPECT_EQ(job.steps[62].kind, kMapStepWait);
    EXPECT_EQ(job.steps[62].frames, 62);
    EXPECT_EQ(job.steps[63].kind, kMapStepEnd) << "the last entry always ends the program";
    EXPECT_EQ(job.waitCounter, 70) << "a refused step still stores its parameters";
    job.AddFace(1);
    EXPECT_EQ(job.direction, 1);

    job.Reset();
    for (int i = 0; i < 16; ++i) job.AddEffectAtCell(100 + i, i, 2 * i);
    EXPECT_EQ(job.effectsQueued, 16);
    EXPECT_EQ(job.effects[15].x, 15);
    EXPECT_EQ(job.effects[15].y, 30);
    // A 17th effect of any kind changes neither the program nor the entries.
    const MapActionJob before = job;
    job.AddEffectAtCell(200, 9, 9);
    job.AddEffectOnTag(201);
    job.AddScreenEffect(202);
    EXPECT_EQ(job.effectId, before.effectId);
    EXPECT_EQ(job.effectsQueued, 16);
    EXPECT_EQ(job.steps[16].kind, kMapStepEnd);

    // Motion -1 appends nothing; the area's corners are ordered as 16-bit numbers.
    job.Reset();
    job.AddMotion(-1, 1);
    EXPECT_EQ(job.runningKind, kMapStepEnd);
    // The arguments run x, y, x, y. 0x18000 keeps its low 16 bits, 0x8000, which read as signed
    // are -32768, so it becomes the smaller y. The x values 5 and 2 are swapped.
    job.SetArea(5, 0x18000, 2, 3);
    EXPECT_EQ(job.area.x1, 2);
    EXPECT_EQ(job.area.x2, 5);
    EXPECT_EQ(job.area.y1, -32768);
    EXPECT_EQ(job.area.y2, 3);
    job.Reset();
}

class MapActionJobTest : public testing::Test {
protected:
    void SetUp() override {
        ResetMapPhaseContext();
        ResetMapCellGrid(10, 10);
        ReleaseTagCtrlSlot(kTagCtrlAllSlots);
        WatchTagCtrlSlot(-1);
        ClearMotionStates();
        GetMapActionJob().Reset();
    }
    void TearDown() override {
        // Input is released before the skip state is reset, so a key held by one test cannot start
        // a skip in the next. The slots and the job are cleared while world_ still exists, because
        // the members are destroyed after TearDown.
        GetInputManager().held = 0;
        ResetSkipState();
        GetMapActionJob().Reset();
        ReleaseTagCtrlSlot(kTagCtrlAllSlots);
        WatchTagCtrlSlot(-1);
        ClearMotionStates();
        ResetMapPhaseContext();
    }
    // A squad in play on the cell, on the ground layer, of the side (a key of kind 5 finds it).
    rask::mt::TagDun* SquadAt(int16_t x, int16_t y, uint8_t side = 0) {
        vela::mt::Coordinator* unit = world_.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
        rask::mt::TagDun* tag = world_.PutInSquad(unit, 1, ++squads_);
        // Bits 1 and 2 allow ground and water, and bit 0, air, stays clear.
        unit->robot->data->movementCaps = 0b110;
        TagMapState& state = tag->State();
        state.onMap = 1;
        state.x = x;
        state.y = y;
        state.layer = 1;
        state.side = side;
        return tag;
    }
    static ScriptKey SideKey(int32_t side) {
        ScriptKey key;
        key.kind = 5;
        key.number = side;
        return key;
    }
    // Skip mode 1 while "Skip" is held, 2 once "Cancel" has been held past the hold frames (during an event only).
    static void HoldSkipMode(int32_t mode) {
        InputManager& input = GetInputManager();
        input.enabled = 1;
        input.held = 0;
        PollSkipInput();  // everything released: the job's reset waits for that
        // Any mode but the fast one holds "Cancel", so callers must not ask for normal mode here;
        // they leave the helper out.
        input.held = mode == kSkipModeFast ? uint64_t{1} << kActionSkip : uint64_t{1} << kActionCancel;
        // Fast mode needs a single poll. Skip mode gets kSkipHoldFrames + 2 polls, enough to pass
        // the hold time.
        for (int i = 0; i <= (mode == kSkipModeSkip ? kSkipHoldFrames + 1 : 0); ++i) PollSkipInput();
        // A failed ASSERT in a helper returns from the helper only; the calling test records the
        // failure but runs on.
        ASSERT_EQ(GetSkipMode(), mode);
    }

    testsupport::World world_;
    int32_t squads_ = 0;
};

TEST_F(MapActionJobTest, AWaitEndsInItsLastFrameAndFastForwardCountsTenAFrame) {
    testsupport::RunningEvent event;
    struct Case {
        int32_t mode;
        int32_t frames;
        int polls;
    };
    // Fast-forward: 30 reads 20, 10, 0 after three frames and drops below 1 in the fourth; 10 reads 0, then -1.
    const Case cases[] = {{kSkipModeNormal, 1, 1}, {kSkipModeNormal, 7, 7}, {kSkipModeFast, 30, 4},
                          {kSkipModeFast, 10, 2},  {kSkipModeSkip, 30, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", " << c.frames << " frames");
        MapActionJob& job = GetMapActionJob();
        job.Reset();
        job.AddWait(c.frames);
        // A step behind the wait shows that the program goes on in the same poll in which the wait
        // ends: a wait of 1 frame and this step together take one poll.
        job.AddShowCursor();
        // The keys are pressed after the reset and the appends, and before the first counted poll,
        // so the whole wait runs in the chosen mode.
        if (c.mode != kSkipModeNormal) HoldSkipMode(c.mode);
        EXPECT_EQ(PollsUntilDone(), c.polls);
        GetInputManager().held = 0;
        ResetSkipState();
    }
}

TEST_F(MapActionJobTest, AMoveIsWatchedUntilTheSquadArrivesAndThenItsSlotIsReleased) {
    rask::mt::TagDun* tag = SquadAt(2, 2, 3);
    MapActionJob& job = GetMapActionJob();
    ASSERT_EQ(job.BindUnitByKey(SideKey(3)), 0);
    EXPECT_EQ(job.tag, tag);
    EXPECT_EQ(job.unitSlot, 0);
    EXPECT_EQ(GetTagCtrlTag(0), tag);
    job.AddMoveTag(6, 2, 16, 0, 1, 0);
    job.AddWaitMoveAndCamera();
    job.AddFace(1);
    job.AddReleaseTagCtrl();
    // The first poll starts the move and stops at the wait behind it, leaving the turn and the
    // release for later.
    EXPECT_TRUE(PollMapActionJob());
    EXPECT_NE(tag->State().pendingAction, 0) << "the map plays the move";
    EXPECT_EQ(GetTagCtrlWatch().slot, 0);
    EXPECT_TRUE(PollMapActionJob());
    EXPECT_NE(tag->State().facing, 1) << "the turn waits for the move";
    tag->State().pendingAction = 0;  // the move's last frame
    // Once the action is cleared, a single poll gets through the wait, the turn and the release.
    EXPECT_FALSE(PollMapActionJob());
    EXPECT_EQ(tag->State().facing, 1);
    EXPECT_EQ(GetTagCtrlTag(0), nullptr);
}

TEST_F(MapActionJobTest, AWithdrawalWaitsForItsAnimationUnlessSkipModeMakesItImmediate) {
    testsupport::RunningEvent event;
    for (const int32_t mode : {kSkipModeNormal, kSkipModeSkip}) {
        SCOPED_TRACE(mode);
        rask::mt::TagDun* tag = SquadAt(4, 4, 2);
        MapActionJob& job = GetMapActionJob();
        job.Reset();
        ASSERT_GE(job.BindUnitByKey(SideKey(2)), 0);
        job.AddCameraToTag(16, 3);
        job.AddWithdraw(0, 1, 0);
        job.AddWaitWithdraw();
        job.AddReleaseTagCtrl();
        // The mode changes after the withdrawal was appended and still makes it immediate, so the
        // step reads the skip mode when it runs. The single poll below then does the whole
        // program.
        if (mode == kSkipModeSkip) HoldSkipMode(mode);
        if (mode == kSkipModeNormal) {
            EXPECT_TRUE(PollMapActionJob());
            EXPECT_EQ(tag->State().pendingAction, kWithdrawAnimation0);
            EXPECT_NE(tag->Unit(), nullptr);
            tag->State().pendingAction = 0;
        }
        EXPECT_FALSE(PollMapActionJob());
        EXPECT_EQ(tag->Unit(), nullptr) << "the squad left the map";
        EXPECT_EQ(GetTagCtrlTag(0), nullptr);
        GetInputManager().held = 0;
        ResetSkipState();
    }
}

TEST_F(MapActionJobTest, AMoveOutOfAnAreaTakesTheNearestFreeCellAndStaysWhenItsOwnCellIsFree) {
    rask::mt::TagDun* tag = SquadAt(3, 3);
    SquadAt(3, 4);
    MapActionJob& job = GetMapActionJob();
    // Its own cell blocked: the ring search from (3, 3) passes the occupied (3, 4) and takes (2, 3).
    RebuildUnitGrid();
    job.BindUnitAtCell(3, 3);
    job.SetArea(3, 3, 3, 3);
    job.PrepareArea();
    job.AddMoveOutOfArea(0, 0, 0, 0);
    EXPECT_FALSE(PollMapActionJob());
    EXPECT_EQ(tag->State().x, 2);
    EXPECT_EQ(tag->State().y, 3);

    // An area elsewhere: the nearest free cell is the squad's own, so nothing moves and nothing is watched.
    job.Reset();
    // The first program had no release step, so its squad still occupies slot 0. Without this
    // release the binding below would not get slot 0, and an old watch could hide that nothing is
    // watched.
    ReleaseTagCtrlSlot(kTagCtrlAllSlots);
    WatchTagCtrlSlot(-1);
    RebuildUnitGrid();
    ASSERT_EQ(job.BindUnitAtCell(2, 3), 0);
    job.SetArea(8, 8, 7, 7);
    job.PrepareArea();
    // With a speed given, a real move would leave a pending action behind; finding none afterwards
    // proves that the squad was not sent anywhere.
    job.AddMoveOutOfArea(16, 3, 0, 0);
    job.AddWaitMoveAndCamera();
    EXPECT_FALSE(PollMapActionJob());
    EXPECT_EQ(tag->State().x, 2);
    EXPECT_EQ(tag->State().pendingAction, 0);
    EXPECT_EQ(GetTagCtrlWatch().slot, -1);

    // An empty cell binds nothing and leaves the job as it was.
    job.Reset();
    EXPECT_EQ(job.BindUnitAtCell(9, 9), -1);
    EXPECT_EQ(job.failed, 0);
    EXPECT_EQ(job.tag, nullptr);
}

// The job calls the filter for a squad with the value given to AddNextListTag, here the side to
// keep.
bool KeepSide(rask::mt::TagDun* tag, int32_t side) { return tag->State().side == side; }

TEST_F(MapActionJobTest, TheListLoopVisitsTheSquadsTheFilterKeepsThenGoesOnAfterItsEnd) {
    rask::mt::TagDun* a = SquadAt(1, 1, 1);
    rask::mt::TagDun* b = SquadAt(2, 2, 2);
    rask::mt::TagDun* c = SquadAt(3, 3, 1);
    struct Case {
        const char* name;
        bool empty;
        MapActionListFilter filter;
        int32_t value;
        std::vector<int> turned;  // 1 for each of a, b, c that faces right afterwards
    };
    const Case cases[] = {
        {"every squad", false, nullptr, 0, {1, 1, 1}},
        {"side 1 only", false, KeepSide, 1, {1, 0, 1}},
        {"a filter that keeps none", false, KeepSide, 7, {0, 0, 0}},
        {"an empty list", true, nullptr, 0, {0, 0, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Facing 0 differs from the 3 that the loop sets, so a squad that still faces 0 was not
        // visited. The motion states are cleared as well, so that an active motion can only come
        // from this case.
        for (rask::mt::TagDun* tag : {a, b, c}) tag->State().facing = 0;
        ClearMotionStates();
        TagListMng list;
        if (!k.empty) {
            list.Append(a);
            list.Append(b);
            list.Append(c);
        }
        MapActionJob& job = GetMapActionJob();
        job.Reset();
        // The job is given the list's address, so the list has to stay alive until the program has
        // been polled to its end.
        job.BindTagList(&list);
        job.AddNextListTag(k.filter, k.value);
        job.AddFace(3);
        job.AddReleaseTagCtrl();
        job.AddLoopBack();
        job.AddLoopEnd();
        // This step stands behind the loop's end. It must run even when the list is empty or the
        // filter keeps nothing, which shows that the loop then jumps past its body and does not
        // end the program.
        job.AddMotion(3, 0);
        EXPECT_FALSE(PollMapActionJob()) << "the whole loop runs in one frame";
        const std::vector<int> turned{a->State().facing == 3, b->State().facing == 3, c->State().facing == 3};
        EXPECT_EQ(turned, k.turned);
        EXPECT_EQ(GetMotionState(3)->active, 1) << "the step after the loop's end runs";
        EXPECT_EQ(GetMotionState(3)->level, 2);
        // Every visited squad took a slot on its turn, and the release step inside the loop gave
        // it back.
        for (int32_t slot = 0; slot < kTagCtrlSlotCount; ++slot) EXPECT_EQ(GetTagCtrlTag(slot), nullptr);
    }
}

TEST_F(MapActionJobTest, AListWithdrawsAtOnceAndWaitsForItsAnimatingSquads) {
    rask::mt::TagDun* a = SquadAt(1, 1);
    rask::mt::TagDun* b = SquadAt(2, 2);
    TagListMng list;
    list.Append(a);
    list.Append(b);
    MapActionJob& job = GetMapActionJob();
    job.BindTagList(&list);
    job.AddWaitList();
    job.AddWithdrawListNow(1);
    // Only b animates, yet the withdrawal of both squads is held back, because the wait covers the
    // whole list.
    b->State().pendingAction = 11;
    EXPECT_TRUE(PollMapActionJob());
    EXPECT_TRUE(PollMapActionJob());
    b->State().pendingAction = 0;
    EXPECT_FALSE(PollMapActionJob());
    EXPECT_EQ(a->Unit(), nullptr);
    EXPECT_EQ(b->Unit(), nullptr);
    for (int32_t slot = 0; slot < kTagCtrlSlotCount; ++slot) EXPECT_EQ(GetTagCtrlTag(slot), nullptr);
}

TEST_F(MapActionJobTest, AFailedBindingEndsTheProgramAtItsFirstPollAndKeepsWhatWasAssigned) {
    SquadAt(5, 5, 4);
    MapActionJob& job = GetMapActionJob();
    struct Case {
        const char* name;
        // A plain function pointer is enough, since the lambdas capture nothing and get the job as
        // an argument.
        void (*bind)(MapActionJob&);
    };
    const Case cases[] = {
        {"no unit for the key", [](MapActionJob& j) { EXPECT_EQ(j.BindUnitByKey(SideKey(9)), -1); }},
        {"no list", [](MapActionJob& j) { j.BindTagList(nullptr); }},
        {"no second squad", [](MapActionJob& j) {
             // The first binding succeeds and takes slot 0 before the second one fails. As this is
             // the last row, that slot is the one examined after the loop.
             EXPECT_EQ(j.BindUnitByKey(SideKey(4)), 0);
             EXPECT_EQ(j.BindSecondTagByKey(SideKey(9)), -1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        job.Reset();
        c.bind(job);
        EXPECT_EQ(job.failed, 1);
        // This wait would keep a working program busy for 30 polls, so a first poll that reports
        // done can only come from the failed flag. The release step behind it does not run either.
        job.AddWait(30);
        job.AddReleaseTagCtrl();
        EXPECT_FALSE(PollMapActionJob());
    }
    EXPECT_NE(GetTagCtrlTag(0), nullptr) << "an early end leaves its slot assigned";
    // Unlike an early end of the program, this call gives back the slots that the bindings took.
    job.ReleaseAndReset();
    EXPECT_EQ(GetTagCtrlTag(0), nullptr);
}

TEST_F(MapActionJobTest, AMoveToASecondSquadOffTheMapIsNotAppended) {
    SquadAt(1, 1, 1);
    rask::mt::TagDun* carrier = SquadAt(6, 6, 2);
    MapActionJob& job = GetMapActionJob();
    job.BindUnitByKey(SideKey(1));
    ASSERT_EQ(job.BindSecondTagByKey(SideKey(2)), 1);
    job.AddMoveToSecondTag(0, 0, 0, 0);
    // The second squad's cell is copied when the step is appended, giving an ordinary move to (6,
    // 6); no poll is needed to see the target.
    EXPECT_EQ(job.steps[0].kind, kMapStepMoveTag);
    EXPECT_EQ(job.move.x, 6);
    EXPECT_EQ(job.move.y, 6);
    job.Reset();
    carrier->State().onMap = 0;
    job.AddMoveToSecondTag(0, 0, 0, 0);
    EXPECT_EQ(job.runningKind, kMapStepEnd);
}

}  // namespace
