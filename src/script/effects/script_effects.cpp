// The event layer's script effects over the effect player and the screen transition.
#include "script/effects/script_effects.h"

#include "data/squads/tag_dun.h"
#include "data/squads/tag_membership.h"
#include "data/squads/units_on_map.h"
#include "draw2d/effect/effect_package.h"
#include "draw2d/effect/effect_slots.h"
#include "draw2d/screen_fade.h"
#include "map/map_camera.h"
#include "platform/os/random.h"
#include "data/lua/event_skip.h"
#include "script/lua/lua_host.h"
#include "data/providers/pending_effects.h"
#include "script/script_camera.h"

namespace {

// Holds the one state record of the scripts' effects and moves it on. Commands set up a blur, an
// earthquake, a looping story effect or a targeted effect, and UpdateScriptEffects advances them
// until their flags clear; the waits of the commands read the same flags, so a waiting script
// depends on that update. The targeted effect is the exception: it is stepped either by the
// update, when its running flag is set, or by the poll of a blocking command. ResetScriptEffects
// returns the state to rest at an event start, and CompletePendingEffects ends what a script left
// on.
ScriptEffectState g_effects;

constexpr int kMapSpace = 0;
constexpr int kScreenSpace = 1;
constexpr int kScreenGroup = 0;
constexpr int kStoryEffectGroup = 2;
constexpr int kWallEffectGroup = 2;
constexpr int kNoLoopStart = -1;
constexpr uint8_t kOpaque = 255;

constexpr int32_t kBlurLevels = 11;
constexpr int32_t kDefaultBlurFrames = 60;
constexpr int32_t kQuakeLastRow = kQuakeRowCount - 1;

constexpr int32_t kSkipHurryStep = 3600;
constexpr int32_t kFastHurryStep = 3;
constexpr int32_t kFastEventFrameStep = 5;
constexpr int32_t kFastEffectFrameStep = 3;

constexpr int32_t kSingularityLoopStart = 120;
constexpr int32_t kSingularityFrameLimit = 209;
constexpr int32_t kTimeHoleLoopStart = 70;
constexpr int32_t kTimeHoleFrameLimit = 189;

constexpr float kTargetTrailSpan = 16.0f;
constexpr float kTargetCameraFollowsAt = 8.5f;
constexpr float kFastTargetStep = 3.0f;
constexpr int32_t kTargetStartScroll = 0;
constexpr int32_t kTargetEndScroll = 2;

bool ValidHandle(int32_t handle) { return handle >= 0 && handle < kEffectSlotCount; }

// Frame step of an effect start: 3 in fast-forward, 1 otherwise.
int StartFrameStep() { return GetSkipMode() == kSkipModeFast ? kFastEffectFrameStep : 1; }

int StartOnPlayer(int32_t effect, int mode, const std::array<float, 3>& at, int group, int loop) {
    return StartEffect(effect, mode, at[0], at[1], at[2], StartFrameStep(), group, loop, kNoLoopStart, 0, nullptr, 1.0f,
                       kOpaque, kOpaque, kOpaque, kOpaque);
}

int StartMapEffectOnPlayer(int32_t effect, const std::array<float, 3>& at, int group, int loop) {
    return StartEffectGroup11(effect, kMapSpace, at[0], at[1], at[2], StartFrameStep(), group, loop, kNoLoopStart, 0,
                              nullptr, 1.0f, kOpaque, kOpaque, kOpaque, kOpaque);
}

// A cell's world position: (x / 2, the cell's height, y / 2).
std::array<float, 3> CellWorldPosition(int32_t x, int32_t y) {
    // Cells are half a world unit wide, so cell (10, 6) lies at 5.0 and 3.0 on the ground plane.
    return {static_cast<float>(x) * 0.5f, GetMapCellHeight(x, y), static_cast<float>(y) * 0.5f};
}

// ---- blur ---------------------------------------------------------------------------------------------------------

void RemoveBlur() {
    ResetScreenTransition();
    g_effects.blurActive = 0;
}

void DrawBlurAt(int32_t drawPoint) {
    // Both draw functions come here with their own point and only one can match the stored one, so
    // the blur is not drawn twice in a frame.
    if (g_effects.blurActive != 0 && g_effects.blurDrawPoint == drawPoint && IsScreenTransitionActive() != 0) {
        DrawScreenTransition();
    }
}

void CountDownBlurRemoval() {
    // Zero or a negative count means that no removal is scheduled.
    if (g_effects.blurRemoval <= 0) return;
    if (--g_effects.blurRemoval == 0) RemoveBlur();
}

// ---- earthquake ---------------------------------------------------------------------------------------------------

// One axis of the shake: a random step of a tenth of the range about 0, kept inside the limit by stepping back.
float ShakeAxis(float offset, int32_t range, float limit) {
    const int32_t draw = plat::os::GameRandom().Next();
    // For a non-negative draw, range 10 gives -5 to 4 and so a step of -0.5 to 0.4. The range is a
    // divisor and must not be 0.
    const auto d = static_cast<float>((draw % range - range / 2) * 0.1);
    const float next = offset + d;
    // Only the limit on the side of the step is tested. From offset 0.9 with step 0.3 and limit
    // 1.0, 1.2 is outside, so the step is reversed and gives 0.6.
    const bool inside = d > 0.0f ? next < limit : next > -limit;
    return inside ? next : offset - d;
}

void EndQuake() {
    // Without this the map would stay displaced by the last random offset.
    GetMapShakeOffset() = MapShakeOffset{};
    g_effects.quakeActive = 0;
}

void StartQuakeRamp(int32_t target, int32_t frames) {
    g_effects.quakeTargetRow = target;
    // The ramp begins at the present row, so a new level during an earthquake goes on from the
    // current strength without a jump.
    g_effects.quakeStartRow = g_effects.quakeRow;
    // At least 1, because StepScriptQuake divides by the length and takes values below 1 to mean
    // that no ramp runs.
    g_effects.quakeRampLength = frames > 0 ? frames : 1;
    g_effects.quakeRampCount = 0;
    g_effects.quakeActive = 1;
}

// ---- the looping story effects ------------------------------------------------------------------------------------

void StartLoopingStoryEffect(LoopingStoryEffect& e, int32_t effect, int32_t x, int32_t y, int32_t loopStart,
                             int32_t frameLimit) {
    // The flag is set again only at the end, once a valid handle exists; a start that is skipped
    // or fails leaves it at 0, and a wait on it ends at once.
    e.active = 0;
    if (GetSkipMode() == kSkipModeSkip) {
        e.handle = kNoEffectHandle;
        return;
    }
    e.handle = StartMapEffectOnPlayer(effect, CellWorldPosition(x, y), kStoryEffectGroup, 0);
    if (!ValidHandle(e.handle)) return;
    SetEffectLoop(e.handle, 1);
    SetEffectLoopStart(e.handle, loopStart);
    SetEffectFrameLimit(e.handle, frameLimit);
    e.active = 1;
}

void StopLoopingStoryEffect(LoopingStoryEffect& e, bool fast) {
    // With no slot to play out, nothing would end the effect later, so the flag is cleared here.
    if (!ValidHandle(e.handle)) {
        e.active = 0;
        return;
    }
    if (fast) {
        StartEffectFadeOut(e.handle, 0.0f, 1);
    } else {
        // The current pass plays out. Neither branch clears the active flag;
        // UpdateLoopingStoryEffect does so once the effect is no longer playing.
        SetEffectLoop(e.handle, 0);
    }
}

void UpdateLoopingStoryEffect(LoopingStoryEffect& e, int32_t effect) {
    if (e.active == 0 || !ValidHandle(e.handle)) {
        e.active = 0;
        return;
    }
    UpdateEffectSlots(kStoryEffectGroup);
    if (CountEffectsPlaying(effect) == 0) {
        e.active = 0;
        // The handle is dropped so that a later stop cannot touch a slot that another effect has
        // since taken.
        e.handle = kNoEffectHandle;
    } else if (IsEventSkipping() && e.faded == 0) {
        StartEffectFadeOut(e.handle, 0.0f, 1);
        // Keeps the fade from being started afresh on each frame of the skip.
        e.faded = 1;
    }
}

// ---- the targeted effect ------------------------------------------------------------------------------------------

void ScrollToTargetEnd() {
    const TargetedEffect& t = g_effects.target;
    ScrollMapCameraTo(t.to.x, t.to.y, t.cameraSpeed, kTargetEndScroll);
}

void PlaceTargetInstance() {
    TargetedEffect& t = g_effects.target;
    // Runs from 0 at the start cell towards 1 at the target, so progress 8 lies halfway. The
    // normal step of 1 places 17 instances, at 0 to 16; the fast step of 3 places six, at 0, 3, 6,
    // 9, 12 and 15.
    const float f = t.progress / kTargetTrailSpan;
    std::array<float, 3> at{};
    for (std::size_t i = 0; i < at.size(); ++i) at[i] = t.fromWorld[i] + (t.toWorld[i] - t.fromWorld[i]) * f;
    const int handle = StartMapEffectOnPlayer(kTargetedEffect, at, kScreenGroup, 0);
    if (!ValidHandle(handle)) {
        ScrollToTargetEnd();
        // When the player cannot start another instance the trail is cut short, and state 3 waits
        // for those already placed.
        t.state = 3;
        return;
    }
    MuteEffectStartSound(handle);
    // StepTargetEffect watches this first instance before it places more.
    if (t.firstInstance == kNoEffectHandle) t.firstInstance = handle;
    // With either step this first holds at progress 9, just past the middle of the trail; camera
    // speed 0 keeps the camera still.
    if (t.progress >= kTargetCameraFollowsAt && t.cameraSpeed != 0) ScrollToTargetEnd();
    t.progress += GetSkipMode() == kSkipModeFast ? kFastTargetStep : 1.0f;
    if (t.progress >= t.instances) t.state = 3;
}

// ---- continuations ------------------------------------------------------------------------------------------------

uint8_t PollWatchedEffect(TQLuaMng*) { return IsWatchedEffectPlaying() ? kContinuationWaiting : 0; }

}  // namespace

