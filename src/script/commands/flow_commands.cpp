/*
 * Each command is called from a Lua script: it reads any arguments, empties the stack with
 * EndScriptArgs, acts, and returns the number of values it pushed. A command that has to wait
 * yields instead, with a continuation that is polled while it reports waiting. Arguments must be
 * read before EndScriptArgs and answers pushed after it. The counted wait and the game-over
 * animation keep their state in g_wait and g_gameOver, one record each, so only one of each is
 * tracked at a time. Most other commands are thin and pass on to the event, turn, phase, fade and
 * progress functions.
 */
#include "script/commands/flow_commands.h"

#include "app/input/input_manager.h"
#include "app/progress/game_progress.h"
#include "app/sound/sound_manager.h"
#include "data/coordinator.h"
#include "data/records/pilot_data.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "data/services/story_services.h"
#include "draw2d/effect/effect_slots.h"
#include "draw2d/screen_fade.h"
#include "map/camera/map_camera_ctrl.h"
#include "data/onmap/map_grid.h"
#include "draw2d/providers/map_loop.h"
#include "map/sequence/map_sequence.h"
#include "rules/squad_queries.h"
#include "rules/commands/command_events.h"
#include "script/bonus/bonus_slots.h"
#include "script/addons/content_checks.h"
#include "data/event_manager.h"
#include "script/event_progress.h"
#include "script/flow/lap_change.h"
#include "script/scenario_flow.h"
#include "data/stage_rules.h"
#include "script/flow/event_progress_data.h"
#include "script/commands/script_args.h"
#include "map/providers/event_stage_record.h"
#include "rules/providers/persuasion.h"
#include "script/flow/event_flags.h"
#include "script/flow/local_flags.h"
#include "script/flow/scenario_ids.h"
#include "script/frame/event_covers.h"
#include "script/frame/game_control.h"
#include "data/lua/event_skip.h"
#include "script/lua/lua_host.h"
#include "map/providers/script_bgm.h"
#include "script/script_fades.h"
#include "script/script_music.h"
#include "script/view/event_view_state.h"
#include "script/commands/int_arg_command.h"
#include "ui/task_manager.h"

#include <lua.hpp>

#include <cstdio>
#include <cstring>

