// The event manager on stages written into an archive: checks, chains, named events, synchronous calls, the error
// hold, set-up again and the frame callbacks.
#include "app/boot/debug_trace.h"
#include "app/files/file_loader.h"
#include "base/memory.h"
#include "contentkit/master_data_set.h"
#include "data/ai/ai_data.h"
#include "data/records/robot_data.h"
#include "data/lists/unit_list_mng.h"
#include "data/resources/resource_tables.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "map/camera/map_camera_matrices.h"
#include "map/map_camera.h"
#include "draw2d/providers/map_loop.h"
#include "data/providers/unit_map_effects.h"
#include "map/view/map_view.h"
#include "data/event_manager.h"
#include "map/providers/event_stage_record.h"
#include "script/event_view.h"
#include "script/event_view_record.h"
#include "script/event_view_services.h"
#include "support/map_display_options.h"
#include "script/script_camera.h"
#include "script/events/event_mng.h"
#include "script/lua/lua_host.h"
#include "app/files/stage_package.h"
#include "script/view/event_view_state.h"
#include "support/master_data_fixture.h"
#include "support/stage_archive_fixture.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The stage "evt": the checks answer from queues the test fills, and every event writes its name into `log`.
constexpr const char* kEventStage = R"(
log = {}
answers = {}
local function answer(kind)
  local queue = answers[kind]
  if queue == nil then return nil end
  return table.remove(queue, 1)
