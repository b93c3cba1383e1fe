// The event flow and progress commands run from scripts: event numbers, the saved turn, the difficulty, the next
// scenario id, and the wait under each skip mode.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "data/resources/resource_tables.h"
#include "app/progress/game_progress.h"
#include "script/bonus/bonus_slots.h"
#include "draw2d/screen_fade.h"
#include "map/map_phase_context.h"
#include "map/sequence/map_sequence.h"
#include "data/lists/unit_list_mng.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "map/camera/map_camera_ctrl.h"
#include "draw2d/providers/map_loop.h"
#include "script/commands/flow_commands.h"
#include "data/event_manager.h"
#include "map/providers/event_stage_record.h"
#include "script/event_view.h"
#include "script/event_view_record.h"
#include "script/events/event_mng.h"
#include "script/flow/event_progress_data.h"
#include "data/onmap/map_grid.h"
#include "script/frame/game_control.h"
#include "data/stage_rules.h"
#include "script/flow/event_flags.h"
#include "script/flow/local_flags.h"
#include "script/flow/scenario_ids.h"
#include "data/lua/event_skip.h"
#include "support/input_fixture.h"
#include "support/running_event.h"
#include "../mapview/script_runner.h"

namespace {

void NoFrameEnd() {}

class FlowCommandsTest : public testing::Test {
protected:
    void SetUp() override {
        saved_ = GetEventViewRecord();
        progress_ = GetGameProgress();
        ClearLocalBlock();  // a stage's start: no event ready or started yet
        ClearEventSkip();
        ASSERT_TRUE(runner_.Open());
    }
    void TearDown() override {
        GetEventViewRecord() = saved_;
        GetGameProgress() = progress_;
        ClearEventSkip();
        HideMapView();  // the end of game control shows it
    }
    // Runs the body and answers the global `r` as text: a number, "nil" or "other".
    std::string Result(const std::string& body) {
        runner_.Run(body);
        lua_State* state = runner_.host.MainState();
        lua_getglobal(state, "r");
        std::string text = lua_isnil(state, -1)      ? "nil"
                           : lua_isnumber(state, -1) ? std::to_string(static_cast<long long>(lua_tonumber(state, -1)))
                                                     : "other";
        lua_pop(state, 1);
        lua_pushnil(state);
        lua_setglobal(state, "r");
        return text;
    }

