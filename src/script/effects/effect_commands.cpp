// The effect commands over the script effect layer, the effect player and the map-action job.
#include "script/effects/effect_commands.h"

#include <lua.hpp>

#include "data/squads/tag_registry.h"
#include "draw2d/effect/effect_package.h"
#include "draw2d/effect/effect_slots.h"
#include "draw2d/screen_fade.h"
#include "script/commands/script_args.h"
#include "script/effects/script_effects.h"
#include "data/lua/event_skip.h"
#include "script/lua/lua_host.h"
#include "script/map_action_job.h"
#include "script/map_event_services.h"
#include "script/map_position.h"
#include "script/unit_keys.h"
#include "script/commands/int_arg_command.h"

namespace {

// Turns the effect commands' Lua arguments into calls on the script effect layer, the effect
// player and the map-action job, and makes the blocking commands yield until a poll reports the
// end. A command usually reads its arguments, ends the argument reading, tests the skip flag and
// then acts. A command that waits first stores what to watch in shared state, since the polls take
// nothing from the command itself; a later wait of the same kind replaces that target. Commands
// that use the job reset it first and then queue its steps in playing order.
constexpr int32_t kNoLoopStartArg = -1;
constexpr int32_t kNoVoice = -1;
constexpr int32_t kMapEffectCameraSpeed = 3;
constexpr int32_t kScreenEffectCameraSpeed = 1;
constexpr int32_t kTargetCameraSpeed = 3;
constexpr int32_t kDefaultBlurCommandFrames = 120;
constexpr int32_t kDefaultQuakeFrames = 60;
constexpr int32_t kScreenPositionBySlot = 3;
constexpr uint8_t kSlotCueBitHigh = 0x10;  // bit 12 of the header's flag word, in its high byte
// Arguments 1 to 5 of the multi-cell command are fixed, so its cell list begins at 6; a call with
// 8 arguments names three cells.
constexpr int kMultiCellsFrom = 6;

// The slot of the load wait.
int32_t g_loadWaitHandle = kNoEffectHandle;

// The range is 0 to kEffectSlotCount - 1. Passing it says nothing about whether the slot is in
// use, which needs a separate state query.
bool ValidEffectHandle(int32_t handle) { return handle >= 0 && handle < kEffectSlotCount; }

// A cell travels as one packed integer, so it takes a single argument index, not two.
MapPosition CellArg(lua_State* state, int index) { return UnpackMapPosition(ScriptIntArg(state, index)); }

// The returned 0 is the count of Lua results, not a value for the script.
int NoValue(lua_State* state) {
    EndScriptArgs(state);
    return 0;
}

// Returns at once when the skip flag is set; otherwise yields with the continuation.
int WaitUnlessSkipping(lua_State* state, const ScriptContinuation& continuation) {
    if (IsEventSkipping()) return 0;
    return YieldWithContinuation(state, continuation);
}

// ---- continuations ------------------------------------------------------------------------------------------------

uint8_t Waiting(bool busy) { return busy ? kContinuationWaiting : 0; }

// A free slot ends the wait too: it can no longer start playing.
uint8_t PollLoadWait(TQLuaMng*) {
    const int state = GetEffectState(g_loadWaitHandle);
    // An invalid handle makes the whole test false, so the script resumes at the first poll
    // instead of waiting on a slot that does not exist.
    return Waiting(ValidEffectHandle(g_loadWaitHandle) && state != kEffectStatePlaying && state != kEffectStateIdle);
}

// A slot that is freed before the frame is reached ends the wait as well. With watchFrame 30,
// frame 29 still waits and frame 30 resumes the script.
uint8_t PollFrameWait(TQLuaMng*) {
    const ScriptEffectState& e = GetScriptEffectState();
    return Waiting(IsEffectSlotInUse(e.watchValue) != 0 && GetEffectFrame(e.watchValue) < e.watchFrame);
}

// This poll does the work itself: each call moves the targeted effect on by one step, and the wait
// ends when the step returns false.
uint8_t PollTargetEffect(TQLuaMng*) { return Waiting(StepTargetEffect()); }
// Here UpdateScriptEffects does the stepping and the poll only reads the flag; stepping here too
// would advance the effect twice a frame.
uint8_t PollBackgroundTarget(TQLuaMng*) { return Waiting(GetScriptEffectState().target.running != 0); }

uint8_t PollEventAppear(TQLuaMng*) {
    const ScriptEffectState& e = GetScriptEffectState();
    if (e.eventRow == kNoEventEffectRow) return 0;
    // The step is set again on each poll, so a change of the skip mode during the wait takes
    // effect at once.
    SetEventEffectFrameSteps();
    const EventEffectRow& row = kEventEffectRows[static_cast<std::size_t>(e.eventRow)];
    // A row with a negative appearFrame has nothing to wait for.
    return Waiting(row.appearFrame >= 0 && IsEffectSlotInUse(e.eventHandle) != 0 &&
                   GetEffectFrame(e.eventHandle) < row.appearFrame);
}

// Ends in one of two ways: a row with an end frame is asked to finish when its slot gets there,
// while a row without one is waited out by effect number until neither of its effects plays. With
// no row set or the slot already free it ends at once.
uint8_t PollEventWait(TQLuaMng*) {
    ScriptEffectState& e = GetScriptEffectState();
    if (e.eventRow == kNoEventEffectRow || IsEffectSlotInUse(e.eventHandle) == 0) return 0;
    SetEventEffectFrameSteps();
    const EventEffectRow& row = kEventEffectRows[static_cast<std::size_t>(e.eventRow)];
    if (row.endFrame >= 0) {
        if (GetEffectFrame(e.eventHandle) < row.endFrame) return kContinuationWaiting;
        // The finish is only requested and the script goes on at once; PollEventDelete is the wait
        // for the slot to become idle.
        RequestEffectFinish(e.eventHandle);
        return 0;
    }
    if (CountEffectsPlaying(row.effect) != 0) return kContinuationWaiting;
    if (row.secondEffect != -1 && CountEffectsPlaying(row.secondEffect) != 0) return kContinuationWaiting;
    // With the row cleared, later polls and SetEventEffectFrameSteps find no event effect and do
    // nothing.
    e.eventRow = kNoEventEffectRow;
    return 0;
}

// Deletes nothing itself. Any state but idle keeps it waiting, so an effect that is still
// finishing holds the script too.
uint8_t PollEventDelete(TQLuaMng*) {
    const int32_t handle = GetScriptEffectState().eventHandle;
    return Waiting(ValidEffectHandle(handle) && GetEffectState(handle) != kEffectStateIdle);
}

uint8_t PollWallEffect(TQLuaMng*) {
    ScriptEffectState& e = GetScriptEffectState();
    // Refreshed on each poll: the step is 1 normally, 3 in fast mode and 3600 in skip mode, so a
    // wait that has already begun still speeds up.
    SetEffectFrameStepById(e.wallEffect, EffectHurryStep());
    if (CountEffectsPlaying(e.wallEffect) != 0) return kContinuationWaiting;
    // The flag goes only when no copy of the effect plays any more; until then
    // IsScriptWallEffectOn stays true.
    ClearScriptWallEffect();
    return 0;
}

// UpdateLoopingStoryEffect clears the active flag once the effect has stopped playing, so this
// wait and the next one depend on UpdateScriptEffects running each frame.
uint8_t PollSingularity(TQLuaMng*) { return Waiting(GetScriptEffectState().singularity.active != 0); }
uint8_t PollTimeHole(TQLuaMng*) { return Waiting(GetScriptEffectState().timeHole.active != 0); }
uint8_t PollBlur(TQLuaMng*) {
    return Waiting(GetScriptEffectState().blurActive != 0 && IsScreenTransitionActive() != 0);
}
// The flag stays set while the shake holds at a row above 0, so the wait ends only after a ramp
// down to row 0 or a direct end. A script therefore stops a held earthquake before it waits for
// it.
uint8_t PollQuake(TQLuaMng*) { return Waiting(GetScriptEffectState().quakeActive != 0); }

const ScriptContinuation kLoadWait{PollLoadWait};
const ScriptContinuation kFrameWait{PollFrameWait};
const ScriptContinuation kTargetEffectWait{PollTargetEffect};
const ScriptContinuation kBackgroundTargetWait{PollBackgroundTarget};
const ScriptContinuation kEventAppearWait{PollEventAppear};
const ScriptContinuation kEventEndWait{PollEventWait};
const ScriptContinuation kEventDeleteWait{PollEventDelete};
const ScriptContinuation kWallEffectWait{PollWallEffect};
const ScriptContinuation kSingularityWait{PollSingularity};
const ScriptContinuation kTimeHoleWait{PollTimeHole};
const ScriptContinuation kBlurWait{PollBlur};
const ScriptContinuation kQuakeWait{PollQuake};

// ---- the job's effect programs ------------------------------------------------------------------------------------

// The camera to the cell and its wait, then the wait before the effect.
void AddJobLeadIn(MapActionJob& job, MapPosition cell, int32_t cameraSpeed, int32_t wait) {
    // Speed 0 leaves the camera where it is and drops the camera wait with it.
    if (cameraSpeed != 0) {
        job.AddCameraToCell(cell.x, cell.y, cameraSpeed, 1);
        job.AddWaitCamera();
    }
    if (wait > 0) job.AddWait(wait);
}

void AddJobVoice(MapActionJob& job, int32_t voice) {
    // Any other selector, 0 included, queues a sound and its wait ahead of the effect.
    if (voice == kNoVoice) return;
    job.AddEffectSound(voice);
    job.AddWaitSound();
}

// One effect played through the job: number, cell, camera speed, voice selector, wait.
int RunEffectJob(lua_State* state, int32_t defaultCameraSpeed, bool screen) {
    const int32_t effect = ScriptIntArg(state, 1);
    const MapPosition cell = CellArg(state, 2);
    const int32_t cameraSpeed = ScriptIntArgOr(state, 3, defaultCameraSpeed);
    const int32_t voice = ScriptIntArgOr(state, 4, kNoVoice);
    const int32_t wait = ScriptIntArg(state, 5);
    EndScriptArgs(state);
    // The test stands after EndScriptArgs, so a skipped command ends its argument reading just as
    // a played one does.
    if (IsEventSkipping()) return 0;
    ShowLastPositionUnit();
    MapActionJob& job = GetMapActionJob();
    // The job is shared, so steps left by an earlier command must go before new ones are queued.
    job.Reset();
    AddJobLeadIn(job, cell, cameraSpeed, wait);
    AddJobVoice(job, voice);
    if (screen) {
        // A screen effect has no place on the map: the cell argument only steers the camera in the
        // lead-in.
        job.AddScreenEffect(effect);
    } else {
        job.AddEffectAtCell(effect, cell.x, cell.y);
    }
    job.AddWaitEffect();
    return YieldWithContinuation(state, kMapActionJobWait);
}

int StartLoopingStory(lua_State* state, void (*start)(int32_t, int32_t)) {
    const MapPosition cell = CellArg(state, 1);
    EndScriptArgs(state);
    if (!IsEventSkipping()) start(cell.x, cell.y);
    return 0;
}

int StopLoopingStory(lua_State* state, void (*stop)(bool), const ScriptContinuation& wait) {
    EndScriptArgs(state);
    // The stop is made in a skipped event too, since the loop must end either way; the skip flag
    // only picks the quick fade-out over playing out the current pass.
    stop(IsEventSkipping());
    return YieldWithContinuation(state, wait);
}

}  // namespace

