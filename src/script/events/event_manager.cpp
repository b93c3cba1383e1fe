/*
 * Runs a stage's scripted events. An armed check kind calls its Lua check function, and the answer
 * names the event that then runs as a coroutine. One global manager holds the Lua state, and the
 * free functions forward to it. IsEventLayerBusy drives it frame by frame: the event is resumed,
 * repeating checks are asked again when it ends, and the event view closes once no event follows.
 * Setup queues the stage's chunks, so their loading has to be polled or waited for before the
 * stage's functions can be called.
 */
#include "data/event_manager.h"
#include "data/event_running.h"
#include "script/events/event_mng.h"

#include "app/boot/debug_trace.h"
#include "app/files/file_loader.h"
#include "app/progress/game_progress.h"
#include "data/lua/lua_limits.h"
#include "data/records/robot_data.h"
#include "data/records/unit_objects.h"
#include "data/resources/resource_tables.h"
#include "data/squads/tag_membership.h"
#include "draw2d/effect/effect_slots.h"
#include "data/ai/ai_data.h"
#include "draw2d/text/text_style_presets.h"
#include "data/providers/unit_map_effects.h"
#include "script/battleev/battle_event_context.h"
#include "script/commands/script_tables.h"
#include "script/event_view.h"
#include "data/lua/event_skip.h"
#include "map/providers/map_positions.h"
#include "data/providers/preloaded_scripts.h"
#include "script/script_camera.h"
#include "app/files/stage_package.h"
#include "data/providers/tag_map_ops.h"
#include "script/view/event_view_state.h"
#include "script/events/virtual_text.h"

#include <lua.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

// The table is indexed directly by the armed kind, so its order has to follow the kEventCheck
// values. The first entry is not called, because RunEventCheck returns early when no kind is
// armed.
const char* const EventCheckNames[kEventCheckKindCount] = {
    "",
    "EventCheck_StageStart",
    "EventCheck_MapStart",
    "EventCheck_PPStart",
    "EventCheck_EPStart",
    "EventCheck_CmdJustAfter",
    "EventCheck_BtlBefore",
    "EventCheck_BtlAfter",
    "EventCheck_BomBefore",
    "EventCheck_ActionEnd",
    "EventCheck_StageClear",
};

