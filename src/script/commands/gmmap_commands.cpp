// The GMMAP commands over the event layer's map view, camera, area and fade operations.
#include "script/commands/gmmap_commands.h"

#include <algorithm>
#include <cstdlib>

#include "map/map_camera.h"
#include "data/onmap/map_grid.h"
#include "script/area_display.h"
#include "script/commands/script_args.h"
#include "data/lua/event_skip.h"
#include "script/lua/lua_host.h"
#include "script/map_action_job.h"
#include "script/map_position.h"
#include "script/script_camera.h"
#include "script/script_fades.h"
#include "script/script_map_view.h"
#include "script/commands/int_arg_command.h"

#include <lua.hpp>

namespace {

// Serves both as the bound on either side of zero and as the value of a colour argument that is
// not given.
constexpr int32_t kTintLimit = 255;
constexpr int32_t kFadeInPreset = 7;
constexpr int32_t kFadeInFrames = 60;
constexpr int32_t kDefaultSpeedIndex = 3;
constexpr int32_t kDefaultGlideSpeed = 16;
constexpr int32_t kFadeInSpeedIndex = 1;
constexpr int32_t kTurnAnimated = 0;
constexpr int32_t kTurnAtOnce = 3;
constexpr int32_t kTurnShorterWay = 2;
constexpr int32_t kDefaultStartWait = 30;
constexpr int32_t kDefaultCursorWait = 60;
constexpr int32_t kCameraScroll = 1;

int NoResults(lua_State* state) {
    EndScriptArgs(state);
    return 0;
}

}  // namespace

int ScGmmapInit(lua_State* state) { return RunWithIntArg(state, SetUpScriptMap); }

// ScGmmapInit leaves nothing on the stack, so its result count can be ignored and the 1 pushed
// here is the only result.
int ScGmmapInitDebug(lua_State* state) {
    ScGmmapInit(state);
    return PushScriptInt(state, 1);
}

int ScGmmapChange(lua_State* state) {
    const int32_t map = ScriptIntArg(state, 1);
    // Stays at -1, -1 when the position is left out and there is no camera to take the cursor cell
    // from. A position takes one argument, so the layout switch is argument 3.
    MapPosition target{-1, -1};
    if (lua_isnoneornil(state, 2)) {
        if (const MapCameraCtrl* camera = GetMapCamera()) target = {camera->cursorCellX, camera->cursorCellY};
    } else {
        target = ReadPositionArg(state, 2);
    }
    const bool relayout = ScriptIntArg(state, 3) == 1;
    EndScriptArgs(state);
    StartMapChange(map, target.x, target.y, relayout);
    return YieldWithContinuation(state, kMapChangeWait);
}

int ScGmmapColorSet(lua_State* state) {
    ScriptMapViewState& view = GetScriptMapViewState();
    for (int i = 0; i < 3; ++i) {
        // Clamping comes before the narrowing to 16 bits, so 300 becomes 255 and -400 becomes
        // -255. A call without arguments sets all three values to 255.
        view.tint[i] = static_cast<int16_t>(std::clamp(ScriptIntArgOr(state, i + 1, kTintLimit), -kTintLimit,
                                                       kTintLimit));
    }
    return NoResults(state);
}

int ScGmmapFadeIn(lua_State* state) {
    const MapPosition cell = ReadPositionArg(state, 1);
    const int32_t preset = ScriptIntArgOr(state, 2, kFadeInPreset);
    EndScriptArgs(state);
    // The map is shown, the camera jumps and the zoom is set at once before the fade from black
    // starts, so none of these moves is seen as the picture clears.
    SetMapDisplay(true);
    ScrollMapCameraTo(cell.x, cell.y, kFadeInSpeedIndex, kCameraJump);
    SetMapZoomPreset(preset, kZoomMoveAtOnce);
    // A skip shortens the fade to one frame, and the command still yields on it.
    StartScriptFade(kScriptFadeBlack, kScriptFadeClear, IsEventSkipping() ? 1 : kFadeInFrames, false);
    return YieldWithContinuation(state, kScriptFadeWait);
}

int ScGmmapWait(lua_State* state) {
    EndScriptArgs(state);
    return YieldWithContinuation(state, kCameraIdleWait);
}