// ---- non-blocking starts ------------------------------------------------------------------------------------------

int ScAnimeMapeff(lua_State* state) {
    const int32_t effect = ScriptIntArg(state, 1);
    const MapPosition cell = CellArg(state, 2);
    const int32_t loop = ScriptIntArg(state, 3);
    const int32_t mute = ScriptIntArg(state, 4);
    const int32_t loopStart = ScriptIntArgOr(state, 5, kNoLoopStartArg);
    const int32_t paused = ScriptIntArg(state, 6);
    EndScriptArgs(state);
    // The script still receives a number while skipping, so it can pass it on to the later slot
    // commands.
    if (IsEventSkipping()) return PushScriptInt(state, kNoEffectHandle);
    ShowLastPositionUnit();
    const int32_t handle = StartMapEffectAtCell(effect, cell.x, cell.y, loop);
    if (mute == 1) MuteEffectStartSound(handle);
    if (loopStart != kNoLoopStartArg) SetScriptEffectLoopStart(handle, loopStart);
    // Pausing in the same call as the start holds the effect back until a later command clears the
    // pause.
    if (paused == 1) SetScriptEffectPaused(handle, 1);
    return PushScriptInt(state, handle);
}

int ScAnimeMapeffStickTag(lua_State* state) {
    const int32_t effect = ScriptIntArg(state, 1);
    const ScriptKey key = ReadScriptKey(state, 2);
    // The key read from index 2 covers arguments 2 and 3, which puts the loop flag at 4.
    const int32_t loop = ScriptIntArg(state, 4);
    const int32_t mute = ScriptIntArg(state, 5);
    EndScriptArgs(state);
    if (IsEventSkipping()) return 0;
    const int32_t handle = StartMapEffectOnTag(effect, FindTagByKey(rask::mt::InPlayTagList(), key), loop);
    if (mute == 1) MuteEffectStartSound(handle);
    return PushScriptInt(state, handle);
}