namespace {

// The squads of the player's event sorties (the 15 squads of kind 2).
constexpr int32_t kEventSquadKind = 2;

std::unique_ptr<TQEventMng> g_eventManager;
// Both countdowns are counted in calls of their wait functions below, and they stand still while
// the camera is busy.
int32_t g_viewRestoreCountdown = 0;
int32_t g_viewSaveCountdown = 0;

// How a check function's or a finished event's answer names the next event.
enum class EventAnswer { None, Number, Name };

// A number n names "event_%03d" cut to 9 characters (1234 names "event_123"); a string names itself (a name that
// does not fit the buffer names nothing).
EventAnswer EventNameFromAnswer(const TaggedValue& answer, char (&name)[256]) {
    if (answer.type == kTaggedNumber) {
        // The limit of 10 counts the terminator, so the prefix's six characters leave room for
        // three digits: 7 gives "event_007".
        std::snprintf(name, 10, "event_%03d", static_cast<int>(TruncateLuaNumber(answer.value.number)));
        return EventAnswer::Number;
    }
    if (answer.type == kTaggedString && answer.value.text != nullptr) {
        const std::size_t length = std::strlen(answer.value.text);
        // The terminator is copied too, so the longest name accepted is 255 characters.
        if (length >= sizeof name) return EventAnswer::None;
        std::memcpy(name, answer.value.text, length + 1);
        return EventAnswer::Name;
    }
    return EventAnswer::None;
}

// RunEventCheck arms these kinds again as it starts their event, so the same check function is
// asked once more when that event ends.
bool RepeatsAfterEvent(int kind) {
    return kind == kEventCheckPlayerPhaseStart || kind == kEventCheckEnemyPhaseStart || kind == kEventCheckActionEnd;
}

// Advances the stage package between the file layer's steps until it is idle.
void WaitForStagePackage(const char* stageId) {
    while (UpdateStagePackageLoads(stageId)) PumpFileLoadOnce();
}

bool StageChunkRan(const char* stageId, const char* chunk) {
    return GetStagePackageEntryState(stageId, chunk) == kStageEntryReady;
}

bool PollChunkLoad(const char* chunk, uint8_t* ready) {
    if (g_eventManager == nullptr) return false;
    const char* stageId = g_eventManager->stageId();
    // True means still loading, and ready is then left untouched. It is also untouched when there
    // is no manager, so a caller should give it a value beforehand.
    if (UpdateStagePackageLoads(stageId)) return true;
    if (ready != nullptr) *ready = StageChunkRan(stageId, chunk) ? 1 : 0;
    return false;
}

// The manager for the current scenario: the existing one, or a new one set up and waited for.
bool EnsureManagerForCurrentScenario() {
    // An existing manager is taken as it stands, with no new setup and no wait.
    if (g_eventManager != nullptr) return true;
    // The scenario id is copied as 8 raw bytes, and the ninth byte stays zero to end the string.
    char stageId[9] = {};
    std::memcpy(stageId, GetGameProgress().currentScenario, 8);
    return EnsureEventManager(stageId);
}

void TraceLuaError(lua_State* state) {
    // The type is tested first because lua_tostring also accepts numbers and converts them in
    // place on the stack.
    const char* message = lua_type(state, -1) == LUA_TSTRING ? lua_tostring(state, -1) : nullptr;
    DebugTraceF("script error: %s", message != nullptr ? message : "(no message)");
}

}  // namespace

TQEventMng* GetEventManager() { return g_eventManager.get(); }

TQEventMng& CreateOrGetEventManager() {
    if (g_eventManager == nullptr) g_eventManager = std::make_unique<TQEventMng>();
    return *g_eventManager;
}

void TQEventMng::Setup(const char* stageId, uint32_t loadFlags) {
    loadFlags_ = loadFlags;
    running_ = 0;
    viewSaved_ = 0;
    armedKind_ = 0;
    currentKind_ = 0;
    std::memset(stageId_, 0, sizeof stageId_);
    // At most 7 characters are kept, and the cleared last byte ends the string.
    if (stageId != nullptr) std::memcpy(stageId_, stageId, strnlen(stageId, sizeof stageId_ - 1));
    std::memset(errorText_, 0, sizeof errorText_);
    errorFlag_ = 0;
    lua_State* state = NewState();
    if (state == nullptr) return;
    // Commands and constants are registered before the chunks, whose top-level code may already
    // use them.
    RegisterCommands(ScriptCommands);
    RegisterConstants(ScriptConstants);
    // If the automatic entries cannot be requested, neither the common chunks nor the flagged ones
    // follow.
    if (!RequestStageAutoLoads(stageId_, true)) return;
    RunPreloadedChunk(state, kPreloadedChunkStageRequire);
    RunPreloadedChunk(state, kPreloadedChunkCommonEvent);
    if ((loadFlags_ & kEventLoadPreset) != 0) LoadStageChunk(stageId_, "preset", state);
    if ((loadFlags_ & kEventLoadStage) != 0) {
        LoadStageChunk(stageId_, "stage", state);
        // The stage's AI script goes into the AI layer's own state, where the think-data loader calls it.
        if (lua_State* ai = rask::mt::AI_Data::GetLuaState(); ai != nullptr) LoadStageChunk(stageId_, "ai", ai);
    }
}