    EventViewRecord saved_{};
    GameProgress progress_{};
    mapviewtest::ScriptRunner runner_{NoFrameEnd};
};

TEST_F(FlowCommandsTest, EventNumbersAreMarkedReadyAndStartedOnce) {
    const struct {
        const char* body;
        const char* result;
    } steps[] = {
        {"r = SC_EVENT_START(5)", "5"},
        {"r = SC_EVENT_START(5)", "nil"},
        {"r = SC_EVENT_YET(5)", "0"},
        {"r = SC_EVENT_YET(6)", "1"},
        {"r = SC_EVENT_IS_OK_START(7)", "0"},
        {"SC_EVENT_SET_START(7) r = SC_EVENT_IS_OK_START(7)", "1"},
        {"r = SC_EVENT_IS_OK_COND(7)", "1"},
        {"SC_EVENT_START(7) r = SC_EVENT_IS_OK_START(7)", "0"},
        {"r = SC_EVENT_IS_OK_COND(7)", "1"},
        {"r = SC_EVENT_IS_OK_COND(8)", "0"},
        {"r = SC_EVENT_START(255)", "255"},
    };
    for (const auto& step : steps) EXPECT_EQ(Result(step.body), step.result) << step.body;
    EXPECT_EQ(GetLocalFlag(448 + 5), 1);
    EXPECT_EQ(GetLocalFlag(704 + 5), 1);
    EXPECT_EQ(GetLocalFlag(704 + 7), 1);
    EXPECT_EQ(GetLocalFlag(959), 1);  // started flag of event 255, the last local flag
}

TEST_F(FlowCommandsTest, EventNumbersOutsideTheTableAreRefused) {
    const EventViewRecord before = GetEventViewRecord();
    for (const char* number : {"-1", "256", "300", "2000000"}) {
        const std::string n = number;
        EXPECT_EQ(Result("r = SC_EVENT_START(" + n + ")"), "nil") << n;
        EXPECT_EQ(Result("SC_EVENT_SET_START(" + n + ") r = SC_EVENT_IS_OK_START(" + n + ")"), "0") << n;
        EXPECT_EQ(Result("r = SC_EVENT_IS_OK_COND(" + n + ")"), "0") << n;
        EXPECT_EQ(Result("r = SC_EVENT_YET(" + n + ")"), "0") << n;
    }
    // Nothing written anywhere in the record (event 256's started flag would be past the local flags).
    EXPECT_EQ(std::memcmp(&before, &GetEventViewRecord(), sizeof before), 0);
}

TEST_F(FlowCommandsTest, SavedTurnGameOverFlagAndDifficulty) {
    GetGameProgress().stageTurn = 3;
    runner_.Run("SC_EVENT_TURN_SET()");
    for (int turn : {3, 4, 5, 6}) {
        GetGameProgress().stageTurn = static_cast<uint16_t>(turn);
        EXPECT_EQ(Result("r = SC_EVENT_TURN_CHK(2)"), turn == 5 ? "1" : "0") << turn;
        EXPECT_EQ(Result("r = SC_EVENT_TURN_CHK()"), turn == 3 ? "1" : "0") << turn;
    }
    EXPECT_EQ(Result("r = SC_EVENT_TURN_GET()"), "3");
    EXPECT_EQ(Result("r = SC_TURN_GET()"), "6");

    EXPECT_EQ(Result("r = SC_GAME_OVER_CHK()"), "0");
    EXPECT_EQ(Result("SC_GAME_OVER_SET() r = SC_GAME_OVER_CHK()"), "1");
    EXPECT_EQ(GetLocalFlag(kStageGameOverFlag), 1);

    for (const auto& [mode, difficulty] : {std::pair{0, "2"}, {1, "1"}, {2, "3"}, {7, "2"}}) {
        GetGameProgress().gameMode = static_cast<uint8_t>(mode);
        EXPECT_EQ(Result("r = SC_DIFFICULTY_GET()"), difficulty) << mode;
    }
    GetGameProgress().comboCount = 4;
    EXPECT_EQ(Result("r = SC_IS_COMBO_MAX()"), "0");
    GetGameProgress().comboCount = 5;
    EXPECT_EQ(Result("r = SC_IS_COMBO_MAX()"), "1");
    EXPECT_EQ(Result("r = print(1, 'x', {}) or 7"), "7");  // no value
}

TEST_F(FlowCommandsTest, FadesAndPhases) {
    runner_.Run("SC_FADE_START(0, 1, 30, 1)");
    EXPECT_EQ(GetScreenFadeState(), kScreenFadeRunning);
    EXPECT_EQ(runner_.Run("SC_FADE_STOP() SC_FADE_WAIT_B()"), 0);  // nothing runs: no wait
    EXPECT_EQ(GetScreenFadeState(), kScreenFadeOff);

    GetMapSequenceContext().actingSide = kActingAlly;
    EXPECT_EQ(Result("r = SC_PHASE_GET()"), "1");
    runner_.Run("SC_PHASE_CHANGE(2)");
    EXPECT_EQ(GetMapSequenceContext().actingSide, kActingEnemy);
    EXPECT_EQ(GetMapSequenceState(), kMapSeqEnemyPhaseStart);
    const uint16_t turn = GetGameProgress().stageTurn;
    runner_.Run("SC_PHASE_CHANGE(0)");  // a new turn's player phase
    EXPECT_EQ(GetMapSequenceContext().actingSide, kActingPlayer);
    EXPECT_EQ(GetMapSequenceState(), kMapSeqPlayerPhaseStart);
    EXPECT_EQ(GetGameProgress().stageTurn, turn + 1);
    runner_.Run("SC_PHASE_CHANGE(3)");  // not a phase: nothing
    EXPECT_EQ(GetMapSequenceState(), kMapSeqPlayerPhaseStart);
    ResetMapPhaseContext();
    StopScreenFade();
}

TEST_F(FlowCommandsTest, ScenarioIdsAreBoundedEightByteFields) {
    GameProgress& progress = GetGameProgress();
    SetScenarioIds("012a", "012b");
    EXPECT_EQ(std::string(progress.currentScenario, 4), "012a");
    EXPECT_EQ(std::string(progress.nextScenario, 4), "012b");

    SetCurrentScenarioId("ABCDEFGHIJ");  // fills all 8 bytes, no terminator; the next id cleared
    EXPECT_EQ(std::string(progress.currentScenario, 8), "ABCDEFGH");
    EXPECT_EQ(std::string(progress.nextScenario, 8), std::string(8, '\0'));

    runner_.Run("SC_PROCESS_SET_NEXT_STAGE('0123456789')");  // at most 7 characters from a script
    EXPECT_EQ(std::string(progress.nextScenario, 8), std::string("0123456") + '\0');
    SetCurrentScenarioId(nullptr);  // the next id copied, and kept
    EXPECT_EQ(std::string(progress.currentScenario, 8), std::string("0123456") + '\0');
    EXPECT_EQ(std::string(progress.nextScenario, 7), "0123456");

    runner_.Run("SC_PROCESS_SET_NEXT_STAGE(12)");  // not a string: an empty id
    EXPECT_EQ(std::string(progress.nextScenario, 8), std::string(8, '\0'));
    SetNextScenarioId("7");
    EXPECT_EQ(std::string(progress.nextScenario, 2), std::string("7") + '\0');
}

TEST_F(FlowCommandsTest, TheDebugWaitSetsItsCaptionAndGivesOneFrameBackUnlessSkipping) {
    EXPECT_EQ(runner_.Run("wait_debug_B('stop here')"), 1);  // one frame
    EXPECT_STREQ(GetEventDebugCaption(), "stop here");
    EXPECT_EQ(runner_.Run("wait_debug_B()"), 1);
    EXPECT_STREQ(GetEventDebugCaption(), "【デバグ】ＳＴＡＲＴボタン待ち");
    EXPECT_EQ(runner_.Run("wait_debug_B('" + std::string(200, 'x') + "')"), 1);
    EXPECT_EQ(std::string(GetEventDebugCaption()), std::string(127, 'x'));
    StartEventSkip();
    EXPECT_EQ(runner_.Run("wait_debug_B('skipped')"), 0);
    EXPECT_EQ(std::string(GetEventDebugCaption()), std::string(127, 'x'));
    ClearEventSkip();
}

TEST_F(FlowCommandsTest, ScenarioPointsClearCountAndStageRules) {
    const SystemProgress system = GetSystemProgress();
    const uint32_t stageFlags = GetEventStageRecord().stageFlags;
    std::memset(GetGameProgress().eventBlock, 0, sizeof GetGameProgress().eventBlock);
    const struct {
        const char* body;
        const char* result;
    } steps[] = {
        {"SC_SCENARIO_POINT_ADD(2, 4) SC_SCENARIO_POINT_ADD(2, -10) r = SC_SCENARIO_POINT_GET(2)", "0"},
        {"SC_SCENARIO_POINT_ADD(2) r = SC_SCENARIO_POINT_GET(2)", "1"},  // one by default
        {"SC_SCENARIO_POINT_ADD(7, 300) r = SC_SCENARIO_POINT_GET(7)", "255"},
        {"SC_SCENARIO_POINT_ADD(8, 5) r = SC_SCENARIO_POINT_GET(8)", "0"},  // no such point
        {"r = SC_SCENARIO_POINT_GET(-1)", "0"},
    };
    for (const auto& step : steps) EXPECT_EQ(Result(step.body), step.result) << step.body;
    EXPECT_EQ(GetScenarioPoint(2), 1);
    EXPECT_EQ(GetGameProgress().eventBlock[kScenarioPointsAt + 7], 255);  // kept in the progress data

    GetSystemProgress().playthroughData[0] = 3;
    EXPECT_EQ(Result("r = SC_CLEAR_LAPS_GET()"), "3");
    EXPECT_EQ(Result("r = SC_CLEAR_FLAG_GET()"), "0");  // the scenario has no entry
    InitBonusSlots();
    std::memcpy(GetGameProgress().currentScenario, "305\0", 4);
    FindBonusSlot("305")->flags = kBonusSlotRewardsGiven;
    EXPECT_EQ(Result("r = SC_CLEAR_FLAG_GET()"), "0");
    FindBonusSlot("305")->flags = kBonusSlotCleared | kBonusSlotRewardsGiven;
    EXPECT_EQ(Result("r = SC_CLEAR_FLAG_GET()"), "1");  // bit 0 of the bonus slot

    // Rules 0 and 1 are progress bytes; rules 2 to 8 bits 14, 15, 16, 17, 22, 31 and 10 of the stage flags word.
    GetEventStageRecord().stageFlags = 0;
    runner_.Run("SC_STAGE_RULE_SET(0, 1) SC_STAGE_RULE_SET(3, 1) SC_STAGE_RULE_SET(7, 1) SC_STAGE_RULE_SET(8, 1)");
    EXPECT_EQ(GetGameProgress().eventBlock[kStageRuleBytesAt], 1);
    EXPECT_EQ(GetEventStageRecord().stageFlags, (1u << 15) | (1u << 31) | (1u << 10));
    EXPECT_TRUE(IsStageRuleOn(0));
    EXPECT_TRUE(IsStageRule3On());
    runner_.Run("SC_STAGE_RULE_SET(3, 2) SC_STAGE_RULE_SET(9, 1) SC_STAGE_RULE_SET(-1, 1)");  // on only with 1
    EXPECT_FALSE(IsStageRule3On());
    EXPECT_EQ(GetEventStageRecord().stageFlags, (1u << 31) | (1u << 10));
    EXPECT_FALSE(IsStageRuleOn(9));

    GetSystemProgress() = system;
    GetEventStageRecord().stageFlags = stageFlags;
}

TEST_F(FlowCommandsTest, TheScriptFunctionTableHasFourEntries) {
    // Entry 3 takes the benefit parts back and forbids their grant; entry 2 erases benefit units, none held here.
    const struct {
        int number;
        bool partsTaken;
    } cases[] = {{0, false}, {1, false}, {2, false}, {3, true}, {4, false}, {-1, false}};
    // No units: the lap change walks the pilot slots, which an earlier case's data model may have left pointing into
    // master data it released.
    ResetResourceTables();
    for (const auto& c : cases) {
        GameFlagClear(649);
        GameFlagClear(662);
        EXPECT_EQ(runner_.Run("SC_CFUNCTION_CALL(" + std::to_string(c.number) + ")"), 0) << c.number;  // no wait
        EXPECT_EQ(GameFlagGet(649) == 1 && GameFlagGet(662) == 1, c.partsTaken) << c.number;
    }
    // The lap change points the scenario ids at the start of the story.
    EXPECT_EQ(std::string(GetGameProgress().currentScenario, 4), std::string("401") + '\0');
    EXPECT_EQ(std::string(GetGameProgress().nextScenario, 4), std::string("001") + '\0');
}

TEST_F(FlowCommandsTest, GameControlRunsTheMapTasksAndKeepsAPadMaskForOneFrameDrawing) {
    runner_.Run("SC_GAMECTRL_START()");
    EXPECT_EQ(GetGameControlState().on, 1);
    // Pad bits 0, 2 and 11 name input actions 3, 0 and 10.
    runner_.Run("SC_GAMECTRL_PADD(2053)");
    EXPECT_EQ(GetGameControlState().pendingPad, (1u << 3) | (1u << 0) | (1u << 10));
    DrawEventOverlays();
    EXPECT_EQ(GetGameControlState().pendingPad, (1u << 3) | (1u << 0) | (1u << 10));
    DrawEventOverlays();
    EXPECT_EQ(GetGameControlState().pendingPad, 0u);

    // The map as a stage's soft reset leaves it (an earlier case may have released a map view and its highlights).
    ResetMapPhaseContext();
    InitUnitListNodePool();
    rask::mt::ResetGlobalTagListsKeepingNodes();
    rask::mt::TagDun squad;
    ASSERT_TRUE(rask::mt::InPlayTagList().Append(&squad));
    ASSERT_EQ(GetMapAreaHighlight(kScriptAreaHighlight).AddCell(3, 4), 0);
    runner_.Run("SC_GAMECTRL_END()");
    EXPECT_EQ(GetGameControlState().on, 0);
    EXPECT_NE(squad.State().stateFlags & 0x20, 0u);  // every squad's action ended
    EXPECT_TRUE(GetMapAreaHighlight(kScriptAreaHighlight).Cells().empty()) << "the map area highlight cleared";
    rask::mt::InPlayTagList().Clear();
    // A stage reset turns game control off too.
    runner_.Run("SC_GAMECTRL_START()");
    ResetEventState(0);
    EXPECT_EQ(GetGameControlState().on, 0);
}

TEST_F(FlowCommandsTest, TheCommandAfterCheckIsArmedAndWithoutAnAvailableMotionTheSequenceStays) {
    testsupport::RecordingEventChecks checks;
    SetMapSequenceState(kMapSeqPlayerControl, kMapSeqKeepContinue);
    runner_.Run("SC_PROCESS_COM_AFTER_CHK()");
    EXPECT_EQ(GetEventManager()->armedKind(), kEventCheckCommandAfter);
    EXPECT_EQ(GetMapSequenceState(), kMapSeqPlayerControl);
    ResetMapPhaseContext();
}

TEST_F(FlowCommandsTest, TheRotationLockHoldsUntilTheStagesEventStateIsReset) {
    EXPECT_FALSE(IsMapRotationLocked());
    EXPECT_EQ(Result("r = SC_EVENT_LOCK_MAP_ROTATE()"), "nil");  // no result, no wait
    EXPECT_TRUE(IsMapRotationLocked());
    runner_.Run("SC_EVENT_LOCK_MAP_ROTATE()");  // again: still locked
    EXPECT_TRUE(IsMapRotationLocked());
    ResetEventState(0);
    EXPECT_FALSE(IsMapRotationLocked());
}

// The wait under each skip mode, inside a running event whose skip input is polled once a frame.
class ScriptWaitTest : public testsupport::InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        ResetEventSkipState();
        event_.emplace();
        ASSERT_TRUE(runner_.Open());
    }
    void TearDown() override {
        event_.reset();
        ResetEventSkipState();
        StopScreenFade();
        InputFixture::TearDown();
    }
    static void PollFrame() {
        UpdateInput(1.0 / 60.0);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        PollSkipInput();
    }

    std::optional<testsupport::RunningEvent> event_;
    mapviewtest::ScriptRunner runner_{PollFrame};
};

