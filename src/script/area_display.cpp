// The script areas: the shown-area mask, the highlight built from it and the step-by-step reveal.
#include "script/area_display.h"

#include <algorithm>

#include "map/map_camera.h"
#include "data/onmap/map_grid.h"
#include "data/lua/event_skip.h"
#include "script/lua/lua_host.h"
#include "script/script_camera.h"
#include "script/script_map_view.h"
#include "script/work/local_work.h"

namespace {

constexpr int32_t kStateCameraWait = 0;
constexpr int32_t kStateStartWait = 1;
// The values 20 to 60 are tied to the reveal modes 1 to 5 through ModeState; changing one means
// changing the other.
constexpr int32_t kStateRowsDown = 20;
constexpr int32_t kStateRowsUp = 30;
constexpr int32_t kStateColumnsRight = 40;
constexpr int32_t kStateColumnsLeft = 50;
constexpr int32_t kStateSpiral = 60;
constexpr int32_t kStateStepWait = 61;
constexpr int32_t kStateDone = 62;

constexpr int32_t kLegRight = 0;
constexpr int32_t kLegDown = 1;
constexpr int32_t kLegLeft = 2;

constexpr int32_t kAreaCameraSpeedIndex = 3;
constexpr int32_t kShownAreaColourRow = 4;
constexpr int32_t kFastStepFrames = 30;
constexpr int32_t kFastGlideSpeed = 128;
constexpr int32_t kFastGlideFactor = 8;
constexpr int32_t kNoZoom = 0;

// There is a single reveal: starting another one overwrites whatever was still running.
ScriptAreaDisplay g_reveal;

MapAreaHighlight& AreaHighlight() { return GetMapAreaHighlight(kScriptAreaHighlight); }

// Mode 1 gives 20 (rows down), mode 4 gives 50 (columns left) and mode 5 gives 60 (spiral).
int32_t ModeState(int32_t mode) { return mode * 10 + 10; }

// Both corners are inclusive. Cells already in the highlight are not added twice, so overlapping
// areas can be drawn one after another.
void AddRect(MapAreaHighlight& highlight, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    for (int32_t y = y0; y <= y1; ++y) {
        for (int32_t x = x0; x <= x1; ++x) highlight.AddCellUnique(x, y);
    }
}

// Sets the area's bit and rebuilds the whole highlight from the mask, which also replaces the
// cells a reveal had added one by one. The shift needs an area of 0 to 31; StartAreaDisplay has
// checked that.
void ShowArea(int32_t area) {
    GetScriptMapViewState().areaMask |= 1u << area;
    RedrawAreaDisplay();
}

// The camera follows the cursor to the reveal's current cell: a glide, or at once for a speed of 0.
void GlideToCurrentCell(int32_t glideSpeed) {
    MapCameraCtrl* camera = GetMapCamera();
    if (camera == nullptr) return;
    ApplyCameraSpeedIndex(kAreaCameraSpeedIndex);
    camera->FollowCursor();
    const int32_t mode = GetSkipMode();
    if (mode == kSkipModeSkip) glideSpeed = 0;
    // StepAreaDisplay already passes 128 in fast mode, so the speed requested here is 128 * 8 =
    // 1024. A speed of 0 stays 0 and still jumps.
    if (mode == kSkipModeFast) glideSpeed *= kFastGlideFactor;
    const auto x = static_cast<int16_t>(g_reveal.column);
    const auto y = static_cast<int16_t>(g_reveal.row);
    if (glideSpeed != 0) {
        camera->RequestCursorMove(x, y, glideSpeed, kNoZoom, kMapFramePresetKeep);
        return;
    }
    SetMapCursorCell(x, y);
    camera->ApplyNow();
}

// One step along the spiral's current leg; false when the leg is used up (its bound then moves inward and the
// next leg is taken).
bool StepSpiralLeg() {
    ScriptAreaRect& b = g_reveal.bounds;
    int32_t& column = g_reveal.column;
    int32_t& row = g_reveal.row;
    switch (g_reveal.leg) {
    case kLegRight:
        if (column < b.x1) {
            ++column;
            return true;
        }
        b.x1 -= 1;
        break;
    case kLegDown:
        if (row < b.y1) {
            ++row;
            return true;
        }
        b.y1 -= 1;
        break;
    case kLegLeft:
        if (column > b.x0) {
            --column;
            return true;
        }
        b.x0 += 1;
        break;
    default:
        if (row > b.y0) {
            --row;
            return true;
        }
        b.y0 += 1;
        break;
    }
    g_reveal.leg = (g_reveal.leg + 1) % 4;
    return false;
}

// The next row or column toward the far bound; false when the line just revealed was the last.
bool StepLine(int32_t& line, int32_t low, int32_t high, bool forward) {
    if (forward ? line >= high : line <= low) return false;
    line += forward ? 1 : -1;
    return true;
}

// The state after a line or a cell was revealed: the next one with a glide to it, or the end.
void NextLineOrDone(bool more, int32_t glideSpeed) {
    if (!more) {
        g_reveal.state = kStateDone;
        return;
    }
    GlideToCurrentCell(glideSpeed);
    g_reveal.state = kStateStepWait;
}

uint8_t PollAreaDisplay(TQLuaMng*) { return StepAreaDisplay() ? kContinuationWaiting : 0; }

}  // namespace