void TQEventMng::FailCheck() {
    // The message has to be traced before the stack is emptied, which discards it. The error flag
    // then keeps Update busy until the next Setup clears it.
    TraceLuaError(MainState());
    lua_settop(MainState(), 0);
    std::memset(errorText_, 0, sizeof errorText_);
    std::snprintf(errorText_, sizeof errorText_, "%s", kEventScriptFailedText);
    errorFlag_ = 1;
}

bool TQEventMng::Update() {
    if (errorFlag_ != 0) {
        ResetTextStyleWithSize(32, 0);
        DrawVirtualTextCentered(errorText_, 640.0f, 10.0f, 1.0f, 0, 0);
        return true;
    }
    // A callback holds everything below while it answers nonzero. On 0 it is dropped and the same
    // frame carries on, so a waiting event resumes without losing a frame.
    if (frameCallback_ != nullptr) {
        if (frameCallback_() != 0) return true;
        frameCallback_ = nullptr;
    }
    if (running_ == 0) {
        if (armedKind_ == kEventCheckNone) return false;
        // An event started here gets its first Resume in this same frame.
        if (!RunEventCheck()) return false;
    }
    DrawEventOverlays();
    if (Resume() != kResumeFinished) return true;  // running, or failed: a failed event holds the layer
    // The flag has to be cleared before RunEventCheck, which refuses to run while an event is
    // running.
    running_ = 0;
    EndEventPresentation();
    // A check armed again may start the next event straight away. The view then stays open, and
    // viewSaved_ is still 1, so that event takes the light view start.
    if (RunEventCheck()) return true;
    EndEventView();
    if (currentKind_ == kEventCheckStageClear) FinishStageClearView();
    // The chain of events is over, so the next check event saves the view afresh with a full
    // start.
    viewSaved_ = 0;
    return false;
}

void TQEventMng::ArmCheck(int kind, bool force) {
    if (kind < kEventCheckNone || kind >= kEventCheckKindCount) return;
    // Without force the first kind armed wins: an action-end check that arrives while a phase
    // start is armed is dropped.
    if (!force && armedKind_ != kEventCheckNone) return;
    armedKind_ = kind;
    currentKind_ = kind;
    // An unforced request that lost to an earlier kind has already returned, so it does not clear
    // the phase value.
    if (!force && (kind == kEventCheckPlayerPhaseStart || kind == kEventCheckEnemyPhaseStart)) ClearPhaseViewValue();
}

bool TQEventMng::RunEventCheck() {
    if (armedKind_ == kEventCheckNone || running_ != 0 || MainState() == nullptr) return false;
    currentKind_ = armedKind_;
    // The kind is taken before the call, so a check that fails or names no event is not asked
    // again on the next frame.
    armedKind_ = kEventCheckNone;
    ReleaseAllTagCtrlSlots();
    if (CallGlobal(EventCheckNames[currentKind_], nullptr) != kCallGlobalOk) {
        FailCheck();
        return false;
    }
    TaggedValue answer;
    if (ReadResults(&answer, 1) != 1) return false;
    char name[256];
    const EventAnswer kind = EventNameFromAnswer(answer, name);
    if (kind == EventAnswer::None) return false;
    StartThread(name, nullptr);
    // Within a chain the view was saved by the first event. A second full start would save the
    // event's own view over the player's.
    if (viewSaved_ != 0) {
        BeginEventViewLight();
    } else {
        // The argument tells the view whether the answer was a string (1) or a number (0).
        BeginEventView(kind == EventAnswer::Name ? 1 : 0);
    }
    running_ = 1;
    viewSaved_ = 1;
    // For example, a phase-start check answers 1 and event_001 runs, then the check is asked again
    // and may answer 2. The chain ends when it names nothing, so a function that names an event on
    // every call keeps the layer busy.
    if (RepeatsAfterEvent(currentKind_)) armedKind_ = currentKind_;
    return true;
}

