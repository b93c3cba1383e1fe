// The per-squad map effect sequence: one step of a squad's step machine a frame.
#include "data/providers/unit_map_effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/progress/game_progress.h"
#include "data/coordinator.h"
#include "data/records/group_record.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "map/camera/map_camera_ctrl.h"
#include "data/providers/map_effect_state.h"
#include "map/effects/mark_fade.h"
#include "map/geometry/map_geometry.h"
#include "map/geometry/unit_grid.h"
#include "map/map_camera.h"
#include "data/onmap/map_grid.h"
#include "data/providers/map_layers.h"
#include "rules/providers/map_phase.h"
#include "map/movement/move_range.h"
#include "map/movement/unit_route.h"
#include "map/sequence/map_effect_layer.h"
#include "rules/squad_queries.h"
#include "data/event_running.h"
#include "data/lua/event_skip.h"

namespace {

using rask::mt::TagDun;
using namespace mapfx;

constexpr int32_t kSkipNormal = 0;
constexpr int32_t kSkipFastForward = 1;
constexpr int32_t kSkipAll = 2;

// Effects of the sequence.
constexpr int32_t kEffectLayerThree = 0;
constexpr int32_t kEffectRemovalB = 1;
constexpr int32_t kEffectSplash = 2;
constexpr int32_t kEffectTakeOff = 3;
constexpr int32_t kEffectRemoval = 8;
// The appearance effect of each group of four sides.
constexpr int32_t kAppearanceEffects[4] = {4, 6, 7, 5};

// The warp variants (1 and 2): departure effect, the frame from which the squad is hidden, arrival effect, the frame
// from which it shows again.
struct WarpVariant {
    int32_t departure;
    int32_t hideFrame;
    int32_t arrival;
    int32_t showFrame;
};
constexpr WarpVariant kWarpVariants[2] = {{2, 15, 2, 15}, {0, 49, 0, 32}};

constexpr int32_t kHideFromFrame = 15;
constexpr int32_t kAppearFromFrame = 10;
constexpr int32_t kInstantMoveFrames = 15;
constexpr int32_t kRouteAdvance = 8;
constexpr int32_t kRouteAdvanceFast = 16;
constexpr int32_t kRouteToEnd = -1;
constexpr int32_t kCameraStepMode = 2;

// The group record flags the shot-down steps read: the squad's unit shows on the map (status word), the record keeps
// it there (flag word), and bit 0 of the flag byte.
constexpr uint32_t kGroupOnMapFlag = 0x200000;
constexpr uint32_t kGroupKeepFlag = 0x200;
constexpr uint8_t kGroupFlag0 = 0x1;

constexpr int32_t kShakeJitterMode = 6;
constexpr int32_t kJitterPeak = 11;
constexpr uint32_t kShakePhaseWrap = 4096;
// This is the lowest bit of the shake byte's high nibble, so an odd mode shakes vertically and an
// even one sideways.
constexpr uint8_t kShakeVerticalBit = 0x10;

constexpr int32_t kPointListEnd = 255;

// The values every squad shares: only one warp, one instant move and one mark run at a time.
struct MapEffectShared {
    int32_t warpVariant = 1;
    int32_t instantMoveCountdown = 0;
    // Points into the squad's own state and stays set until the next move or ResetMapEffects, so
    // that state must outlive it.
    TagMapState* lastMoved = nullptr;
};
MapEffectShared g_shared;

int32_t FrameStepFor(int32_t skipMode) { return skipMode == kSkipNormal ? 1 : 10; }

const WarpVariant& CurrentWarp() { return kWarpVariants[g_shared.warpVariant == 2 ? 1 : 0]; }

int32_t TerrainClassAt(const TagMapState& s) { return GetMapCellTerrainClass(s.x, s.y); }

// The layer indexes both tables unchecked, so callers pass 0..3 only.
void SetLayerHeights(TagMapState& s, int32_t layer) {
    s.layerHeight = kLayerHeightOffset[layer];
    s.layerOffset2 = kLayerShadowOffset[layer];
}

// Starts the step's effect at the squad's cell: at the cell's height, or `lifted` by the squad's height offset.
// False (and nothing kept) when no slot was free.
bool StartStepEffect(TagMapState& s, int32_t id, bool lifted, int32_t skipMode) {
    float x = 0, height = 0, z = 0;
    GetMapCellWorldPosition(s.x, s.y, x, height, z);
    if (lifted) height += HeightOffsetToWorld(s.layerHeight);
    const MapEffectLayer& effects = GetMapEffectLayer();
    const int slot = effects.start(id, x, height, z, true);
    if (slot < 0) return false;
    // The frame step is set straight after the start, so that a skip already holds for the
    // effect's first frames.
    effects.setFrameStep(slot, FrameStepFor(skipMode));
    SetEffectSlot(s, slot);
    return true;
}

// One frame of the step's effect, its frame step set by the skip mode: true once it no longer plays.
bool StepEffectEnded(const TagMapState& s, int32_t skipMode) {
    const int32_t slot = EffectSlot(s);
    // No slot counts as ended. Steps that go on without an effect store -1 and rely on this to
    // finish on their next frame instead of waiting.
    if (slot < 0) return true;
    const MapEffectLayer& effects = GetMapEffectLayer();
    effects.setFrameStep(slot, FrameStepFor(skipMode));
    return effects.state(slot) == 0;
}

int32_t StepEffectFrame(const TagMapState& s) {
    const int32_t slot = EffectSlot(s);
    // -1 lies below every hide and show frame, so a step without an effect does not change the
    // squad's visibility through its frame test.
    return slot < 0 ? -1 : GetMapEffectLayer().frame(slot);
}

// Gives the camera back to the cursor at the end of a move, but only when the move had taken it
// for the squad.
void FollowCursorAgain(TagMapState& s) {
    if (CameraFollows(s) == 0) return;
    if (MapCameraCtrl* camera = GetMapCamera()) camera->FollowCursor();
}

void PlaceAtCell(TagDun* tag, int32_t x, int32_t y) {
    MarkUnitGridOutOfDate();
    tag->SetMapXY(static_cast<int16_t>(x), static_cast<int16_t>(y));
}

// The drawing position at pixels (px, py) over the height.
void SetPixelPosition(TagMapState& s, float px, float py, float height) {
    // The height sits in the middle: index 0 is pixel x and index 2 pixel y, the order in which
    // DrawActionEndMark reads the position back.
    const float position[3] = {px, height, py};
    SetDrawingPosition(s, position);
}

void PlaceAtCellCentre(TagMapState& s) {
    const PixelPoint centre = CellToPixel(s.x, s.y);
    SetPixelPosition(s, centre.x, centre.y, GetCellHeight(s.x, s.y));
}

// The point list's next segment (steps 3 and 4): the squad stands on the point's cell; -1 at the list's end (step 4
// then moves it by the point offset), else 0 with the segment to the next point set up.
int32_t NextRoutePoint(TagDun* tag, TagMapState& s, int32_t step) {
    MovementJob* job = GetMovementJob(tag);
    // A missing job or an index outside the list ends the walk just as the end marker does, so the
    // squad cannot stay stuck in the step.
    if (job == nullptr || job->pointIndex < 0 || static_cast<size_t>(job->pointIndex) >= job->pointList.size()) {
        return -1;
    }
    const int16_t* point = job->pointList[static_cast<size_t>(job->pointIndex)].values;
    PlaceAtCell(tag, point[0], point[1]);
    if (point[2] == kPointListEnd) {
        // The squad already stands on the last point here, so the offset is added to that cell and
        // the walk ends where the shifted drawing left off.
        if (step == kMapEffectPointWalkOffset) PlaceAtCell(tag, s.x + PointOffsetX(s), s.y + PointOffsetY(s));
        return -1;
    }
    DestinationX(s) = point[2];
    DestinationY(s) = point[3];
    ++job->pointIndex;
    Counter(s) = 0;
    const double dx = (point[2] - point[0]) * 64.0;
    const double dy = (point[3] - point[1]) * 64.0;
    // The length is cut to whole pixels. From cell (2, 3) to (5, 7) the differences are 192 and
    // 256, so the length is 320; a diagonal neighbour at 90.5 counts as 90.
    const double length = std::trunc(std::trunc(std::sqrt(dx * dx + dy * dy) * 10.0) / 10.0);
    // A speed of 0 is taken as 1 (a segment of its full length in frames).
    const int32_t speed = SegmentSpeed(s) == 0 ? 1 : SegmentSpeed(s);
    const double frames = std::trunc(length / speed);
    // The frame count is kept in one byte, so long or slow segments are capped: 320 pixels take 80
    // frames at speed 4, but 255 instead of 320 at speed 1.
    SegmentFrames(s) = static_cast<uint8_t>(frames > 255.0 ? 255.0 : frames);
    return 0;
}

void PointWalkStep(TagDun* tag, TagMapState& s, int32_t step) {
    // Equality means the segment is done. A segment of 0 frames is also caught here on the next
    // call, before the division below could divide by zero.
    if (Counter(s) == SegmentFrames(s)) {
        if (NextRoutePoint(tag, s, step) < 0) {
            s.pendingAction = 0;
            FreeUnitRoute(tag);
            FollowCursorAgain(s);
        }
        return;
    }
    ++Counter(s);
    // The squad's cell stays the segment's start until the next point is loaded, so the position
    // is interpolated from it: frame 20 of 80 gives a quarter of the way in x, y and height.
    const float t = static_cast<float>(Counter(s)) / static_cast<float>(SegmentFrames(s));
    const int32_t offsetX = step == kMapEffectPointWalkOffset ? PointOffsetX(s) : 0;
    const int32_t offsetY = step == kMapEffectPointWalkOffset ? PointOffsetY(s) : 0;
    const PixelPoint from = CellToPixel(s.x + offsetX, s.y + offsetY);
    const PixelPoint to = CellToPixel(DestinationX(s) + offsetX, DestinationY(s) + offsetY);
    const float fromHeight = GetCellHeight(s.x + offsetX, s.y + offsetY);
    const float toHeight = GetCellHeight(DestinationX(s) + offsetX, DestinationY(s) + offsetY);
    SetPixelPosition(s, from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t,
                     fromHeight + (toHeight - fromHeight) * t);
}

void RouteMoveStep(TagDun* tag, TagMapState& s, int32_t skipMode) {
    int32_t advance = kRouteAdvance;
    // Skipping everything takes precedence over fast forward, and the held turbo button gives the
    // same advance as fast forward.
    if (skipMode == kSkipAll) {
        advance = kRouteToEnd;
    } else if (skipMode == kSkipFastForward || GetInputManager().IsHeld(kActionTurbo)) {
        advance = kRouteAdvanceFast;
    }
    if (StepUnitRoute(tag, advance)) return;
    // StepUnitRoute has put the squad on the end cell and marked the unit grid.
    FollowCursorAgain(s);
    const int32_t terrainClass = TerrainClassAt(s);
    // The end cell can ask for another layer: layer 1 becomes 2 on terrain class 0 and layer 2
    // becomes 1 on class 1. Other pairs keep their layer. This has to follow the last route step,
    // because the class is read at the squad's cell.
    if (s.layer == 1 && terrainClass == 0) {
        SetUnitLayer(tag, 2);
    } else if (s.layer == 2 && terrainClass == 1) {
        SetUnitLayer(tag, 1);
    }
    s.pendingAction = 0;
}

// The shake of steps 48 and 49; false once it has ended.
bool ShakeStep(TagMapState& s, int32_t step) {
    uint8_t& shake = Shake(s);
    // The shake byte holds two values: the amplitude in pixels in the low nibble and the mode in
    // the high one. Writing one back must keep the other.
    int32_t amplitude = shake & 0xF;
    const PixelPoint centre = CellToPixel(s.x, s.y);
    const float height = GetCellHeight(s.x, s.y);
    if ((shake >> 4) == kShakeJitterMode) {
        // Here the counter only supplies the alternating sign; its wrap from 0 to 255 goes from
        // even to odd and so keeps the alternation.
        const uint8_t oldCounter = Counter(s)--;
        const float jitter = static_cast<float>((oldCounter & 1) != 0 ? amplitude : -amplitude);
        SetPixelPosition(s, centre.x + jitter, centre.y, height);
        // The amplitude climbs by one a frame to 11 and then falls to 0. Starting from 0 with the
        // falling mark clear, that is 11 frames up and 11 down, and the 22nd call reports the end.
        if (JitterFalling(s) == 0) {
            ++amplitude;
            if (amplitude >= kJitterPeak) JitterFalling(s) = 1;
        } else {
            --amplitude;
        }
        shake = static_cast<uint8_t>((shake & 0xF0) | (amplitude & 0xF));
        return !(JitterFalling(s) != 0 && amplitude <= 0);
    }
    const int32_t mode = (shake >> 4) + (step == kMapEffectShakeB ? 2 : 0);
    bool running = true;
    // In this branch the counter is the speed: each frame adds 16 times its value, and 4096 is a
    // full swing. A counter of 16 adds 256, which makes a swing of 16 frames.
    uint32_t phase = (ShakePhase(s) & 0xFFFF) + Counter(s) * 16u;
    if (phase >= kShakePhaseWrap) {
        phase %= kShakePhaseWrap;
        // Modes 0 and 1 keep their amplitude and do not end by themselves; the squad shakes until
        // another step is set. Modes 2 and 3 lose one pixel per full swing, so an amplitude of 3
        // ends after three swings.
        if (mode > 1) {
            const int32_t before = amplitude;
            amplitude = (amplitude - 1) & 0xF;
            shake = static_cast<uint8_t>((shake & 0xF0) | amplitude);
            if ((mode <= 3 && amplitude == 0) || (mode >= 4 && before == 14)) running = false;
        }
    }
    ShakePhase(s) = phase;
    // A phase of 1024 is a quarter turn, where the sine is 1 and the offset equals the amplitude.
    const float offset =
        static_cast<float>(std::sin(phase * 2.0 * std::numbers::pi / kShakePhaseWrap) * amplitude);
    if ((shake & kShakeVerticalBit) != 0) {
        SetPixelPosition(s, centre.x, centre.y + offset, height);
    } else {
        SetPixelPosition(s, centre.x + offset, centre.y, height);
    }
    return running;
}

// The end of a shot-down step: 18, or 52 when a new combo record shows its mark over a computer's squad.
int32_t AfterShotDown(TagDun* tag, const RobotGroupRecord* shown) {
    if (IsComboRecord() == 0 || IsActivePlayerTag(tag)) return 18;
    const vela::mt::Coordinator* lead = tag->Unit();
    const RobotGroupRecord* leadRecord = lead != nullptr ? lead->GetGroupRecord() : nullptr;
    // The mark needs the shown record to be the lead's own, or a lead record with flag bit 0 set.
    // The combo record is stored only past this test, so a squad that goes on to 18 leaves it as
    // it was.
    if (leadRecord != shown && (leadRecord == nullptr || (leadRecord->flagByte & kGroupFlag0) == 0)) return 18;
    StoreComboRecord();
    return kMapEffectComboMark;
}

void ShotDownWait(TagDun* tag, TagMapState& s, RobotGroupRecord* record, int32_t skipMode) {
    // A record with the keep flag is not taken off the map by this step, whatever the skip mode.
    const bool keep = record != nullptr && (record->flagsWord & kGroupKeepFlag) != 0;
    bool ended = false;
    // Skipping everything takes the record off the map here, since no effect frame will come to do
    // it.
    if (skipMode == kSkipAll) {
        if (record != nullptr && !keep) record->stateWord &= ~kGroupOnMapFlag;
        ended = true;
    } else {
        // Read before the flag is cleared below. In fast forward the wait therefore ends one frame
        // after the unit disappears, without waiting for the rest of the effect.
        const bool onMap = record != nullptr && (record->stateWord & kGroupOnMapFlag) != 0;
        ended = StepEffectEnded(s, skipMode) || (skipMode == kSkipFastForward && !onMap);
        if (!ended && StepEffectFrame(s) >= kHideFromFrame && record != nullptr && !keep) {
            record->stateWord &= ~kGroupOnMapFlag;
        }
    }
    if (ended) s.pendingAction = static_cast<uint8_t>(AfterShotDown(tag, record));
}

void AfterShotDownShow(TagDun* tag, TagMapState& s, const RobotGroupRecord* shown) {
    s.pendingAction = 0;
    // A shown unit that is still on the map leaves the squad as it is. Otherwise the squad is
    // hidden, and shown again with slot 0 when the lead's record is still on the map.
    if (shown != nullptr && (shown->stateWord & kGroupOnMapFlag) != 0) return;
    SetVisible(s, false);
    const vela::mt::Coordinator* lead = tag->Unit();
    const RobotGroupRecord* leadRecord = lead != nullptr ? lead->GetGroupRecord() : nullptr;
    if (leadRecord != nullptr && (leadRecord->stateWord & kGroupOnMapFlag) != 0) {
        ShownUnit(s) = 0;
        SetVisible(s, true);
    }
}

void InstantMove(TagDun* tag, TagMapState& s, int32_t skipMode) {
    PlaceAtCell(tag, DestinationX(s), DestinationY(s));
    g_shared.instantMoveCountdown = kInstantMoveFrames;
    // The default is to wait out the countdown in step 55; the take-off case below replaces it
    // with 39, which waits for its effect instead.
    s.pendingAction = 55;
    // Only StartUnitMoveEx sets this step, so the last moved squad is this one.
    const TagMapState& moved = g_shared.lastMoved != nullptr ? *g_shared.lastMoved : s;
    const int32_t terrainClass = TerrainClassAt(s);
    if (moved.layer == 0) {
        SetLayerHeights(s, 0);
    } else if (moved.layer == 2) {
        SetLayerHeights(s, 2);
        if (terrainClass == 1) {
            s.layer = 1;
            SetLayerHeights(s, 1);
        }
    } else if (moved.layer == 1 && terrainClass == 0) {
        // The effect starts at the squad's current layer height, so the heights of layer 1 go in
        // before the start and those of layer 2 after it. The layer itself becomes 2 when step 39
        // ends; without a free slot that is on the next frame.
        SetLayerHeights(s, 1);
        if (!StartStepEffect(s, kEffectTakeOff, true, skipMode)) SetEffectSlot(s, -1);
        SetLayerHeights(s, 2);
        s.pendingAction = 39;
    }
    SetMapCursorCell(s.x, s.y);
}

// A layer change's height: one step of `by` towards `target`.
void StepHeight(int16_t& value, int32_t by, int32_t target) {
    if (value < target) value = static_cast<int16_t>(std::min(value + by, target));
    if (value > target) value = static_cast<int16_t>(std::max(value - by, target));
}

// Steps that start an effect at the cell's height: the effect, the layer set with it (-1 none) and the next step.
struct LayerEffectStart {
    int32_t step;
    int32_t effect;
    int32_t layer;
    int32_t next;
};
// A layer given here holds from the effect's start; with -1 the following step sets it when the
// effect has ended. Step 27 sets layer 2 at once and 28 only raises the squad, while 29 leaves the
// layer and 30 sets 0 at its end.
constexpr LayerEffectStart kLayerEffectStarts[] = {
    {23, kEffectSplash, 0, 24},     {25, kEffectSplash, -1, 26},    {27, kEffectTakeOff, 2, 28},
    {29, kEffectTakeOff, -1, 30},   {31, kEffectLayerThree, -1, 32}, {33, kEffectLayerThree, 0, 34},
    {35, kEffectLayerThree, 3, 36}, {37, kEffectLayerThree, -1, 38}, {40, kEffectLayerThree, -1, 41},
    {42, kEffectTakeOff, -1, 43},   {44, kEffectTakeOff, -1, 45},   {46, kEffectLayerThree, -1, 47},
};

const LayerEffectStart* FindLayerEffectStart(int32_t step) {
    for (const LayerEffectStart& start : kLayerEffectStarts) {
        if (start.step == step) return &start;
    }
    return nullptr;
}

// When the step's effect has ended: the layer (-1 none) and step 0.
void EndWithLayer(TagMapState& s, int32_t skipMode, int32_t layer) {
    // Heights are not touched here; the idle step brings them to the new layer's values on the
    // next frame.
    if (!StepEffectEnded(s, skipMode)) return;
    if (layer >= 0) s.layer = static_cast<uint8_t>(layer);
    s.pendingAction = 0;
}

void RunStep(TagDun* tag, TagMapState& s, RobotGroupRecord* record, int32_t skipMode) {
    const int32_t step = s.pendingAction;
    if (const LayerEffectStart* start = FindLayerEffectStart(step)) {
        // Without a free slot neither the layer nor the step changes, so the same start is tried
        // again next frame.
        if (!StartStepEffect(s, start->effect, false, skipMode)) return;
        if (start->layer >= 0) s.layer = static_cast<uint8_t>(start->layer);
        s.pendingAction = static_cast<uint8_t>(start->next);
        return;
    }
    switch (step) {
        case 0:
            // An idle squad takes its layer's heights every frame, which completes a height change
            // that its effect cut short. The test keeps the table index in range.
            if (s.layer <= 3) SetLayerHeights(s, s.layer);
            return;
        case 1:
            // A plain wait: a counter of 3 ends on the third frame, a counter of 0 on the first.
            if (Counter(s) > 0) --Counter(s);
            if (Counter(s) == 0) s.pendingAction = 0;
            return;
        case kMapEffectRouteMove: RouteMoveStep(tag, s, skipMode); return;
        case kMapEffectPointWalk:
        case kMapEffectPointWalkOffset: PointWalkStep(tag, s, step); return;
        case kMapEffectWarp:
            // The warp runs 6, 7, 8, 9 and then 0: departure effect, hiding and moving the squad,
            // arrival effect, showing it. Step 10 comes in between when the squad has to change to
            // layer 2.
            RequestMapCameraMove(s.x, s.y, 0, kCameraStepMode);
            s.pendingAction = 6;
            return;
        case 6:
            if (StartStepEffect(s, CurrentWarp().departure, true, skipMode)) s.pendingAction = 7;
            return;
        case 7:
            if (StepEffectFrame(s) >= CurrentWarp().hideFrame) SetVisible(s, false);
            if (!StepEffectEnded(s, skipMode)) return;
            RequestMapCameraMove(DestinationX(s), DestinationY(s), 0, kCameraStepMode);
            // The squad moves only after the departure effect has ended. The terrain test below
            // reads the new cell, so it must come after this line.
            PlaceAtCell(tag, DestinationX(s), DestinationY(s));
            FollowCursorAgain(s);
            if (s.layer == 2 && TerrainClassAt(s) == 1) SetUnitLayer(tag, 1);
            s.pendingAction = 8;
            return;
        case 8:
            if (StartStepEffect(s, CurrentWarp().arrival, true, skipMode)) s.pendingAction = 9;
            return;
        case 9:
            if (StepEffectFrame(s) >= CurrentWarp().showFrame) SetVisible(s, true);
            if (!StepEffectEnded(s, skipMode)) return;
            if (s.layer == 1 && TerrainClassAt(s) == 0) {
                // Retried next frame while no slot is free.
                if (StartStepEffect(s, kEffectTakeOff, true, skipMode)) s.pendingAction = 10;
                return;
            }
            s.pendingAction = 0;
            return;
        case 10:
        case 39:
        case 43:
        case 45: EndWithLayer(s, skipMode, 2); return;
        case kMapEffectRemoval:
        case kMapEffectRemovalB:
            // The two removals differ in their effect and waiting step, and both meet in step 13.
            if (StartStepEffect(s, step == kMapEffectRemoval ? kEffectRemoval : kEffectRemovalB, true, skipMode)) {
                s.pendingAction = step == kMapEffectRemoval ? 12 : 15;
            }
            return;
        case 12:
        case 15:
            if (StepEffectFrame(s) >= kHideFromFrame) SetVisible(s, false);
            if (StepEffectEnded(s, skipMode)) s.pendingAction = 13;
            return;
        case 13:
            // The squad is only marked as removed here; it stays in the list as far as this
            // sequence goes.
            Removed(s) = 1;
            s.pendingAction = 0;
            return;
        case kMapEffectShotDown:
        case kMapEffectShotDownB: {
            const int32_t next = step == kMapEffectShotDown ? 17 : 20;
            if (skipMode == kSkipAll) {
                // Clearing the slot keeps the waiting step from touching an effect left over from
                // an earlier step.
                SetEffectSlot(s, -1);
                s.pendingAction = static_cast<uint8_t>(next);
            } else if (StartStepEffect(s, step == kMapEffectShotDown ? kEffectRemovalB : kEffectRemoval, true,
                                       skipMode)) {
                s.pendingAction = static_cast<uint8_t>(next);
            }
            return;
        }
        case 17:
        case 20: ShotDownWait(tag, s, record, skipMode); return;
        case 18: AfterShotDownShow(tag, s, record); return;
        case kMapEffectAppearance: {
            SetVisible(s, false);
            // Sides 0 to 15 fall into four groups of four and higher sides share the last: side 5
            // is group 1 and gets effect 6, side 20 is group 3 and gets effect 5.
            const int32_t group = s.side < 16 ? s.side / 4 : 3;
            if (StartStepEffect(s, kAppearanceEffects[group], true, skipMode)) {
                s.pendingAction = 22;
            } else {
                // Without an effect the squad is shown as at its end: whoever waits for the appearance goes on.
                SetEffectSlot(s, -1);
                SetVisible(s, true);
                s.pendingAction = 0;
            }
            return;
        }
        case 22:
            if (StepEffectFrame(s) >= kAppearFromFrame) SetVisible(s, true);
            if (StepEffectEnded(s, skipMode)) s.pendingAction = 0;
            return;
        case 24:
        case 34:
            // The squad sinks by one a frame, but the effect's end decides when the step is over;
            // a remaining difference is closed by step 0.
            if (s.layerHeight > kLayerHeightOffset[0]) --s.layerHeight;
            if (StepEffectEnded(s, skipMode)) s.pendingAction = 0;
            return;
        case 26:
            // The height must reach 0 before the effect's end is looked at, so a short effect
            // cannot cut the movement off.
            if (s.layerHeight != 0) {
                StepHeight(s.layerHeight, 1, 0);
                return;
            }
            EndWithLayer(s, skipMode, 1);
            return;
        case 38:
        case 41: EndWithLayer(s, skipMode, 1); return;
        case 28:
            StepHeight(s.layerHeight, 4, kLayerHeightOffset[2]);
            StepHeight(s.layerOffset2, 4, kLayerShadowOffset[2]);
            // Step 27 has already set the layer, so only the step is ended here.
            EndWithLayer(s, skipMode, -1);
            return;
        case 30:
            StepHeight(s.layerHeight, 4, kLayerHeightOffset[0]);
            StepHeight(s.layerOffset2, 4, kLayerShadowOffset[0]);
            EndWithLayer(s, skipMode, 0);
            return;
        case 32:
            // As in step 26, the height change comes first: layer 3 is set only once the squad has
            // reached its height.
            if (s.layerHeight < kLayerHeightOffset[3]) {
                ++s.layerHeight;
                return;
            }
            EndWithLayer(s, skipMode, 3);
            return;
        case 47: EndWithLayer(s, skipMode, 3); return;
        case 36: EndWithLayer(s, skipMode, -1); return;
        case kMapEffectShake:
        case kMapEffectShakeB:
            if (!ShakeStep(s, step)) s.pendingAction = 0;
            return;
        case kMapEffectActionEndMark:
        case kMapEffectComboMark:
            // The icon row is the combo count less one, so a count of 1 gives row 0; the lower
            // limit keeps a count of 0 from giving -1.
            ResetMarkFade(step == kMapEffectComboMark ? std::max(GetComboCount() - 1, 0) : 0);
            s.pendingAction = step == kMapEffectComboMark ? 53 : 51;
            return;
        case 51:
        case 53:
            if (!StepMarkFade()) s.pendingAction = 0;
            return;
        case kMapEffectInstantMove: InstantMove(tag, s, skipMode); return;
        case 55:
            // The countdown is shared and InstantMove sets it to 15, so the step ends on its 15th
            // frame.
            if (--g_shared.instantMoveCountdown <= 0) {
                g_shared.instantMoveCountdown = 0;
                s.pendingAction = 0;
            }
            return;
        default:
            // No such step (a damaged save image): the squad goes idle rather than hold the map sequence for ever.
            s.pendingAction = 0;
            return;
    }
}

bool KeepsItsOwnPosition(int32_t step) {
    return IsMovingMapEffectStep(step) || step == kMapEffectShake || step == kMapEffectShakeB;
}

}  // namespace