const ScriptContinuation kWatchedEffectWait{PollWatchedEffect};

ScriptEffectState& GetScriptEffectState() { return g_effects; }

// ---- the frame and the event start --------------------------------------------------------------------------------

void UpdateScriptEffects() {
    CountDownBlurRemoval();
    if (g_effects.quakeActive != 0) StepScriptQuake();
    UpdateLoopingStoryEffect(g_effects.singularity, kSingularityEffect);
    UpdateLoopingStoryEffect(g_effects.timeHole, kTimeHoleEffect);
    // The running flag is tested first, so an effect that a blocking command is stepping is not
    // advanced here as well.
    if (g_effects.target.running != 0 && !StepTargetEffect()) g_effects.target.running = 0;
}

void ResetScriptEffects() {
    g_effects.blurActive = 0;
    g_effects.blurRemoval = -1;
    g_effects.quakeActive = 0;
    // The next earthquake ramps up from the weakest row, not from where the last one stood.
    g_effects.quakeRow = 0;
    GetMapShakeOffset() = MapShakeOffset{};
    SetScreenTransitionTable(nullptr);
    // Only the record is cleared: slots that still play are not stopped here, whereas
    // CompletePendingEffects fades them out.
    g_effects.singularity = LoopingStoryEffect{};
    g_effects.timeHole = LoopingStoryEffect{};
    g_effects.target.running = 0;
    g_effects.eventRow = kNoEventEffectRow;
}