// Started paused, an effect can load in the background; the script then calls ScAnime2deffLoadWait
// and at last ScAnime2deffStart to show it.
int ScAnime2deff(lua_State* state) {
    const int32_t effect = ScriptIntArg(state, 1);
    const int32_t loop = ScriptIntArg(state, 2);
    const int32_t paused = ScriptIntArg(state, 3);
    EndScriptArgs(state);
    if (IsEventSkipping()) return 0;
    return PushScriptInt(state, StartScreenEffect(effect, loop, paused));
}

int ScAnime2deffLoadWait(lua_State* state) {
    g_loadWaitHandle = ScriptIntArg(state, 1);
    EndScriptArgs(state);
    return WaitUnlessSkipping(state, kLoadWait);
}

int ScAnime2deffStart(lua_State* state) {
    const int32_t handle = ScriptIntArg(state, 1);
    const int32_t x = ScriptIntArg(state, 2);
    const int32_t y = ScriptIntArg(state, 3);
    const int32_t silence = ScriptIntArg(state, 4);
    EndScriptArgs(state);
    if (IsEventSkipping() || !ValidEffectHandle(handle)) return 0;
    // Position (0, 0) means that none was given and leaves the effect where it is; (0, 40) does
    // move it.
    if (x != 0 || y != 0) {
        SetEffectScreenModeByte(handle, kScreenPositionBySlot);
        SetEffectPosition(handle, static_cast<float>(x), static_cast<float>(y));
    }
    if (silence == 1) {
        // The package's timed cues stay off for every later effect of the same package.
        if (EffectSlot* slot = GetEffectSlot(handle); slot != nullptr && slot->header != nullptr) {
            // Clears a single bit and keeps the other flags: a byte of 0x35 becomes 0x25.
            slot->header[kEffectHeaderFlagsOffset + 1] &= static_cast<uint8_t>(~kSlotCueBitHigh);
        }
    }
    // The pause is lifted last, so the position and the cue flag are in place before the effect
    // runs.
    SetScriptEffectPaused(handle, 0);
    return 0;
}