bool TQEventMng::StartEvent(const char* name, const TaggedValue* values, int count, int viewArgument, bool light) {
    if (running_ != 0 || MainState() == nullptr) return false;
    // One element more than the value limit, so the end marker fits even when all values are used.
    TaggedValue start[kEventStartValueCount + 1];
    // Values beyond the limit are dropped, and a null list counts as empty.
    const int kept = values != nullptr ? std::clamp(count, 0, kEventStartValueCount) : 0;
    std::copy_n(values != nullptr ? values : start, kept, start);
    start[kept] = TaggedValue::End(-1.0);
    StartThread(name, start);
    if (light) {
        BeginEventViewLight();
    } else {
        BeginEventView(viewArgument);
    }
    running_ = 1;
    return true;
}

bool TQEventMng::CallFunctionNow(const char* name, const TaggedValue* arguments, int count) {
    lua_State* state = MainState();
    if (state == nullptr) return false;
    lua_settop(state, 0);
    lua_State* thread = lua_newthread(state);  // stays on the main stack while it runs
    PushRawGlobal(thread, name);
    // Counts only what was really pushed. A skipped argument leaves no gap: number, unsupported
    // type, string reaches the function as two arguments.
    int pushed = 0;
    for (int i = 0; arguments != nullptr && i < count; ++i) {
        if (arguments[i].type == kTaggedNumber) {
            lua_pushnumber(thread, arguments[i].value.number);
        } else if (arguments[i].type == kTaggedString) {
            lua_pushstring(thread, arguments[i].value.text != nullptr ? arguments[i].value.text : "");
        } else {
            continue;
        }
        ++pushed;
    }
    const bool ok = vela::mt::CallWithinBudget(thread, pushed, 0, kScriptInstructionBudget) == LUA_OK;
    if (!ok) {
        TraceLuaError(thread);
        ReportScriptFailure(state, thread, name);
    }
    // This drops the main stack's reference to the thread, so the error reports, which still use
    // the thread, have to come first.
    lua_settop(state, 0);
    return ok;
}

// Chains events without a check: an event that returns 12 goes on as event_012. The running flag
// and the view are not touched, so the chain counts as one event.
bool TQEventMng::OnFinished() {
    TaggedValue answer;
    if (ReadStackValues(0, &answer, 1) != 1) return false;
    char name[256];
    if (EventNameFromAnswer(answer, name) == EventAnswer::None) return false;
    StartThread(name, nullptr);
    return true;
}

void InitEventManager(const char* stageId, int resetMode) {
    TQEventMng& manager = CreateOrGetEventManager();
    ResetEventStageState(resetMode);
    manager.Setup(stageId, kEventLoadAll);
    ResetEffectScreenFlag();
}

void InitEventManagerPreset(const char* stageId) {
    TQEventMng& manager = CreateOrGetEventManager();
    // Mode 0 makes ResetEventStageState return at once, so a preset setup leaves the stage's state
    // as it is.
    ResetEventStageState(0);
    manager.Setup(stageId, kEventLoadPresetOnly);
    ResetEffectScreenFlag();
}

// Sets the manager up again even if one exists, then blocks until the package is idle. True means
// the stage chunk is ready.
bool EnsureEventManager(const char* stageId) {
    TQEventMng& manager = CreateOrGetEventManager();
    manager.Setup(stageId, kEventLoadAll);
    WaitForStagePackage(manager.stageId());
    return StageChunkRan(manager.stageId(), "stage");
}

bool PollStageScriptLoad(uint8_t* ready) { return PollChunkLoad("stage", ready); }
bool PollPresetScriptLoad(uint8_t* ready) { return PollChunkLoad("preset", ready); }

void DestroyEventManager() {
    g_eventManager.reset();
    ClearEventSkip();
    // The units a shot-down check named and the pair a battle's preparation recorded belong to the stage that ends
    // with its events.
    SetBomBeforeUnits(nullptr, nullptr);
    RecordEventUnits(nullptr, nullptr);
}

void DestroyEventManagerForReset() {
    DestroyEventManager();
    FinishStageClearView();
}