void DrawScriptBlurUnderScreenEffects() { DrawBlurAt(1); }
void DrawScriptBlurOverScreenEffects() { DrawBlurAt(0); }

bool IsScriptWallEffectOn() { return g_effects.wallFlag != 0; }
void ClearScriptWallEffect() { g_effects.wallFlag = 0; }

// ---- blur and earthquake ------------------------------------------------------------------------------------------

void StartScriptBlur(int32_t level, int32_t frames, int32_t under) {
    // Only the first start clears the table; a start over a blur that is already on leaves it and
    // just runs a new transition.
    if (g_effects.blurActive == 0) {
        SetScreenTransitionTable(nullptr);
        g_effects.blurActive = 1;
    }
    // Levels 0 to 10 are taken as they are. Any other becomes 1, not the nearest valid level, so
    // 25 gives 1.
    const int32_t entry = level >= 0 && level < kBlurLevels ? level : 1;
    // A negative count selects the default of 60 frames, while 0 becomes 1.
    const int32_t count = frames < 0 ? kDefaultBlurFrames : frames == 0 ? 1 : frames;
    StartScreenTransition(entry, count);
    g_effects.blurDrawPoint = under == 1 ? 1 : 0;
}

void StopScriptBlur(int32_t frames) {
    if (g_effects.blurActive == 0) return;
    if (frames > 0) {
        // No fade is started: the blur stays as it is and CountDownBlurRemoval takes it off, on
        // the 30th update for a count of 30.
        g_effects.blurRemoval = frames;
    } else {
        RemoveBlur();
    }
}