// ---- effect waits and slot commands -------------------------------------------------------------------------------

int ScAnimeWaitEffid(lua_State* state) {
    const int32_t handle = ScriptIntArg(state, 1);
    EndScriptArgs(state);
    if (IsEventSkipping()) return 0;
    WatchEffectSlot(handle);
    return YieldWithContinuation(state, kWatchedEffectWait);
}

int ScAnimeWaitAnimeno(lua_State* state) {
    const int32_t effect = ScriptIntArg(state, 1);
    EndScriptArgs(state);
    if (IsEventSkipping()) return 0;
    WatchEffectId(effect);
    return YieldWithContinuation(state, kWatchedEffectWait);
}

// Only the looping is switched off: the effect plays on to its end and the script does not wait
// for it.
int ScAnimeStopRepeat(lua_State* state) { return RunWithIntArg(state, StopScriptEffectRepeat); }

int ScAnimeSuspend(lua_State* state) { return RunWithIntArg(state, FinishScriptEffect); }

int ScAnimeWaitFrame(lua_State* state) {
    const int32_t handle = ScriptIntArg(state, 1);
    const int32_t frame = ScriptIntArg(state, 2);
    EndScriptArgs(state);
    // Only a negative handle returns without a yield. The skip flag is not tested, so in a skipped
    // event the wait also lasts until the frame is reached or the slot is free.
    if (handle < 0) return 0;
    WatchEffectFrame(handle, frame);
    return YieldWithContinuation(state, kFrameWait);
}