// The host resets the skip mode before it resumes a script, so a wait's first step (in the frame of the command)
// always counts one frame at normal speed; the polls after it see the mode of the input.
TEST_F(ScriptWaitTest, WaitLastsItsFramesTenfoldFasterWhenFastForwardingAndEndsInSkipMode) {
    PollFrame();
    EXPECT_EQ(runner_.Run("SC_WAIT_B(30)"), 30);
    EXPECT_EQ(runner_.Run("SC_WAIT_B(0)"), 0);
    EXPECT_EQ(runner_.Run("SC_WAIT_B(1)"), 1);

    Key(SDL_SCANCODE_ESCAPE, true);  // the skip key held: fast-forward
    PollFrame();
    ASSERT_EQ(GetSkipMode(), kSkipModeFast);
    EXPECT_EQ(runner_.Run("SC_WAIT_B(30)"), 4);  // 1, 11, 21, 31
    EXPECT_EQ(runner_.Run("SC_WAIT_B(21)"), 3);  // 1, 11, 21
    Key(SDL_SCANCODE_ESCAPE, false);
    PollFrame();

    MouseButton(SDL_BUTTON_RIGHT, true);  // Cancel held until the skip latches
    for (int frame = 0; frame < 10; ++frame) PollFrame();
    ASSERT_EQ(GetSkipMode(), kSkipModeSkip);
    // The resume clears the latch; Cancel still held latches it again at the end of the first frame, and the
    // first poll that sees skip mode ends the wait.
    EXPECT_EQ(runner_.Run("SC_WAIT_B(300)"), 2);
    MouseButton(SDL_BUTTON_RIGHT, false);
    ResetSkipState();
    PollFrame();

    StartEventSkip();  // a skipped scene: the command does not suspend at all
    EXPECT_EQ(runner_.Run("SC_WAIT_B(30)"), 0);
    EXPECT_EQ(runner_.Run("r = SC_LONGSKIP_IS_DOING() SC_LONGSKIP_STOP()"), 0);
    EXPECT_EQ(runner_.Global("r"), 1);
    EXPECT_FALSE(IsEventSkipping());
}

}  // namespace