const ScriptContinuation kAreaDisplayWait{PollAreaDisplay};

// The value 0x05030102 holds the corners (5,3) and (1,2) and becomes x 1 to 5, y 2 to 3. Ordering
// them here lets the loops and the reveal rely on x0 <= x1 and y0 <= y1.
ScriptAreaRect ReadScriptAreaRect(int32_t area) {
    const auto value = static_cast<uint32_t>(GetLocalWork(area));
    const auto byte = [value](int n) { return static_cast<int32_t>((value >> (24 - 8 * n)) & 0xFFu); };
    return ScriptAreaRect{std::min(byte(0), byte(2)), std::min(byte(1), byte(3)), std::max(byte(0), byte(2)),
                          std::max(byte(1), byte(3))};
}

ScriptAreaDisplay& GetScriptAreaDisplay() { return g_reveal; }

bool StartAreaDisplay(int32_t area, int32_t mode, int32_t stepWait, int32_t glideSpeed, int32_t startWait) {
    if (area < 0 || area >= kScriptAreaCount) return false;
    // Skipping turns any mode into the immediate one, so the caller gets false and has nothing to
    // poll.
    if (IsEventSkipping()) {
        mode = kRevealAtOnce;
        stepWait = 0;
    }
    // The zeros reset the state, leg and timer, so a new reveal begins with the camera wait even
    // if the last one was cut short.
    g_reveal = ScriptAreaDisplay{area, mode, 0, 0, 0, stepWait, glideSpeed, startWait, {}, 0, 0};
    if (mode == kRevealAtOnce) {
        ShowArea(area);
        return false;
    }
    ScriptAreaRect& b = g_reveal.bounds;
    b = ReadScriptAreaRect(area);
    switch (mode) {
    // Rows start at the middle column and columns at the middle row, since the cell is just where
    // the camera looks while a whole line is added. The division rounds down: x 2 to 5 gives
    // column 3.
    case 1:
        g_reveal.column = (b.x0 + b.x1) / 2;
        g_reveal.row = b.y0;
        break;
    case 2:
        g_reveal.column = (b.x0 + b.x1) / 2;
        g_reveal.row = b.y1;
        break;
    case 3:
        g_reveal.column = b.x0;
        g_reveal.row = (b.y0 + b.y1) / 2;
        break;
    case 4:
        g_reveal.column = b.x1;
        g_reveal.row = (b.y0 + b.y1) / 2;
        break;
    // Modes outside 1 to 5 are stored as 5 too; otherwise ModeState would give a state that the
    // step does not know, and the reveal would end without its steps.
    default:
        // The spiral starts on the top-left cell, running along the top row, which is then done.
        g_reveal.mode = kRevealSpiral;
        g_reveal.column = b.x0;
        g_reveal.row = b.y0;
        b.y0 += 1;
        break;
    }
    if (MapCameraCtrl* camera = GetMapCamera()) {
        ApplyCameraSpeedIndex(kAreaCameraSpeedIndex);
        camera->FollowCursor();
        camera->RequestMove(static_cast<int16_t>(g_reveal.column), static_cast<int16_t>(g_reveal.row), 0, 2);
    }
    return true;
}