// ---- effects through the map-action job ---------------------------------------------------------------------------

int ScAnimeMapeffB(lua_State* state) { return RunEffectJob(state, kMapEffectCameraSpeed, false); }
int ScAnime2deffB(lua_State* state) { return RunEffectJob(state, kScreenEffectCameraSpeed, true); }

int ScAnimeMapeffMulti(lua_State* state) {
    // The count of cells varies, so the stack size is taken first and bounds the loop below.
    const int count = lua_gettop(state);
    const int32_t effect = ScriptIntArg(state, 1);
    const MapPosition cameraCell = CellArg(state, 2);
    const int32_t cameraSpeed = ScriptIntArg(state, 3);
    const int32_t wait = ScriptIntArg(state, 4);
    const int32_t waitBetween = ScriptIntArg(state, 5);
    if (IsEventSkipping()) return NoValue(state);
    ShowLastPositionUnit();
    MapActionJob& job = GetMapActionJob();
    job.Reset();
    AddJobLeadIn(job, cameraCell, cameraSpeed, wait);
    for (int index = kMultiCellsFrom; index <= count; ++index) {
        const MapPosition cell = CellArg(state, index);
        job.AddEffectAtCell(effect, cell.x, cell.y);
        // The wait follows each cell, the last one too: three cells with a wait of 10 queue
        // effect, 10, effect, 10, effect, 10.
        if (waitBetween > 0) job.AddWait(waitBetween);
    }
    // The argument reading may end only here, because the loop above still reads cells from the
    // stack.
    EndScriptArgs(state);
    job.AddWaitEffect();
    return YieldWithContinuation(state, kMapActionJobWait);
}

// ---- the targeted effect ------------------------------------------------------------------------------------------

namespace {

// Sets the targeted effect up from its cells and camera speed; false while the event is skipped (nothing shown).
bool SetUpTargetEffectFromArgs(lua_State* state) {
    const MapPosition from = CellArg(state, 1);
    const MapPosition to = CellArg(state, 2);
    const int32_t cameraSpeed = ScriptIntArgOr(state, 3, kTargetCameraSpeed);
    EndScriptArgs(state);
    if (IsEventSkipping()) return false;
    ShowLastPositionUnit();
    SetUpTargetEffect(from.x, from.y, to.x, to.y, cameraSpeed);
    return true;
}

}  // namespace

// Leaves the running flag at 0, so only the poll steps the effect and the frame update keeps off
// it.
int ScAnimeTargetEffB(lua_State* state) {
    return SetUpTargetEffectFromArgs(state) ? YieldWithContinuation(state, kTargetEffectWait) : 0;
}

int ScAnimeTargetEffN(lua_State* state) {
    // The flag is set after the set-up because SetUpTargetEffect clears it; from then on the frame
    // update does the stepping.
    if (SetUpTargetEffectFromArgs(state)) GetScriptEffectState().target.running = 1;
    return 0;
}

int ScAnimeTargetEffWait(lua_State* state) {
    EndScriptArgs(state);
    return WaitUnlessSkipping(state, kBackgroundTargetWait);
}

// ---- the dimension gate -------------------------------------------------------------------------------------------

