#include "script/commands/flow_commands.h"

#include "app/progress/game_progress.h"
#include "draw2d/screen_fade.h"
#include "map/sequence/map_sequence.h"
#include "script/commands/script_args.h"
#include "script/event_stage_record.h"
#include "script/flow/persuasion.h"
#include "script/flow/event_flags.h"
#include "script/flow/local_flags.h"
#include "script/flow/scenario_ids.h"
#include "script/frame/event_covers.h"
#include "script/lua/event_skip.h"
#include "script/lua/lua_host.h"
#include "script/script_fades.h"

#include <lua.hpp>

namespace {

constexpr int32_t kWaitFastStep = 10;
constexpr uint32_t kStageFlagMapStarted = 1u << 21;
constexpr uint32_t kStageFlagMapRunning = 1u << 28;
constexpr int32_t kComboMaxAbove = 4;
constexpr int kScenarioIdTextSize = 8;  // at most 7 characters

struct ScriptWait {
    int32_t counter = 0;
    int32_t frames = 0;
};

ScriptWait g_wait;

// One step of the wait: skip mode ends it, so does a counter that has reached its frames; otherwise the counter
// grows (by ten in fast-forward).
uint8_t StepScriptWait(TQLuaMng*) {
    const int32_t mode = GetSkipMode();
    if (mode == kSkipModeSkip || g_wait.counter >= g_wait.frames) return 0;
    g_wait.counter += mode == kSkipModeFast ? kWaitFastStep : 1;
    return kContinuationWaiting;
}

int NoResult(lua_State* state) {
    EndScriptArgs(state);
    return 0;
}

int32_t EventArg(lua_State* state) {
    const int32_t number = ScriptIntArg(state, 1);
    EndScriptArgs(state);
    return number;
}

}  // namespace

const ScriptContinuation kScriptWaitStep{StepScriptWait};

int ScPrint(lua_State* state) { return NoResult(state); }

int ScComaftGetUsedCommand(lua_State* state) { return NoResult(state); }

int ScProcessMapStart(lua_State* state) {
    EndScriptArgs(state);
    EventStageRecord& stage = GetEventStageRecord();
    stage.stageFlags |= kStageFlagMapRunning;
    GetGameProgress().stageTurn = 0;
    AdvanceTurnCounters();  // the first turn is 1
    stage.stageFlags |= kStageFlagMapStarted;
    ReadPersuadeTable(state);
    return 0;
}

int ScProcessSetNextStage(lua_State* state) {
    char id[kScenarioIdTextSize] = {};
    if (lua_type(state, 1) == LUA_TSTRING) ScriptTextArg(state, 1, id, kScenarioIdTextSize);
    EndScriptArgs(state);
    SetNextScenarioId(id);
    return 0;
}

int ScGameOverSet(lua_State* state) {
    EndScriptArgs(state);
    SetLocalFlag(kStageGameOverFlag, true);
    return 0;
}

int ScGameOverChk(lua_State* state) {
    EndScriptArgs(state);
    return PushScriptInt(state, GetLocalFlag(kStageGameOverFlag));
}

int ScWait(lua_State* state) {
    const int32_t frames = ScriptIntArg(state, 1);
    EndScriptArgs(state);
    if (IsEventSkipping()) return 0;
    g_wait = ScriptWait{0, frames};
    if (StepScriptWait(nullptr) != kContinuationWaiting) return 0;
    return YieldWithContinuation(state, kScriptWaitStep);
}

int ScFadeStart(lua_State* state) {
    const int32_t from = ScriptIntArg(state, 1);
    const int32_t to = ScriptIntArg(state, 2);
    const int32_t frames = ScriptIntArg(state, 3);
    const int32_t hold = ScriptIntArg(state, 4);
    EndScriptArgs(state);
    StartScriptFade(from, to, IsEventSkipping() ? 0 : frames, hold != 0);
    return 0;
}

int ScFadeStop(lua_State* state) {
    EndScriptArgs(state);
    StopScriptFade();
    return 0;
}