void UnitMapEffectStep(TagDun* tag, TagMapState& state, RobotGroupRecord* groupRecord) {
    if (tag == nullptr) return;
    RunStep(tag, state, groupRecord, GetSkipMode());
    // The step is read again after it ran. A move or shake that has just ended is therefore put on
    // its cell's centre in the same frame, without a leftover offset.
    if (!KeepsItsOwnPosition(state.pendingAction)) PlaceAtCellCentre(state);
}

void UpdateUnitMapEffects() {
    for (TagDun* tag : rask::mt::TagsInList(rask::mt::AllTagList())) {
        const vela::mt::Coordinator* lead = tag->Unit();
        if (lead == nullptr || lead->robot == nullptr) continue;
        TagMapState& state = tag->State();
        // The shown slot can be empty; the record is then null, which the shot-down steps accept.
        const vela::mt::Coordinator* shown = TagDun::GetSlot(tag, ShownUnit(state));
        UnitMapEffectStep(tag, state, shown != nullptr ? shown->GetGroupRecord() : nullptr);
    }
}

void SetMapEffectStep(TagDun* tag, int32_t step) {
    // Only the step is written. Steps that read the counter, destination or shake byte use what
    // the state holds, so these have to be set as well.
    if (tag != nullptr) tag->State().pendingAction = static_cast<uint8_t>(step);
}