void StartScriptQuake(int32_t level, int32_t frames) {
    // Levels count from 1 and rows from 0, so level 3 is row 2. Levels of 0 or less use row 0, and
    // levels past the table use its last row.
    const int32_t target = level <= 0 ? 0 : level <= kQuakeRowCount ? level - 1 : kQuakeLastRow;
    StartQuakeRamp(target, frames);
}

void StopScriptQuake(int32_t frames) {
    if (frames > 0) {
        // A ramp to row 0 ends the earthquake by itself when it is complete.
        StartQuakeRamp(0, frames);
    } else {
        EndQuake();
    }
}

void StepScriptQuake() {
    ScriptEffectState& q = g_effects;
    const QuakeRow& row = kQuakeRows[static_cast<std::size_t>(q.quakeRow)];
    MapShakeOffset& shake = GetMapShakeOffset();
    shake.x = ShakeAxis(shake.x, row.rangeX, row.limitX);
    shake.y = ShakeAxis(shake.y, row.rangeY, row.limitY);
    // No ramp is running: the shake holds at its row, and only the offset above changes.
    if (q.quakeRampLength < 1) return;
    ++q.quakeRampCount;
    const int32_t length = q.quakeRampLength;
    const int32_t count = q.quakeRampCount;
    if (count < length) {
        const int32_t start = q.quakeStartRow;
        const int32_t target = q.quakeTargetRow;
        // Both forms keep the product non-negative, so the division rounds towards the weaker row
        // in either direction. Over 4 steps a rise from row 0 to 3 passes 0, 1 and 2, and a fall
        // from 3 to 0 passes 2, 1 and 0.
        q.quakeRow = target >= start ? start + (target - start) * count / length
                                     : target + (start - target) * (length - count) / length;
        return;
    }
    // Row 0 is never held, so a start at level 1 also ends once its ramp is over.
    if (q.quakeTargetRow == 0) {
        EndQuake();
        return;
    }
    q.quakeRow = q.quakeTargetRow;
    // Marks the ramp as done, so the next steps return before the interpolation and the row is
    // held.
    q.quakeRampLength = -1;
}

// ---- the looping story effects and the targeted effect ------------------------------------------------------------

void StartSingularity(int32_t x, int32_t y) {
    StartLoopingStoryEffect(g_effects.singularity, kSingularityEffect, x, y, kSingularityLoopStart,
                            kSingularityFrameLimit);
}
void StartTimeHole(int32_t x, int32_t y) {
    StartLoopingStoryEffect(g_effects.timeHole, kTimeHoleEffect, x, y, kTimeHoleLoopStart, kTimeHoleFrameLimit);
}
void StopSingularity(bool fast) { StopLoopingStoryEffect(g_effects.singularity, fast); }
void StopTimeHole(bool fast) { StopLoopingStoryEffect(g_effects.timeHole, fast); }

void SetUpTargetEffect(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, int32_t cameraSpeed) {
    TargetedEffect& t = g_effects.target;
    t.from = EffectCell{static_cast<int16_t>(fromX), static_cast<int16_t>(fromY)};
    t.to = EffectCell{static_cast<int16_t>(toX), static_cast<int16_t>(toY)};
    t.fromWorld = CellWorldPosition(t.from.x, t.from.y);
    t.toWorld = CellWorldPosition(t.to.x, t.to.y);
    t.state = 0;
    t.progress = 0.0f;
    t.instances = 17.0f;
    t.firstInstance = kNoEffectHandle;
    t.cameraSpeed = cameraSpeed;
    t.running = 0;
}

// Takes one step a call and returns true while there is more to do. State 0 sends the camera to
// the start cell, 1 waits for it, 2 places one instance a call, and 3 waits until the camera rests
// and no instance plays.
bool StepTargetEffect() {
    TargetedEffect& t = g_effects.target;
    switch (t.state) {
        case 0:
            if (t.cameraSpeed != 0) {
                ScrollMapCameraTo(t.from.x, t.from.y, t.cameraSpeed, kTargetStartScroll);
                t.state = 1;
            } else {
                t.state = 2;
            }
            return true;
        case 1:
            if (!IsCameraBusy()) t.state = 2;
            return true;
        case 2:
            // After the first instance, the rest wait until it is playing, so that the trail does
            // not run ahead of its loading. If its slot has already gone idle, the trail ends
            // there.
            if (t.firstInstance != kNoEffectHandle) {
                const int state = GetEffectState(t.firstInstance);
                if (state == kEffectStateIdle) {
                    t.state = 3;
                    return true;
                }
                if (state != kEffectStatePlaying) return true;
            }
            if (GetSkipMode() == kSkipModeSkip) {
                // In skip mode no instance is placed; the camera goes straight to the target.
                ScrollToTargetEnd();
                t.state = 3;
                return true;
            }
            PlaceTargetInstance();
            return true;
        default:
            return IsCameraBusy() || CountEffectsPlaying(kTargetedEffect) != 0;
    }
}