int ScFadeWait(lua_State* state) {
    EndScriptArgs(state);
    if (GetScreenFadeState() != kScreenFadeRunning) return 0;
    return YieldWithContinuation(state, kScriptFadeWait);
}

int ScFadeNowFadeout(lua_State* state) {
    EndScriptArgs(state);
    const int fade = GetScreenFadeState();
    return PushScriptTruth(state, IsEventCoverOn() || fade == kScreenFadeRunning || fade == kScreenFadeHeld);
}

int ScFadeWallStart(lua_State* state) {
    const int32_t colour = ScriptIntArg(state, 1);
    EndScriptArgs(state);
    SetEventCover(true, colour);
    return 0;
}

int ScFadeWallStop(lua_State* state) {
    EndScriptArgs(state);
    SetEventCover(false, 0);
    return 0;
}

int ScIsComboMax(lua_State* state) {
    EndScriptArgs(state);
    return PushScriptTruth(state, GetComboCount() > kComboMaxAbove);
}

int ScLongskipStop(lua_State* state) {
    EndScriptArgs(state);
    if (IsEventSkipping()) EndEventSkip();
    return 0;
}

int ScLongskipIsDoing(lua_State* state) {
    EndScriptArgs(state);
    return PushScriptTruth(state, IsEventSkipping());
}

int ScDifficultyGet(lua_State* state) {
    EndScriptArgs(state);
    const uint8_t mode = GetGameProgress().gameMode;
    return PushScriptInt(state, mode == 1 ? 1 : mode == 2 ? 3 : 2);
}

int ScTurnGet(lua_State* state) {
    EndScriptArgs(state);
    return PushScriptInt(state, GetGameProgress().stageTurn);
}

int ScPhaseGet(lua_State* state) {
    EndScriptArgs(state);
    return PushScriptInt(state, GetMapSequenceContext().actingSide);
}

int ScPhaseChange(lua_State* state) {
    const int32_t phase = ScriptIntArg(state, 1);
    EndScriptArgs(state);
    // The phase that ends is the enemy's before a new turn and the player's before the others, whatever ran.
    switch (phase) {
        case kActingPlayer:
            GetMapSequenceContext().actingSide = kActingEnemy;
            EnterNextTurn();
            break;
        case kActingAlly:
            GetMapSequenceContext().actingSide = kActingPlayer;
            EnterAllyPhase();
            break;
        case kActingEnemy:
            GetMapSequenceContext().actingSide = kActingPlayer;
            EnterEnemyPhase();
            break;
        default: break;
    }
    return 0;
}

int ScEventTurnSet(lua_State* state) {
    EndScriptArgs(state);
    SetSavedTurn(GetGameProgress().stageTurn);
    return 0;
}

int ScEventTurnGet(lua_State* state) {
    EndScriptArgs(state);
    return PushScriptInt(state, GetSavedTurn());
}

int ScEventTurnChk(lua_State* state) {
    const int32_t offset = ScriptIntArg(state, 1);
    EndScriptArgs(state);
    return PushScriptTruth(state, GetSavedTurn() + int64_t{offset} == GetGameProgress().stageTurn);
}

int ScEventIsOkStart(lua_State* state) {
    const int32_t number = EventArg(state);
    return PushScriptTruth(state, IsEventReady(number) && !IsEventStarted(number));
}

int ScEventIsOkCond(lua_State* state) {
    const int32_t number = EventArg(state);
    return PushScriptTruth(state, IsEventStarted(number) || IsEventReady(number));
}

int ScEventSetStart(lua_State* state) {
    MarkEventReady(EventArg(state));
    return 0;
}

int ScEventStart(lua_State* state) {
    const int32_t number = EventArg(state);
    if (!IsEventNumber(number) || IsEventStarted(number)) {
        lua_pushnil(state);
        return 1;
    }
    MarkEventStarted(number);
    return PushScriptInt(state, number);
}

int ScEventYet(lua_State* state) {
    const int32_t number = EventArg(state);
    return PushScriptTruth(state, IsEventNumber(number) && !IsEventStarted(number));
}