// No squad reads as idle, so a caller waiting for step 0 does not wait for ever.
int32_t GetMapEffectStep(const TagDun* tag) { return tag != nullptr ? tag->State().pendingAction : 0; }

int32_t CountUnitsInMapEffect() {
    int32_t count = 0;
    for (TagDun* tag : rask::mt::TagsInList(rask::mt::AllTagList())) {
        if (tag->State().pendingAction != 0) ++count;
    }
    return count;
}

// Starts a move by setting the first step; UnitMapEffectStep carries it out over the following
// frames. The old route is dropped first, and the destination is written before the step because
// the warp and instant move read it from the state.
void StartUnitMoveEx(TagDun* tag, int32_t x, int32_t y, int32_t speed, int32_t kind, uint32_t flags) {
    if (tag == nullptr) return;
    TagMapState& s = tag->State();
    g_shared.lastMoved = &s;
    ClearUnitRoute(tag);
    DestinationX(s) = static_cast<int16_t>(x);
    DestinationY(s) = static_cast<int16_t>(y);
    if ((flags & kUnitMoveKeepFacing) == 0) s.facing = static_cast<uint8_t>(DirectionToCell(tag, x, y));
    if ((flags & kUnitMoveTurboSkip) != 0 && GetInputManager().IsHeld(kActionEnemyMoveTurbo)) {
        s.pendingAction = kMapEffectInstantMove;
        // Returns before the camera is touched, so neither the camera nor the squad's follow mark
        // changes for an instant move.
        return;
    }
    if (kind == kUnitMoveWarp || kind == kUnitMoveWarpSlow) {
        g_shared.warpVariant = kind == kUnitMoveWarpSlow ? 2 : 1;
        s.pendingAction = kMapEffectWarp;
    } else {
        const vela::mt::Coordinator* unit = tag->Unit();
        // The speed-up part triples the speed, 4 becoming 12, except while an event runs.
        const int32_t routeSpeed = UnitHasSpeedUpPart(unit) && !IsEventRunning() ? speed * 3 : speed;
        const uint32_t routeFlags = ((flags & kUnitMoveRouteKeepsFacing) != 0 ? kRouteKeepFacing : 0) |
                                    (flags & (kRouteDirect | kRouteCrossAll));  // the event layer's route options
        // When no route can be built the step and the camera stay as they were, but the
        // destination, the facing and the last moved squad have already changed.
        if (!BuildUnitRoute(tag, x, y, routeSpeed, routeFlags)) return;
        s.pendingAction = kMapEffectRouteMove;
    }
    MapCameraCtrl* camera = GetMapCamera();
    if ((flags & kUnitMoveCameraFollows) != 0) {
        if (camera != nullptr) camera->FollowUnit(&s);
        // The mark is set even without a camera; FollowCursorAgain checks for one itself at the
        // end.
        CameraFollows(s) = 1;
    } else {
        CameraFollows(s) = 0;
    }
}