// ---- event effects and the wall effect ----------------------------------------------------------------------------

void StartEventEffect(int32_t row) {
    if (IsEventSkipping() || row < 0 || row >= kEventEffectRowCount) {
        // With no row set, the appear and end waits return at their first poll.
        g_effects.eventRow = kNoEventEffectRow;
        return;
    }
    g_effects.eventRow = row;
    g_effects.eventHandle =
        GetSkipMode() == kSkipModeSkip
            ? kNoEffectHandle
            : StartOnPlayer(kEventEffectRows[static_cast<std::size_t>(row)].effect, kScreenSpace, {}, kScreenGroup, 0);
}

void SetEventEffectFrameSteps() {
    if (g_effects.eventRow == kNoEventEffectRow) return;
    const EventEffectRow& row = kEventEffectRows[static_cast<std::size_t>(g_effects.eventRow)];
    const int32_t mode = GetSkipMode();
    // In skip mode one step covers the whole way to the frame that PollEventAppear waits for: an
    // appearFrame of 40 gives a step of 40.
    const int32_t step = mode == kSkipModeSkip ? row.appearFrame : mode == kSkipModeFast ? kFastEventFrameStep : 1;
    SetEffectFrameStepById(row.effect, step);
    if (row.secondEffect != -1) SetEffectFrameStepById(row.secondEffect, step);
}

int32_t StartWallEffect(int32_t effect) {
    const int handle = StartOnPlayer(effect, kScreenSpace, {}, kWallEffectGroup, 0);
    if (!ValidHandle(handle)) return kNoEffectHandle;
    // Set only after a successful start, and it stays set until ClearScriptWallEffect, which the
    // wall effect's wait calls at its end.
    g_effects.wallFlag = 1;
    return handle;
}

// ---- effect starts, the watch and slot operations -----------------------------------------------------------------

void WatchEffectFrame(int32_t handle, int32_t frame) {
    g_effects.watchValue = handle;
    g_effects.watchFrame = frame;
}

int32_t EffectHurryStep() {
    const int32_t mode = GetSkipMode();
    return mode == kSkipModeSkip ? kSkipHurryStep : mode == kSkipModeFast ? kFastHurryStep : 1;
}

void SetScriptEffectLoopStart(int32_t handle, int32_t frame) {
    if (ValidHandle(handle)) SetEffectLoopStart(handle, frame);
}

void SetScriptEffectPaused(int32_t handle, int32_t paused) {
    if (EffectSlot* slot = GetEffectSlot(handle)) {
        slot->pause = static_cast<uint8_t>(paused);
        // Any remaining delay is dropped on pausing and on resuming alike.
        slot->delay = 0;
    }
}

void SetScriptEffectFrameStep(int32_t handle, int32_t step) {
    if (ValidHandle(handle)) SetEffectFrameStep(handle, step);
}

void StopScriptEffectRepeat(int32_t handle) {
    if (ValidHandle(handle)) SetEffectLoop(handle, 0);
}

void FinishScriptEffect(int32_t handle) {
    if (ValidHandle(handle)) RequestEffectFinish(handle);
}

// ---- pending scripted effects -------------------------------------------------------------------------------------

void RaisePendingEffectsFlag() { g_effects.pendingFlag = 1; }

// The pending work runs over the frames of the event that follows; nothing starts here.
void StartPendingEffects() {}

// Everything a script left running ends now: the blur and the shake are removed, the looping story effects fade out
// over a frame and a background targeted effect stops placing instances.
void CompletePendingEffects() {
    // The test keeps the reset away from a screen transition that no script blur is using.
    if (g_effects.blurActive != 0) RemoveBlur();
    // A removal still counting down would otherwise take off a blur that a later event starts.
    g_effects.blurRemoval = -1;
    EndQuake();
    // The active flags of both story effects stay set until the frame update sees that the faded
    // effects have stopped playing.
    StopSingularity(true);
    StopTimeHole(true);
    g_effects.target.running = 0;
    g_effects.pendingFlag = 0;
}