namespace {

// In fast-forward a wait of 25 counts 10, 20, 30 and ends on the next step, because the counter
// only has to reach the frames, not meet them exactly.
constexpr int32_t kWaitFastStep = 10;
constexpr uint32_t kStageFlagMapStarted = 1u << 21;
constexpr uint32_t kStageFlagMapRunning = 1u << 28;
// A count of 5 is the first that ScIsComboMax answers with true; 4 is still false.
constexpr int32_t kComboMaxAbove = 4;
constexpr int kScenarioIdTextSize = 8;  // at most 7 characters

struct ScriptWait {
    int32_t counter = 0;
    int32_t frames = 0;
};

// One record serves all waits; ScWait overwrites it at the start, so the count of an earlier wait
// cannot carry over.
ScriptWait g_wait;

// The game-over animation.
constexpr int32_t kGameOverEffect = 89;
constexpr int32_t kGameOverBgmTrack = -3;  // BGM 122
constexpr int32_t kGameOverEffectGroup = 2;
// The step tests for a frame greater than this, so 194 itself is kept and 195 jumps back to 135.
constexpr int32_t kGameOverLoopEnd = 194;
constexpr int32_t kGameOverLoopStart = 135;
constexpr int kScreenEffectMode = 1;
// StartEffect gets no loop point because StepGameOverAnimation moves the frame back itself;
// clearing the looping flag is then enough to let the effect run on past frame 194.
constexpr int kNoEffectLoopStart = -1;
constexpr int32_t kBgmFadeIndex = 1;
constexpr uint8_t kOpaqueByte = 255;
constexpr int kConfirmAction = 0;

// The slot is what the step needs to read and move the effect's frame. Once looping turns false it
// stays so until ScGameOverAnime starts the animation again.
struct GameOverAnimation {
    int32_t slot = -1;
    bool looping = false;
};
GameOverAnimation g_gameOver;

// Each frame: until stopped, the confirm action ends the loop (and the BGM); past frame 194 the animation goes back
// to frame 135; a BGM that has stopped ends the loop too. Busy while the effect plays.
uint8_t StepGameOverAnimation(TQLuaMng*) {
    if (g_gameOver.looping) {
        if (GetInputManager().IsTriggered(kConfirmAction)) {
            StopScriptBgm(kBgmFadeIndex);
            g_gameOver.looping = false;
        } else if (GetEffectFrame(g_gameOver.slot) > kGameOverLoopEnd) {
            SetEffectFrame(g_gameOver.slot, kGameOverLoopStart);
        }
        // Tested on each looping frame, whatever happened above: if no BGM is playing at the first
        // step, the animation runs through once without looping.
        if (GetSoundManager().IsBgmPlaying() == 0) g_gameOver.looping = false;
    }
    // The update follows the jump back, so it works from the frame set above, and it precedes the
    // count, so an effect that finishes in it ends the wait in the same step.
    UpdateEffectSlots(kGameOverEffectGroup);
    // The count goes by effect number, not by slot, so another playing copy of effect 89 would
    // hold the script too.
    if (CountEffectsPlaying(kGameOverEffect) > 0) return kContinuationWaiting;
    // Puts the slot back to -1, which is how GetGameOverAnimationSlot reports that nothing plays.
    g_gameOver = GameOverAnimation{};
    return 0;
}

constexpr int kDebugCaptionSize = 128;  // 127 characters and the terminator
constexpr const char* kDefaultDebugCaption = "【デバグ】ＳＴＡＲＴボタン待ち";
// ScWaitDebug rewrites this buffer in place, so a pointer from GetEventDebugCaption stays valid
// but its text can change.
char g_debugCaption[kDebugCaptionSize] = {};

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

// The lap change of the final scenario.
bool StartNewLap() {
    AdvanceLap();
    SetNewLapScenario();
    ResetUnitsForNewLap();
    // True does not make the script wait here: the table row has no continuation, so
    // ScCfunctionCall still returns without yielding.
    return true;
}
bool DoNothing() { return false; }

// The script function table: a start, and a continuation polled while it reports waiting (none of the four has one).
struct ScriptFunction {
    // False ends the command at once; only after true does ScCfunctionCall look at the
    // continuation, which may be null.
    bool (*start)();
    const ScriptContinuation* continuation;
};
constexpr int32_t kScriptFunctionCount = 4;
// The row's position is the number scripts pass to ScCfunctionCall, so new rows belong at the end
// and kScriptFunctionCount must grow with them.
constexpr ScriptFunction kScriptFunctions[kScriptFunctionCount] = {
    {&StartNewLap, nullptr},
    {&DoNothing, nullptr},
    {&EraseBenefitUnits, nullptr},
    {&RemoveBenefitParts, nullptr},
};

// Reads the number first, since EndScriptArgs empties the stack; callers can push their answer
// straight away.
int32_t EventArg(lua_State* state) {
    const int32_t number = ScriptIntArg(state, 1);
    EndScriptArgs(state);
    return number;
}

}  // namespace

// A const at namespace scope is private to its source file by default; the extern declaration in
// the header is what makes this one visible elsewhere.
const ScriptContinuation kScriptWaitStep{StepScriptWait};

namespace {
constexpr ScriptContinuation kGameOverAnimationStep{StepGameOverAnimation};
}  // namespace

int32_t GetGameOverAnimationSlot() { return g_gameOver.slot; }

int ScPrint(lua_State* state) { return NoResult(state); }

const char* GetEventDebugCaption() { return g_debugCaption; }

int ScWaitDebug(lua_State* state) {
    char text[kDebugCaptionSize] = {};
    ScriptTextArg(state, 1, text, kDebugCaptionSize);
    EndScriptArgs(state);
    if (IsEventSkipping()) return 0;
    // The script's text goes through "%s", so a percent sign in it is printed rather than read as
    // a format. During an event skip the command has already returned and the old caption stays.
    std::snprintf(g_debugCaption, sizeof g_debugCaption, "%s", text[0] != '\0' ? text : kDefaultDebugCaption);
    return YieldWithContinuation(state, kContinueNextFrame);
}

int ScComaftGetUsedCommand(lua_State* state) { return NoResult(state); }

int ScProcessMapStart(lua_State* state) {
    EndScriptArgs(state);
    EventStageRecord& stage = GetEventStageRecord();
    stage.stageFlags |= kStageFlagMapRunning;
    // The zero must come before the advance, or the count would go on from the turn the previous
    // map ended on.
    GetGameProgress().stageTurn = 0;
    AdvanceTurnCounters();  // the first turn is 1
    stage.stageFlags |= kStageFlagMapStarted;
    ReadPersuadeTable(state);
    return 0;
}