void StartUnitMove(TagDun* tag, int32_t x, int32_t y, int32_t speed, int32_t cameraFollows, int32_t turboSkip,
                   int32_t warpKind, int32_t keepFacing) {
    int32_t kind = kUnitMoveRoute;
    if (warpKind == 2) kind = kUnitMoveWarp;
    if (warpKind == 3) kind = kUnitMoveWarpSlow;
    uint32_t flags = 0;
    if (cameraFollows != 0) flags |= kUnitMoveCameraFollows;
    if (turboSkip != 0) flags |= kUnitMoveTurboSkip;
    // This flag concerns the facing along the route; the turn towards the destination at the start
    // has its own flag, which this form does not set.
    if (keepFacing != 0) flags |= kUnitMoveRouteKeepsFacing;
    StartUnitMoveEx(tag, x, y, speed, kind, flags);
}

TagMapState* GetLastMovedMapState() { return g_shared.lastMoved; }

void ReleaseTagRoute(TagDun* tag) { FreeUnitRoute(tag); }

void SetUnitLayer(TagDun* tag, int32_t layer) {
    if (tag == nullptr || layer < 0 || layer > 3) return;
    tag->State().layer = static_cast<uint8_t>(layer);
    // The second height value is not set here; an idle squad gets it from step 0 on its next
    // frame.
    tag->State().layerHeight = kLayerHeightOffset[layer];
}

void ResetMapEffects() {
    // Drops the pointer to the last moved squad along with the countdown and warp variant. The
    // squads' own steps are left alone.
    g_shared = MapEffectShared{};
    ResetMarkFade(0);
}