end
function EventCheck_StageStart() return answer(1) end
function EventCheck_MapStart() return answer(2) end
function EventCheck_PPStart() return answer(3) end
function EventCheck_EPStart() return answer(4) end
function EventCheck_CmdJustAfter() return answer(5) end
function EventCheck_BtlBefore() return answer(6) end
function EventCheck_BtlAfter() error("broken check") end
function EventCheck_ActionEnd() return answer(9) end
function EventCheck_StageClear() return answer(10) end
-- EventCheck_BomBefore is missing.
function event_012() log[#log + 1] = "012a"; coroutine.yield(); log[#log + 1] = "012b" end
function event_013() log[#log + 1] = "013" end
function event_020() log[#log + 1] = "020"; return 25 end
function event_025() log[#log + 1] = "025"; return "named_end" end
function named_end() log[#log + 1] = "named_end" end
function event_123() log[#log + 1] = "123" end
function event_bad() log[#log + 1] = "bad"; error("event fails") end
function count_args(...) log[#log + 1] = select('#', ...) .. ":" .. tostring(select(15, ...)) end
function store3(a, b, c) stored = a * 100 + b * 10 + c end
)";

// A stage whose "stage" chunk raises at run time.
constexpr const char* kRaisingStage = "function EventCheck_StageStart() return 1 end\nerror('stage chunk fails')\n";

std::vector<std::string> g_traces;
void RecordTrace(const char* text) { g_traces.emplace_back(text); }

bool g_holdWaiting = true;
uint8_t PollHold(TQLuaMng*) { return g_holdWaiting ? kContinuationWaiting : 0; }
constexpr ScriptContinuation kHold{&PollHold};
int TestHold(lua_State* state) {
    lua_settop(state, 0);
    return YieldWithContinuation(state, kHold);
}

class EventManagerTest : public testing::Test {
protected:
    void SetUp() override {
        testsupport::ClearMapDisplayOptions();
        ResetEventState(0);
        g_traces.clear();
        SetDebugTraceObserver(&RecordTrace);
        ASSERT_TRUE(testsupport::WriteStageArchive(
            folder_.Path(), {testsupport::StageOf("evt", {{"stage", kEventStage}}),
                             testsupport::StageOf("evbad", {{"stage", kRaisingStage}})}));
        testsupport::SetCurrentStage("evt");
    }
    void TearDown() override {
        DestroyEventManager();
        DestroyStagePackages();
        SetDebugTraceObserver(nullptr);
        testsupport::ClearMapDisplayOptions();
        ResetEventState(0);
    }

    static lua_State* Lua() { return GetEventLuaState(); }
    static uint32_t& StageFlags() { return GetEventStageRecord().stageFlags; }
    static uint8_t OptionA0() { return GetMapDisplayOption(MapDisplayOption::A0); }
    static void Run(const char* code) { ASSERT_EQ(luaL_dostring(Lua(), code), LUA_OK) << lua_tostring(Lua(), -1); }
    // The stage's log as one string, entries joined by spaces.
    static std::string Log() {
        lua_getglobal(Lua(), "log");
        std::string text;
        const int count = static_cast<int>(lua_rawlen(Lua(), -1));
        for (int i = 1; i <= count; ++i) {
            lua_rawgeti(Lua(), -1, i);
            text += (i > 1 ? " " : "") + std::string(lua_tostring(Lua(), -1));
            lua_settop(Lua(), -2);
        }
        lua_settop(Lua(), 0);
        return text;
    }
    // An event started by number holds the layer until the view rests (here at once) plus 30 frames: passed over.
    static void PassViewWait() { SetEventFrameCallback(nullptr); }
    static std::vector<bool> Frames(int count) {
        std::vector<bool> busy;
        for (int i = 0; i < count; ++i) busy.push_back(IsEventLayerBusy());
        return busy;
    }

    testsupport::DataFolder folder_;
};

TEST_F(EventManagerTest, WithoutAManagerNothingHappens) {
    ArmEventCheck(kEventCheckStageStart, true);
    uint8_t ready = 7;
    EXPECT_FALSE(IsEventLayerBusy());
    EXPECT_FALSE(IsEventRunning());
    EXPECT_FALSE(PollStageScriptLoad(&ready));
    EXPECT_EQ(ready, 7);
    EXPECT_EQ(GetCurrentCheckKind(), 0);
    EXPECT_EQ(GetEventLuaState(), nullptr);
    EXPECT_FALSE(HasActionEndedInStage());
}

TEST_F(EventManagerTest, TheStageLoadsThroughTheSetUpAndItsPoll) {
    // Set-up mode 2 resets the event state keeping the second stage flag word, without carry-over.
    StageFlags() = 0x1234;
    GetEventViewRecord().saved.secondStageFlags = 1;
    InitEventManager("evt", 2);
    EXPECT_EQ(StageFlags(), 0u);
    EXPECT_EQ(GetEventViewRecord().saved.secondStageFlags, 1);
    uint8_t ready = 9;
    int polls = 0;
    while (PollStageScriptLoad(&ready) && polls < 2000) {
        PumpFileLoadOnce();
        ++polls;
    }
    EXPECT_GT(polls, 0);  // the first poll finds the package still loading
    EXPECT_EQ(ready, 1);

    StageFlags() = 0x1234;
    InitEventManager("evbad", 0);  // a stage whose chunk fails; mode 0 resets nothing
    EXPECT_EQ(StageFlags(), 0x1234u);
    EXPECT_TRUE(testsupport::PumpStagePackages());
    EXPECT_FALSE(PollStageScriptLoad(&ready));
    EXPECT_EQ(ready, 0);

    EXPECT_FALSE(EnsureEventManager("nost"));  // not in the archive
    EXPECT_TRUE(EnsureEventManager("evt"));       // waits by itself
}

TEST_F(EventManagerTest, AStageSetUpClearsTheRobotsEventValuesOneAndTwo) {
    constexpr int32_t kRobot = 0x0100001A;
    contentkit::MasterDataSet set;
    set.Text("");
    set.AddRobot(kRobot, 0, "Mech");
    testsupport::LoadMasterDataInMemory(set);
    RobotData* robot = FindRobotRecord(kRobot);
    ASSERT_NE(robot, nullptr);
    const auto placed = [robot] {
        robot->eventValues[0] = 5;
        robot->eventValues[1] = -6;
        robot->eventShorts[0] = 7;
    };
    placed();
    InitEventManager("evt", 0);
    EXPECT_EQ(robot->eventValues[0], 5) << "mode 0 resets nothing";
    for (int mode = 1; mode <= 3; ++mode) {
        placed();
        InitEventManager("evt", mode);
        EXPECT_EQ(robot->eventValues[0], 0) << mode;
        EXPECT_EQ(robot->eventValues[1], 0) << mode;
        EXPECT_EQ(robot->eventShorts[0], 7) << mode << ": values 3 and 4 stay";
    }
    testsupport::ResetMasterData();
}

TEST_F(EventManagerTest, AnArmedCheckWinsUnlessTheNewOneIsForced) {
    ASSERT_TRUE(EnsureEventManager("evt"));
    ArmEventCheck(kEventCheckActionEnd, false);
    ArmEventCheck(kEventCheckBattleBefore, false);
    EXPECT_EQ(GetEventManager()->armedKind(), kEventCheckActionEnd);
    EXPECT_EQ(GetCurrentCheckKind(), kEventCheckActionEnd);
    EXPECT_TRUE(HasActionEndedInStage());
    ArmEventCheck(kEventCheckBattleBefore, true);
    EXPECT_EQ(GetEventManager()->armedKind(), kEventCheckBattleBefore);
    ArmEventCheck(kEventCheckNone, true);
    EXPECT_EQ(GetEventManager()->armedKind(), kEventCheckNone);
    EXPECT_FALSE(IsEventLayerBusy());  // nothing armed: no check runs
    EXPECT_EQ(GetEventManager()->errorShown(), false);

    // Only an unforced phase-start arming clears the phase's view value; kinds outside the table are ignored.
    GetEventViewRecord().saved.phaseValue = 7;
    ArmEventCheck(kEventCheckPlayerPhaseStart, true);
    EXPECT_EQ(GetEventViewRecord().saved.phaseValue, 7);
    ArmEventCheck(kEventCheckNone, true);
    ArmEventCheck(kEventCheckEnemyPhaseStart, false);
    EXPECT_EQ(GetEventViewRecord().saved.phaseValue, 0);
    ArmEventCheck(11, true);
    ArmEventCheck(-1, true);
    EXPECT_EQ(GetEventManager()->armedKind(), kEventCheckEnemyPhaseStart);
}

TEST_F(EventManagerTest, APhaseCheckRunsItsEventsOneAfterTheOtherUntilItAnswersNil) {
    ASSERT_TRUE(EnsureEventManager("evt"));
    Run("answers[3] = {12, 13}");
    SetMapDisplayOption(MapDisplayOption::A0, 5);
    ArmEventCheck(kEventCheckPlayerPhaseStart, false);

    EXPECT_TRUE(IsEventLayerBusy());
    EXPECT_EQ(Log(), "012a");  // the first resume comes in the check's frame
    EXPECT_EQ(GetRunningCheckKind(), kEventCheckPlayerPhaseStart);
    EXPECT_EQ(OptionA0(), 0);  // a start by number saves and zeroes the option
    EXPECT_EQ(Frames(30), std::vector<bool>(30, true));  // the view's wait: the camera and squads rest, 30 frames
    EXPECT_EQ(Log(), "012a");
    SetMapDisplayOption(MapDisplayOption::A0, 9);
    GetEventViewRecord().interruptedEvent = 1;
    EXPECT_TRUE(IsEventLayerBusy());  // event_012 ends; the re-armed check starts event_013
    EXPECT_EQ(GetEventViewRecord().interruptedEvent, 0);  // the end of its presentation
    EXPECT_EQ(Log(), "012a 012b");
    EXPECT_TRUE(IsEventRunning());
    EXPECT_FALSE(IsEventLayerBusy());  // event_013 ends; the check answers nil
    EXPECT_EQ(Log(), "012a 012b 013");
    EXPECT_FALSE(IsEventRunning());
    EXPECT_EQ(GetRunningCheckKind(), 0);
    EXPECT_EQ(GetEventManager()->armedKind(), kEventCheckNone);  // nil does not arm again

    // The second event of the chain started light (it saved nothing again): the end restores the option of before
    // the first.
    EXPECT_EQ(OptionA0(), 5);
    EXPECT_NE(StageFlags() & kViewOptionsASaved, 0u);
}

TEST_F(EventManagerTest, FinishedEventsChainByNumberAndByName) {
    ASSERT_TRUE(EnsureEventManager("evt"));
    Run("answers[1] = {20}");
    ArmEventCheck(kEventCheckStageStart, false);
    EXPECT_TRUE(IsEventLayerBusy());
    PassViewWait();
    EXPECT_EQ(Frames(3), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(Log(), "020 025 named_end");
    EXPECT_NE(StageFlags() & kViewOptionsASaved, 0u);  // not reset: no stage-clear view ended
}

TEST_F(EventManagerTest, CheckAnswersNameTheEvent) {
    ASSERT_TRUE(EnsureEventManager("evt"));
    // 1234 is cut to 9 characters; a name starts that function and counts as started by name; the stage-clear
    // check's last event ends the stage-clear view.
    Run("answers[2] = {1234}; answers[10] = {'named_end'}; answers[6] = {true}");
    ArmEventCheck(kEventCheckMapStart, false);
    EXPECT_FALSE(IsEventLayerBusy());
    PassViewWait();
    EXPECT_FALSE(IsEventLayerBusy());
    EXPECT_EQ(Log(), "123");
    EXPECT_NE(StageFlags() & kViewOptionsASaved, 0u);  // started by number
    ArmEventCheck(kEventCheckStageClear, false);
    StageFlags() |= 0x1000;
    GetEventViewRecord().saved.optionA0 = 4;
    EXPECT_FALSE(IsEventLayerBusy());
    EXPECT_EQ(Log(), "123 named_end");
    // Started by name (no option saved); the stage-clear view's end reset the event state.
    EXPECT_EQ(StageFlags(), 0u);
    EXPECT_EQ(GetEventViewRecord().saved.optionA0, 0);
    ArmEventCheck(kEventCheckBattleBefore, false);  // a boolean answer starts nothing
    EXPECT_FALSE(IsEventLayerBusy());
    EXPECT_FALSE(IsEventRunning());
    EXPECT_EQ(Log(), "123 named_end");
}

TEST_F(EventManagerTest, AFailingCheckShowsItsTextEveryFrameAndHoldsTheLayer) {
    for (int kind : {kEventCheckBattleAfter, kEventCheckShotDownBefore}) {  // raises; missing
        ASSERT_TRUE(EnsureEventManager("evt"));
        ArmEventCheck(kind, false);
        EXPECT_EQ(Frames(3), (std::vector<bool>{false, true, true})) << kind;
        EXPECT_TRUE(GetEventManager()->errorShown());
        Run("answers[1] = {13}");
        ArmEventCheck(kEventCheckStageStart, true);
        EXPECT_TRUE(IsEventLayerBusy());
        EXPECT_EQ(Log(), "");  // the hold runs nothing else
    }
    EXPECT_NE(std::find_if(g_traces.begin(), g_traces.end(),
                           [](const std::string& t) { return t.find("broken check") != std::string::npos; }),
              g_traces.end());
    DestroyEventManager();
    EXPECT_FALSE(IsEventLayerBusy());
}

TEST_F(EventManagerTest, AnEventThatFailsHoldsTheLayerAndTracesItsMessage) {
    ASSERT_TRUE(EnsureEventManager("evt"));
    Run("answers[1] = {'event_bad'}");
    ArmEventCheck(kEventCheckStageStart, false);
    EXPECT_EQ(Frames(3), (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(IsEventRunning());
    EXPECT_EQ(Log(), "bad");
    ASSERT_FALSE(g_traces.empty());
    EXPECT_NE(g_traces.back().find("event fails"), std::string::npos);
}

TEST_F(EventManagerTest, NamedEventsTakeAtMost15ValuesAndWaitForTheRunningOne) {
    ASSERT_TRUE(EnsureEventManager("evt"));
    TaggedValue values[20];
    for (int i = 0; i < 20; ++i) values[i] = TaggedValue::Number(i + 1);
    ASSERT_TRUE(StartNamedEvent("count_args", values, 20, 3, false));
    EXPECT_FALSE(StartNamedEvent("event_013", nullptr, 0, 0, false));  // one runs
    EXPECT_EQ(StageFlags() & kViewOptionsASaved, 0u);  // a non-zero view argument starts as by name
    EXPECT_FALSE(IsEventLayerBusy());
    EXPECT_EQ(Log(), "15:15");
    StageFlags() |= kViewOptionsASaved;
    EXPECT_TRUE(StartNamedEvent("event_013", nullptr, 0, 0, true));
    EXPECT_NE(StageFlags() & kViewOptionsASaved, 0u);  // a light start keeps the saved bits
    EXPECT_FALSE(IsEventLayerBusy());
    EXPECT_EQ(Log(), "15:15 013");
}

TEST_F(EventManagerTest, FunctionsAreCalledAtOnceAndCreateTheManagerForTheCurrentStage) {
    EXPECT_TRUE(CallEventFunction3("store3", 1, 2, 3));  // no manager yet: made for "evt" and waited for
    lua_getglobal(Lua(), "stored");
    EXPECT_EQ(lua_tonumber(Lua(), -1), 123.0);
    lua_settop(Lua(), 0);
    EXPECT_FALSE(CallEventFunction("no_such_function", nullptr, 0));
    EXPECT_FALSE(CallEventFunction3("event_bad", 0, 0, 0));
    EXPECT_FALSE(GetEventManager()->errorShown());  // only a failing check shows the text
    EXPECT_TRUE(StartNamedEvent("event_013", nullptr, 0, 0, false));

    DestroyEventManager();
    testsupport::SetCurrentStage("nost");
    EXPECT_FALSE(CallEventFunction3("store3", 1, 2, 3));
    DestroyEventManager();
    EXPECT_FALSE(StartNamedEvent("event_013", nullptr, 0, 0, false));
}

TEST_F(EventManagerTest, ASecondSetUpStartsAFreshState) {
    ASSERT_TRUE(EnsureEventManager("evt"));
    Run("leftover = 1; answers[1] = {12}");
    ArmEventCheck(kEventCheckStageStart, false);
    EXPECT_TRUE(IsEventLayerBusy());
    ASSERT_TRUE(EnsureEventManager("evt"));
    EXPECT_FALSE(IsEventRunning());
    EXPECT_EQ(GetEventManager()->armedKind(), kEventCheckNone);
    lua_getglobal(Lua(), "leftover");
    EXPECT_TRUE(lua_isnil(Lua(), -1));
    lua_getglobal(Lua(), "EventCheck_StageStart");
    EXPECT_TRUE(lua_isfunction(Lua(), -1));
    lua_settop(Lua(), 0);
    EXPECT_EQ(Log(), "");
}

TEST_F(EventManagerTest, AWaitingEventAllocatesNothingPerFrame) {
    ASSERT_TRUE(EnsureEventManager("evt"));
    lua_register(Lua(), "test_hold", &TestHold);
    Run("function held() test_hold(); log[#log + 1] = 'held' end");
    g_holdWaiting = true;
    ASSERT_TRUE(StartNamedEvent("held", nullptr, 0, 0, false));
    PassViewWait();
    EXPECT_TRUE(IsEventLayerBusy());  // runs up to the hold
    const uint64_t before = CountHeapAllocations();
    const int luaBefore = lua_gc(Lua(), LUA_GCCOUNTB, 0) + lua_gc(Lua(), LUA_GCCOUNT, 0) * 1024;
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(IsEventLayerBusy());
    EXPECT_EQ(CountHeapAllocations(), before);
    EXPECT_EQ(lua_gc(Lua(), LUA_GCCOUNTB, 0) + lua_gc(Lua(), LUA_GCCOUNT, 0) * 1024, luaBefore);
    g_holdWaiting = false;
    EXPECT_FALSE(IsEventLayerBusy());
    EXPECT_EQ(Log(), "held");
}

// The view restore waits while the shown map's camera still turns, the view save also while a squad is in a map
// effect step (its move on the map); then 30 frames more.
TEST_F(EventManagerTest, FrameCallbacksHoldTheLayerUntilTheCameraAndTagsRestThen30Frames) {
    ASSERT_TRUE(EnsureEventManager("evt"));
    CreateMapProjection(1);
    MapCameraCtrl& camera = CreateMapCamera(CreateMapViewState());
    mapview::GetMapViewObjects().exists = true;
    ShowMapView();
    camera.SetRotation(2, 3, 2, 0);  // a half turn, under way
    SetViewRestoreCountdown();
    SetEventFrameCallback(&WaitCameraThenCountdown);
    int turning = 0;
    for (; turning < 400 && IsCameraBusy(); ++turning) {
        EXPECT_TRUE(IsEventLayerBusy());
        UpdateMapCamera();
    }
    EXPECT_GT(turning, 0);
    EXPECT_LT(turning, 400);
    EXPECT_EQ(Frames(30), std::vector<bool>(30, true));
    EXPECT_FALSE(IsEventLayerBusy());
    EXPECT_FALSE(IsEventLayerBusy());  // the callback is gone

    // The squad lists on a node pool of their own, not one an earlier case left.
    InitUnitListNodePool();
    rask::mt::ResetGlobalTagListsKeepingNodes();
    rask::mt::TagDun squad;
    ASSERT_TRUE(rask::mt::AllTagList().Append(&squad));
    SetMapEffectStep(&squad, 1);
    SetViewSaveCountdown();
    SetEventFrameCallback(&WaitTagsThenCountdown);
    EXPECT_EQ(Frames(40), std::vector<bool>(40, true)) << "the squad is still on its way";
    SetMapEffectStep(&squad, 0);
    EXPECT_EQ(Frames(30), std::vector<bool>(30, true));
    EXPECT_FALSE(IsEventLayerBusy());
    rask::mt::AllTagList().Clear();
    mapview::ReleaseMapView();
    mapview::GetMapViewObjects().hidden = true;
}

// A stage's "ai" chunk goes into the AI layer's Lua state at the stage set-up, where the think data is read.
TEST_F(EventManagerTest, TheStagesAiChunkIsLoadedIntoTheAiLayersState) {
    ASSERT_TRUE(testsupport::WriteStageArchive(
        folder_.Path(), {testsupport::StageOf("evai", {{"stage", kEventStage}, {"ai", "ai_marker = 41"}})}));
    testsupport::SetCurrentStage("evai");
    rask::mt::AI_Data::DestroyInstance();
    ASSERT_TRUE(EnsureEventManager("evai"));
    lua_State* ai = rask::mt::AI_Data::GetLuaState();
    lua_getglobal(ai, "ai_marker");
    EXPECT_EQ(lua_tointeger(ai, -1), 41);
    lua_pop(ai, 1);
    EXPECT_NE(Lua(), ai) << "not the event layer's own state";
    rask::mt::AI_Data::DestroyInstance();
}

TEST_F(EventManagerTest, TheSoftResetDestroysTheManagerAndEndsTheStageClearView) {
    ASSERT_TRUE(EnsureEventManager("evt"));
    StageFlags() = 0x1000;
    DestroyEventManagerForReset();
    EXPECT_EQ(GetEventManager(), nullptr);
    EXPECT_EQ(StageFlags(), 0u);
}

}  // namespace
