// The map-action job's program, waits and camera and cursor steps.
#include "script/map_action_job.h"

#include "map/map_camera.h"
#include "script/lua/event_skip.h"
#include "script/lua/lua_host.h"
#include "script/effects/script_effects.h"
#include "script/map_event_services.h"
#include "script/script_camera.h"
#include "script/script_music.h"

namespace {

constexpr int32_t kStepGoOn = 0;
constexpr int32_t kStepBusy = 1;
constexpr int32_t kStepDone = 2;
constexpr int32_t kFillableSteps = kMapActionStepSlots - 1;
constexpr int32_t kCameraScrollSpeed = 16;
constexpr int32_t kFastWaitExtraFrames = 9;

MapActionJob g_job;

uint8_t PollJob(TQLuaMng*) { return PollMapActionJob() ? kContinuationWaiting : 0; }

}  // namespace

const ScriptContinuation kMapActionJobWait{PollJob};

MapActionJob& GetMapActionJob() { return g_job; }

void MapActionJob::Reset() {
    *this = MapActionJob{};
    LatchSkipReleaseWait();
}

void MapActionJob::Append(int32_t kind, int32_t frames) {
    for (int32_t i = 0; i < kFillableSteps; ++i) {
        MapActionStep& step = steps[static_cast<std::size_t>(i)];
        if (step.kind != kMapStepEnd) continue;
        step = MapActionStep{kind, frames};
        if (runningKind == kMapStepEnd) runningKind = kind;
        return;
    }
}

void MapActionJob::AddWait(int32_t frames) {
    waitCounter = frames;
    Append(kMapStepWait, frames);
}

void MapActionJob::AddCameraToCell(int32_t x, int32_t y, int32_t speedIndex, int32_t scroll) {
    cameraToCell.x = static_cast<int16_t>(x);
    cameraToCell.y = static_cast<int16_t>(y);
    cameraToCell.speed = kCameraScrollSpeed * scroll;
    cameraToCell.speedIndex = speedIndex;
    Append(kMapStepCameraToCell, 0);
}

void MapActionJob::AddCursorToCell(int32_t x, int32_t y, int32_t speed, int32_t speedIndex) {
    cursorToCell = MapActionParam{static_cast<int16_t>(x), static_cast<int16_t>(y), speed, speedIndex};
    Append(kMapStepCursorToCell, 0);
}

void MapActionJob::AddShowCursor() { Append(kMapStepShowCursor, 0); }
void MapActionJob::AddHideCursor() { Append(kMapStepHideCursor, 0); }
void MapActionJob::AddWaitCamera() { Append(kMapStepWaitCamera, 0); }

void MapActionJob::AddEffectAtCell(int32_t effect, int32_t x, int32_t y) {
    if (effectsQueued >= kMapActionEffectSlots) return;
    effectId = effect;
    MapActionParam& entry = effects[static_cast<std::size_t>(effectsQueued++)];
    entry.x = static_cast<int16_t>(x);
    entry.y = static_cast<int16_t>(y);
    Append(kMapStepEffectAtCell, 0);
}

void MapActionJob::AddScreenEffect(int32_t effect) {
    if (effectsQueued >= kMapActionEffectSlots) return;
    effectId = effect;
    ++effectsQueued;
    Append(kMapStepScreenEffect, 0);
}

void MapActionJob::AddWaitEffect() { Append(kMapStepWaitEffect, 0); }

void MapActionJob::AddEffectSound(int32_t number) {
    effectNumber = number;
    Append(kMapStepEffectSound, 0);
}

void MapActionJob::AddWaitSound() { Append(kMapStepWaitSound, 0); }

int32_t MapActionJob::Advance() {
    ++current;
    runningKind = current < kMapActionStepSlots ? steps[static_cast<std::size_t>(current)].kind : kMapStepEnd;
    return kStepGoOn;
}

int32_t MapActionJob::Step() {
    if (failed != 0) return kStepDone;
    const int32_t mode = GetSkipMode();
    switch (runningKind) {
    case kMapStepEnd:
        return kStepDone;
    case kMapStepWait:
        if (mode == kSkipModeSkip) return Advance();
        waitCounter = steps[static_cast<std::size_t>(current)].frames;
        runningKind = kMapStepWaitCount;
        return kStepGoOn;
    case kMapStepWaitCount:
        if (--waitCounter <= 0) return Advance();
        if (mode == kSkipModeFast) waitCounter -= kFastWaitExtraFrames;
        return kStepBusy;
    case kMapStepCameraToCell: {
        const int32_t jump = cameraToCell.speed == 0 || mode == kSkipModeFast ? kCameraJump : 0;
        ScrollMapCameraTo(cameraToCell.x, cameraToCell.y, cameraToCell.speedIndex, jump);
        return Advance();
    }
    case kMapStepCursorToCell:
        GlideMapCameraTo(cursorToCell.x, cursorToCell.y, cursorToCell.speed, cursorToCell.speedIndex, 0);
        return Advance();
    case kMapStepShowCursor:
        SetMapCursorVisible(true);
        return Advance();
    case kMapStepHideCursor:
        SetMapCursorVisible(false);
        return Advance();
    case kMapStepWaitCamera:
        return IsCameraBusy() ? kStepBusy : Advance();
    case kMapStepEffectAtCell: {
        const MapActionParam& cell = effects[static_cast<std::size_t>(effectsPlayed % kMapActionEffectSlots)];
        ++effectsPlayed;
        StartMapEffectAtCell(effectId, cell.x, cell.y, 0);
        WatchEffectId(effectId);
        return Advance();
    }
    case kMapStepScreenEffect:
        ++effectsPlayed;
        StartScreenEffect(effectId, 0, 0);
        WatchEffectId(effectId);
        return Advance();
    case kMapStepWaitEffect:
        return IsWatchedEffectPlaying() ? kStepBusy : Advance();
    case kMapStepEffectSound:
        if (const int32_t cue = EffectVoiceCue(effectNumber); cue >= 0) PlayScriptVoice(cue, 0);
        return Advance();
    case kMapStepWaitSound:
        return IsScriptVoicePlaying() ? kStepBusy : Advance();
    default:
        return kStepBusy;
    }
}

bool PollMapActionJob() {
    for (;;) {
        const int32_t result = g_job.Step();
        if (result == kStepBusy) return true;
        if (result == kStepDone) {
            LatchSkipReleaseWait();
            return false;
        }
    }
}