int ScGmmapCursorMove(lua_State* state) {
    const MapPosition cell = ReadPositionArg(state, 1);
    int32_t speedIndex = ScriptIntArgOr(state, 2, kDefaultSpeedIndex);
    int32_t glideSpeed = ScriptIntArgOr(state, 3, kDefaultGlideSpeed);
    int32_t cursorSpeedIndex = ScriptIntArg(state, 4);
    EndScriptArgs(state);
    ShowLastPositionUnit();
    // During a skip all three speeds become 0, replacing both the script's values and the
    // defaults.
    if (IsEventSkipping()) speedIndex = glideSpeed = cursorSpeedIndex = 0;
    // A result of 0 from the glide means there is nothing to wait for, so the script goes on in
    // the same frame.
    if (GlideMapCameraTo(cell.x, cell.y, glideSpeed, speedIndex, cursorSpeedIndex) == 0) return 0;
    return YieldWithContinuation(state, kCameraIdleWait);
}

int ScGmmapScroll(lua_State* state) {
    const MapPosition cell = ReadPositionArg(state, 1);
    const int32_t speedIndex = ScriptIntArgOr(state, 2, kDefaultSpeedIndex);
    const int32_t jump = IsEventSkipping() ? kCameraJump : ScriptIntArg(state, 3);
    const int32_t wait = ScriptIntArgOr(state, 4, 1);
    EndScriptArgs(state);
    // The scroll must stay on the left of the test: with the operands swapped, a wait of 0 would
    // return before the camera was told to move.
    if (ScrollMapCameraTo(cell.x, cell.y, speedIndex, jump) == 0 || wait == 0) return 0;
    return YieldWithContinuation(state, kCameraIdleWait);
}

int ScGmmapDirection(lua_State* state) {
    int32_t facing = ScriptIntArg(state, 1);
    const int32_t turn = ScriptIntArgOr(state, 2, 2);
    const int32_t wait = ScriptIntArgOr(state, 3, 1);
    EndScriptArgs(state);
    // Facings 1 to 3 are kept and everything else, such as 4 or -1, becomes 0, so SetRotation gets
    // only 0 to 3.
    if (facing < 1 || facing > 3) facing = 0;
    MapCameraCtrl* camera = GetMapCamera();
    if (camera == nullptr) return 0;
    // Only a turn argument of 1 or a skip turns at once; the default of 2 is animated. A turn made
    // at once never waits, whatever the wait argument says.
    const int32_t kind = turn == 1 || IsEventSkipping() ? kTurnAtOnce : kTurnAnimated;
    camera->SetRotation(facing, kind, kTurnShorterWay, 0);
    if (kind == kTurnAtOnce || wait == 0) return 0;
    return YieldWithContinuation(state, kCameraIdleWait);
}

int ScGmmapDispCursor(lua_State* state) {
    // Only 1 shows the cursor; a missing argument or any other number goes the way of hiding it.
    const bool on = ScriptIntArg(state, 1) == 1;
    EndScriptArgs(state);
    SetMapCursorVisible(on);
    return 0;
}

int ScGmmapDispMap(lua_State* state) {
    const bool on = ScriptIntArg(state, 1) == 1;
    EndScriptArgs(state);
    SetMapDisplay(on);
    return 0;
}

int ScGmmapPutCursor(lua_State* state) {
    const MapPosition cell = ReadPositionArg(state, 1);
    int32_t speedIndex = ScriptIntArgOr(state, 2, kDefaultSpeedIndex);
    int32_t wait = ScriptIntArgOr(state, 3, kDefaultCursorWait);
    EndScriptArgs(state);
    ShowLastPositionUnit();
    if (IsEventSkipping()) speedIndex = wait = 0;
    MapActionJob& job = GetMapActionJob();
    // ScGmmapCursorCross fills the same job, so it is reset before new steps are added. The steps
    // are only queued here and run while the script waits on kMapActionJobWait.
    job.Reset();
    job.AddCameraToCell(cell.x, cell.y, speedIndex, kCameraScroll);
    job.AddWaitCamera();
    job.AddShowCursor();
    // A negative wait leaves the cursor shown.
    if (wait >= 0) {
        job.AddWait(wait);
        job.AddHideCursor();
    }
    return YieldWithContinuation(state, kMapActionJobWait);
}