int ScProcessSetNextStage(lua_State* state) {
    char id[kScenarioIdTextSize] = {};
    // The type test accepts real strings only, whereas lua_isstring would also take a number. For
    // anything else the zero-filled buffer is passed on as the id.
    if (lua_type(state, 1) == LUA_TSTRING) ScriptTextArg(state, 1, id, kScenarioIdTextSize);
    EndScriptArgs(state);
    SetNextScenarioId(id);
    return 0;
}

int ScGameOverSet(lua_State* state) {
    EndScriptArgs(state);
    // Only raises the flag that ScGameOverChk reads; the animation is started separately by
    // ScGameOverAnime.
    SetLocalFlag(kStageGameOverFlag, true);
    return 0;
}

int ScGameOverAnime(lua_State* state) {
    EndScriptArgs(state);
    // The animation's step does not look at the event skip, so a skip under way is ended here,
    // before the BGM and the effect start.
    if (IsEventSkipping()) EndEventSkip();
    RequestScriptBgm(kGameOverBgmTrack, -1, 0);
    const int slot = StartEffect(kGameOverEffect, kScreenEffectMode, 0.0f, 0.0f, 0.0f, 1, kGameOverEffectGroup, 0,
                                 kNoEffectLoopStart, 0, nullptr, 1.0f, kOpaqueByte, kOpaqueByte, kOpaqueByte,
                                 kOpaqueByte);
    // A negative slot means no effect was started; looping is then false, so the step never reads
    // or sets a frame through it.
    g_gameOver = GameOverAnimation{slot, slot >= 0};
    return YieldWithContinuation(state, kGameOverAnimationStep);
}

int ScGameOverChk(lua_State* state) {
    EndScriptArgs(state);
    // The flag is pushed as a number, and Lua treats 0 as true, so a script has to compare the
    // answer instead of testing it directly.
    return PushScriptInt(state, GetLocalFlag(kStageGameOverFlag));
}

int ScWait(lua_State* state) {
    const int32_t frames = ScriptIntArg(state, 1);
    EndScriptArgs(state);
    if (IsEventSkipping()) return 0;
    g_wait = ScriptWait{0, frames};
    // The first step is taken in the calling frame. For 3 frames the counter is 1 at the yield,
    // two polls bring it to 3 and the next one ends the wait; for 0 or fewer the script goes on
    // without yielding.
    if (StepScriptWait(nullptr) != kContinuationWaiting) return 0;
    return YieldWithContinuation(state, kScriptWaitStep);
}

int ScFadeStart(lua_State* state) {
    const int32_t from = ScriptIntArg(state, 1);
    const int32_t to = ScriptIntArg(state, 2);
    const int32_t frames = ScriptIntArg(state, 3);
    const int32_t hold = ScriptIntArg(state, 4);
    EndScriptArgs(state);
    // Returns without waiting for the fade; a script that needs it finished calls ScFadeWait.
    // During an event skip the fade gets 0 frames.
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
    // Only a running fade is waited for; a held one lets the script continue, although
    // ScFadeNowFadeout counts it as faded out.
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
    // Modes 1, 2 and anything else give 1, 3 and 2, so the answer does not follow the stored
    // number: mode 0 gives 2 and mode 2 gives 3.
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

// The side is written before the call that enters the new phase, so asking for the enemy phase
// during the enemy phase still starts it from the player's side. A phase outside the three cases
// changes nothing.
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
    // The test is for equality: with a saved turn of 3 and an offset of 2 it holds on turn 5 but
    // not on turn 6. The 64-bit sum keeps a large offset from overflowing.
    return PushScriptTruth(state, GetSavedTurn() + int64_t{offset} == GetGameProgress().stageTurn);
}

// True only between ready and started, so it turns false again once ScEventStart has marked the
// event.
int ScEventIsOkStart(lua_State* state) {
    const int32_t number = EventArg(state);
    return PushScriptTruth(state, IsEventReady(number) && !IsEventStarted(number));
}

// Unlike ScEventIsOkStart, stays true after the start: an event that is ready, started or both
// passes.
int ScEventIsOkCond(lua_State* state) {
    const int32_t number = EventArg(state);
    return PushScriptTruth(state, IsEventStarted(number) || IsEventReady(number));
}

int ScEventSetStart(lua_State* state) {
    MarkEventReady(EventArg(state));
    return 0;
}

// Works as a one-time guard: the first call for a valid number marks it started and returns the
// number, which Lua treats as true even when it is 0. Later calls and invalid numbers return nil.
int ScEventStart(lua_State* state) {
    const int32_t number = EventArg(state);
    if (!IsEventNumber(number) || IsEventStarted(number)) {
        lua_pushnil(state);
        return 1;
    }
    MarkEventStarted(number);
    return PushScriptInt(state, number);
}