void ClearAreaDisplay(int32_t area) {
    if (area < 0 || area >= kScriptAreaCount) return;
    // Rebuilding from the remaining bits keeps cells that this area shared with another shown one.
    GetScriptMapViewState().areaMask &= ~(1u << area);
    RedrawAreaDisplay();
}

// Does at most one state's work per poll: camera wait, optional start wait, then line or cell and
// step wait in turn until nothing is left. Fast mode counts 30 frames per poll, so a wait of 45
// takes two polls.
bool StepAreaDisplay() {
    const int32_t skipMode = GetSkipMode();
    const int32_t frames = skipMode == kSkipModeFast ? kFastStepFrames : 1;
    const int32_t glideSpeed = skipMode == kSkipModeFast ? kFastGlideSpeed : g_reveal.glideSpeed;
    // Skipping jumps to the done state, so this same poll shows the whole area and answers false.
    if (skipMode == kSkipModeSkip) g_reveal.state = kStateDone;
    const ScriptAreaRect& b = g_reveal.bounds;
    MapAreaHighlight& highlight = AreaHighlight();
    switch (g_reveal.state) {
    case kStateCameraWait:
        if (IsCameraBusy()) return true;
        if (g_reveal.startWait < 1) {
            g_reveal.state = ModeState(g_reveal.mode);
        } else {
            g_reveal.timer = g_reveal.startWait;
            g_reveal.state = kStateStartWait;
        }
        return true;
    case kStateStartWait:
        g_reveal.timer -= frames;
        if (g_reveal.timer < 1) {
            g_reveal.timer = 0;
            g_reveal.state = ModeState(g_reveal.mode);
        }
        return true;
    case kStateRowsDown:
    case kStateRowsUp:
        // The current line is added before StepLine moves on, so the first line is shown and the
        // last one is not left out.
        AddRect(highlight, b.x0, g_reveal.row, b.x1, g_reveal.row);
        NextLineOrDone(StepLine(g_reveal.row, b.y0, b.y1, g_reveal.state == kStateRowsDown), glideSpeed);
        return true;
    case kStateColumnsRight:
    case kStateColumnsLeft:
        AddRect(highlight, g_reveal.column, b.y0, g_reveal.column, b.y1);
        NextLineOrDone(StepLine(g_reveal.column, b.x0, b.x1, g_reveal.state == kStateColumnsRight), glideSpeed);
        return true;
    case kStateSpiral: {
        highlight.AddCellUnique(g_reveal.column, g_reveal.row);
        // The second call tries the next leg when the current one is used up. Two used-up legs in
        // a row mean the spiral has nowhere left to turn.
        NextLineOrDone(StepSpiralLeg() || StepSpiralLeg(), glideSpeed);
        return true;
    }
    case kStateStepWait:
        g_reveal.timer += frames;
        // Both conditions must hold before the next step: the wait has run out and the camera has
        // arrived. A slow glide therefore stretches the step beyond stepWait.
        if (g_reveal.timer < g_reveal.stepWait || IsCameraBusy()) return true;
        g_reveal.timer = 0;
        g_reveal.state = ModeState(g_reveal.mode);
        return true;
    // The area enters the mask only here, so an unfinished reveal is lost if something else
    // redraws the highlight meanwhile.
    default:
        ShowArea(g_reveal.area);
        return false;
    }
}

void RedrawAreaDisplay() {
    MapAreaHighlight& highlight = AreaHighlight();
    if (highlight.Capacity() == 0) return;
    highlight.Clear();
    const uint32_t mask = GetScriptMapViewState().areaMask;
    // With no area shown the highlight stays empty and its colour is left as it was.
    if (mask == 0) return;
    for (int32_t n = 0; n < kScriptAreaCount; ++n) {
        if ((mask & (1u << n)) == 0) continue;
        const ScriptAreaRect r = ReadScriptAreaRect(n);
        AddRect(highlight, r.x0, r.y0, r.x1, r.y1);
    }
    highlight.SetColour(kShownAreaColourRow);
}