int ScGmmapCursorCross(lua_State* state) {
    const MapPosition from = ReadPositionArg(state, 1);
    const MapPosition to = ReadPositionArg(state, 2);
    const int32_t speedIndex = ScriptIntArgOr(state, 3, kDefaultSpeedIndex);
    int32_t glideSpeed = ScriptIntArgOr(state, 4, kDefaultGlideSpeed);
    int32_t wait = ScriptIntArgOr(state, 5, kDefaultCursorWait);
    const int32_t keepCursor = ScriptIntArg(state, 6);
    EndScriptArgs(state);
    ShowLastPositionUnit();
    if (IsEventSkipping()) glideSpeed = wait = 0;
    MapActionJob& job = GetMapActionJob();
    job.Reset();
    // A speed index of 0 leaves out the trip to the first cell, and the cursor appears with the
    // camera where it is.
    if (speedIndex != 0) {
        job.AddCameraToCell(from.x, from.y, speedIndex, kCameraScroll);
        job.AddWaitCamera();
    }
    job.AddShowCursor();
    // The wait is queued twice, before the cursor leaves and after it arrives, so the default of
    // 60 adds 120 to the travel time.
    job.AddWait(wait);
    job.AddCursorToCell(to.x, to.y, glideSpeed, speedIndex);
    job.AddWaitCamera();
    job.AddWait(wait);
    // The cursor is hidden at the end unless argument 6 is non-zero, which lets a following
    // command go on with it shown.
    if (keepCursor == 0) job.AddHideCursor();
    return YieldWithContinuation(state, kMapActionJobWait);
}

int ScGmmapAreaDispStart(lua_State* state) {
    const int32_t area = ScriptIntArg(state, 1);
    const int32_t mode = ScriptIntArg(state, 2);
    const int32_t stepWait = ScriptIntArg(state, 3);
    const int32_t glideSpeed = ScriptIntArgOr(state, 4, kDefaultGlideSpeed);
    const int32_t startWait = ScriptIntArgOr(state, 5, kDefaultStartWait);
    EndScriptArgs(state);
    // A display that does not start must not be waited for, so the script continues at once.
    if (!StartAreaDisplay(area, mode, stepWait, glideSpeed, startWait)) return 0;
    return YieldWithContinuation(state, kAreaDisplayWait);
}

int ScGmmapAreaDispClear(lua_State* state) { return RunWithIntArg(state, ClearAreaDisplay); }

int ScGmmapGetDistance(lua_State* state) {
    const MapPosition a = ReadPositionArg(state, 1);
    const MapPosition b = ReadPositionArg(state, 2);
    EndScriptArgs(state);
    // Counts steps along rows and columns, not diagonals: from 2, 3 to 5, 1 is 3 + 2 = 5.
    return PushScriptInt(state, std::abs(a.x - b.x) + std::abs(a.y - b.y));
}

int ScGmmapZoomSet(lua_State* state) {
    const int32_t preset = ScriptIntArg(state, 1);
    const int32_t kind = ScriptIntArg(state, 2);
    EndScriptArgs(state);
    // During a skip the zoom is left as it is, whereas ScGmmapFadeIn sets its preset even then.
    if (!IsEventSkipping()) SetMapZoomPreset(preset, kind);
    return 0;
}

int ScGmmapGetMapSize(lua_State* state) {
    EndScriptArgs(state);
    const MapGrid& grid = GetMapGrid();
    PushScriptInt(state, grid.width);
    // PushScriptInt returns 1 for its own value, and the added 1 counts the width pushed before
    // it, so Lua receives width, then height.
    return PushScriptInt(state, grid.height) + 1;
}

int ScGmmapGetCurPos(lua_State* state) {
    EndScriptArgs(state);
    const MapCameraCtrl* camera = GetMapCamera();
    // Without a camera both results are 0, so the script still receives two numbers instead of
    // nil.
    PushScriptInt(state, camera != nullptr ? camera->cursorCellX : 0);
    return PushScriptInt(state, camera != nullptr ? camera->cursorCellY : 0) + 1;
}

int ScGmmapScreenAdjust(lua_State* state) {
    const int32_t x = ScriptIntArg(state, 1);
    const int32_t y = ScriptIntArg(state, 2);
    EndScriptArgs(state);
    // Replaces the stored offset instead of adding to it, so a call with 0, 0 takes the shift
    // away.
    GetMapShakeOffset() = MapShakeOffset{static_cast<float>(x), static_cast<float>(y)};
    return 0;
}

int ScGmmapLayerColSet(lua_State* state) { return NoResults(state); }

int ScGmmapLayerColWait(lua_State* state) {
    EndScriptArgs(state);
    // Waits for no condition; the script simply resumes on the next frame.
    return YieldWithContinuation(state, kContinueNextFrame);
}

int ScGmmapLayerSetUvScroll(lua_State* state) {
    // The count has to be taken before EndScriptArgs empties the stack. The arguments 5, 8, 2 give
    // 2 back, and a call without arguments returns nothing.
    const int count = lua_gettop(state);
    const int32_t last = ScriptIntArg(state, count);
    EndScriptArgs(state);
    return count > 0 ? PushScriptInt(state, last) : 0;
}