// Does not ask whether the event is ready. An invalid number gives false, so false does not prove
// that the event has started.
int ScEventYet(lua_State* state) {
    const int32_t number = EventArg(state);
    return PushScriptTruth(state, IsEventNumber(number) && !IsEventStarted(number));
}

int ScEventLockMapRotate(lua_State* state) {
    EndScriptArgs(state);
    SetMapRotationLocked(true);
    return 0;
}

int ScProcessComAfterChk(lua_State* state) {
    EndScriptArgs(state);
    ArmEventCheck(kEventCheckCommandAfter, false);
    // The second argument is evaluated before the call, so it carries the state the sequence was
    // in before the motion scan.
    if (IsAnyMotionAvailable()) SetMapSequenceState(kMapSeqMotionScan, GetMapSequenceState());
    return 0;
}

int ScGamectrlStart(lua_State* state) {
    EndScriptArgs(state);
    StartGameControl();
    return 0;
}

int ScGamectrlEnd(lua_State* state) {
    EndScriptArgs(state);
    EndGameControl();
    ResetEffectScreenFlag();
    // The area highlight the player's game-control commands left on the map goes with the control.
    GetMapAreaHighlight(kScriptAreaHighlight).Clear();
    SetAllUnitsActionEnded(1);
    ShowMapView();
    ResetUITasks();
    return 0;
}

int ScGamectrlPadd(lua_State* state) { return RunWithIntArg(state, SetGameControlPad); }

int ScClearFlagGet(lua_State* state) {
    EndScriptArgs(state);
    // The extra byte stays zero, so an id that fills its whole field is still terminated; the
    // field must not be larger than kScenarioIdTextSize.
    char id[kScenarioIdTextSize + 1] = {};
    std::memcpy(id, GetGameProgress().currentScenario, sizeof GetGameProgress().currentScenario);
    const BonusSlot* slot = FindBonusSlot(id);
    // The answer is the masked bit itself, not a plain 0 or 1, so compare it with 0. A scenario
    // without a bonus slot also gives 0.
    return PushScriptInt(state, slot != nullptr ? slot->flags & kBonusSlotCleared : 0);
}

int ScClearLapsGet(lua_State* state) {
    EndScriptArgs(state);
    return PushScriptInt(state, GetClearCount());
}

int ScScenarioPointAdd(lua_State* state) {
    const int32_t index = ScriptIntArg(state, 1);
    // A call without an amount adds one point.
    const int32_t amount = ScriptIntArgOr(state, 2, 1);
    EndScriptArgs(state);
    AddScenarioPoint(index, amount);
    return 0;
}

int ScScenarioPointGet(lua_State* state) { return PushQueryOfIntArg(state, GetScenarioPoint); }

int ScStageRuleSet(lua_State* state) {
    const int32_t rule = ScriptIntArg(state, 1);
    const int32_t on = ScriptIntArg(state, 2);
    EndScriptArgs(state);
    // Only 1 switches the rule on; any other value, even another non-zero one, switches it off.
    SetStageRule(rule, on == 1);
    return 0;
}

int ScCfunctionCall(lua_State* state) {
    const int32_t number = ScriptIntArg(state, 1);
    EndScriptArgs(state);
    // The script's number indexes a table of four: any other number returns at once.
    if (number < 0 || number >= kScriptFunctionCount) return 0;
    const ScriptFunction& function = kScriptFunctions[number];
    if (!function.start()) return 0;
    if (function.continuation == nullptr) return 0;
    return YieldWithContinuation(state, *function.continuation);
}

int ScStageGekitsuiGet(lua_State* state) {
    EndScriptArgs(state);
    // The kill counters of the pilots of every unit in the player's own squads in play (side 0, not AI-controlled).
    int64_t total = 0;
    // Slots without a pilot record are passed over. The sum is kept in 64 bits while adding and
    // narrowed only when it is pushed.
    for (rask::mt::TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
        if (!IsActivePlayerTag(tag)) continue;
        for (int32_t slot = 0; slot < tag->SlotCount(); ++slot) {
            if (const PilotData* pilot = vela::mt::PilotRecordOf(tag->SlotAt(slot)); pilot != nullptr) {
                total += pilot->killCount;
            }
        }
    }
    return PushScriptInt(state, static_cast<int32_t>(total));
}