// This is more than a query: each call advances the events by one frame, so it should be called
// once a frame.
bool IsEventLayerBusy() { return g_eventManager != nullptr && g_eventManager->Update(); }

bool IsEventRunning() { return g_eventManager != nullptr && g_eventManager->running(); }

void ArmEventCheck(int kind, bool force) {
    if (g_eventManager == nullptr) return;
    g_eventManager->ArmCheck(kind, force);
    // The mark is set even when an earlier armed kind kept this check from being armed.
    if (kind == kEventCheckActionEnd) MarkActionEndInStage();
}

int GetCurrentCheckKind() { return g_eventManager != nullptr ? g_eventManager->currentKind() : 0; }

// The current kind outlasts its event, so the running test is what turns it into 0 afterwards.
int GetRunningCheckKind() { return IsEventRunning() ? g_eventManager->currentKind() : 0; }

lua_State* GetEventLuaState() { return g_eventManager != nullptr ? g_eventManager->MainState() : nullptr; }

void SetEventFrameCallback(uint8_t (*callback)()) {
    if (g_eventManager != nullptr) g_eventManager->setFrameCallback(callback);
}

bool StartNamedEvent(const char* name, const TaggedValue* values, int count, int viewArgument, bool light) {
    // Without a manager this sets one up and waits for the stage's files, so the call can block.
    if (!EnsureManagerForCurrentScenario()) return false;
    return g_eventManager->StartEvent(name, values, count, viewArgument, light);
}

bool CallEventFunction(const char* name, const int32_t* values, int count) {
    if (!EnsureManagerForCurrentScenario()) return false;
    TaggedValue arguments[16];
    // Only the first 16 values are passed on.
    const int kept = values != nullptr ? std::clamp(count, 0, 16) : 0;
    for (int i = 0; i < kept; ++i) arguments[i] = TaggedValue::Number(values[i]);
    return g_eventManager->CallFunctionNow(name, arguments, kept);
}

bool CallEventFunction3(const char* name, int32_t a, int32_t b, int32_t c) {
    const int32_t values[3] = {a, b, c};
    return CallEventFunction(name, values, 3);
}

void ResetEventStageState(int resetMode) {
    // Only modes 1 to 3 reset anything, so other values leave squads, robots and event state
    // alone.
    if (resetMode < 1 || resetMode > 3) return;
    // The player's event squads put their units back into the current forms (two pilots keep theirs).
    rask::mt::ExcludeTwoPilotsAndRebuild(kEventSquadKind);
    // The event values 1 and 2 a placement gave a robot hold for one stage.
    RobotObject* begin = nullptr;
    RobotObject* end = nullptr;
    GetRobotSlots(begin, end);
    for (RobotObject* robot = begin; robot != end; ++robot) {
        if (robot->data != nullptr) std::ranges::fill(robot->data->eventValues, 0);
    }
    ResetEventState(EventStateResetModeOf(resetMode));
}

// Answers 1 while waiting, as a frame callback does. From a countdown of 30 with the camera at
// rest, 30 calls answer 1 and the 31st answers 0. If the camera moves again, the count pauses and
// does not start over.
uint8_t WaitCameraThenCountdown() {
    if (IsCameraBusy()) return 1;
    if (g_viewRestoreCountdown > 0) {
        --g_viewRestoreCountdown;
        return 1;
    }
    return 0;
}

uint8_t WaitTagsThenCountdown() {
    // A squad moving on the map is in a map effect step until it arrives.
    if (IsCameraBusy() || CountUnitsInMapEffect() > 0) return 1;
    if (g_viewSaveCountdown > 0) {
        --g_viewSaveCountdown;
        return 1;
    }
    return 0;
}

void SetViewRestoreCountdown() { g_viewRestoreCountdown = 30; }
void SetViewSaveCountdown() { g_viewSaveCountdown = 30; }