int ScAnimeDimGateStart(lua_State* state) { return NoValue(state); }
int ScAnimeDimGateStop(lua_State* state) { return NoValue(state); }
int ScAnimeDimGateEnd(lua_State* state) {
    EndScriptArgs(state);
    return WaitUnlessSkipping(state, kContinueNextFrame);
}

// ---- event effects and the wall effect ----------------------------------------------------------------------------

int ScAnimeEventEffect(lua_State* state) { return RunWithIntArg(state, StartEventEffect); }

int ScAnimeEventAppear(lua_State* state) {
    EndScriptArgs(state);
    return WaitUnlessSkipping(state, kEventAppearWait);
}

int ScAnimeEventWait(lua_State* state) {
    EndScriptArgs(state);
    // Yields in a skipped event too, because the poll does the tidying: it requests the finish or
    // clears the row.
    return YieldWithContinuation(state, kEventEndWait);
}

int ScAnimeEventDelete(lua_State* state) {
    EndScriptArgs(state);
    return WaitUnlessSkipping(state, kEventDeleteWait);
}

int ScAnime2deffOnWall(lua_State* state) {
    const int32_t effect = ScriptIntArg(state, 1);
    EndScriptArgs(state);
    if (IsEventSkipping()) return 0;
    return PushScriptInt(state, StartWallEffect(effect));
}

int ScAnimeWaitOnWall(lua_State* state) {
    const int32_t effect = ScriptIntArg(state, 1);
    EndScriptArgs(state);
    if (IsEventSkipping()) return 0;
    // StartWallEffect records only a flag, so the poll learns here which effect to count. The
    // script passes the effect number, not the handle it got from the start.
    GetScriptEffectState().wallEffect = effect;
    return YieldWithContinuation(state, kWallEffectWait);
}

// ---- the singularity and the time hole ----------------------------------------------------------------------------

int ScAnimeSingularStart(lua_State* state) { return StartLoopingStory(state, StartSingularity); }
int ScAnimeSingularStop(lua_State* state) { return StopLoopingStory(state, StopSingularity, kSingularityWait); }
int ScAnimeTimeholeStart(lua_State* state) { return StartLoopingStory(state, StartTimeHole); }
int ScAnimeTimeholeStop(lua_State* state) { return StopLoopingStory(state, StopTimeHole, kTimeHoleWait); }

// ---- blur and earthquake ------------------------------------------------------------------------------------------

int ScBlurStart(lua_State* state) {
    const int32_t level = ScriptIntArg(state, 1);
    const int32_t frames = ScriptIntArgOr(state, 2, kDefaultBlurCommandFrames);
    const int32_t under = ScriptIntArgOr(state, 3, 1);
    EndScriptArgs(state);
    // Skipping shortens the change to one frame instead of leaving it out, so the blur stands as
    // it would after a played event.
    StartScriptBlur(level, IsEventSkipping() ? 1 : frames, under);
    return 0;
}

int ScBlurStop(lua_State* state) {
    const int32_t frames = ScriptIntArg(state, 1);
    EndScriptArgs(state);
    StopScriptBlur(IsEventSkipping() ? 1 : frames);
    return 0;
}

int ScBlurWait(lua_State* state) {
    EndScriptArgs(state);
    return YieldWithContinuation(state, kBlurWait);
}

int ScEarthquakeStart(lua_State* state) {
    const int32_t level = ScriptIntArg(state, 1);
    const int32_t frames = ScriptIntArgOr(state, 2, kDefaultQuakeFrames);
    EndScriptArgs(state);
    StartScriptQuake(level, IsEventSkipping() ? 1 : frames);
    return 0;
}

int ScEarthquakeStop(lua_State* state) {
    const int32_t frames = ScriptIntArg(state, 1);
    EndScriptArgs(state);
    // Even when skipped the shake ramps down, over one frame, so a following ScEarthquakeWait ends
    // after a single step.
    StopScriptQuake(IsEventSkipping() ? 1 : frames);
    return 0;
}

int ScEarthquakeWait(lua_State* state) {
    EndScriptArgs(state);
    return YieldWithContinuation(state, kQuakeWait);
}
