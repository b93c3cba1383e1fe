// The event layer's map set-up, map change, display switch and zoom presets.
#include "script/script_map_view.h"

#include <algorithm>

#include "data/lists/unit_list_mng.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_membership.h"
#include "data/squads/tag_registry.h"
#include "draw2d/effect/effect_slots.h"
#include "draw2d/frame2d.h"
#include "map/map_camera.h"
#include "data/onmap/map_grid.h"
#include "draw2d/providers/map_loop.h"
#include "map/view/map_view.h"
#include "script/event_view_record.h"
#include "script/lua/lua_host.h"
#include "data/providers/placement_search.h"
#include "script/script_camera.h"

namespace {

// Frames shown with the old view before a new one replaces it.
constexpr int kMapSetUpFlushFrames = 4;
// Move kinds 0 to 3 are passed on by SetMapZoomPreset; a kind of 4 or more, or a negative one,
// becomes 0.
constexpr int32_t kZoomMoveKinds = 4;
constexpr int16_t kNoTargetCell = -1;

// The map change that scripts asked for, until its poll has made it.
struct MapChangeRequest {
    int32_t mapNumber = 0;
    // Polls left until the change. StepMapChange takes one off before it tests: from 6, the polls
    // see 5, 4, 3, 2, 1 and stay busy, and the sixth sees 0 and makes the change.
    int32_t countdown = 0;
    int16_t x = kNoTargetCell;
    int16_t y = kNoTargetCell;
    bool relayout = false;
};

MapChangeRequest g_mapChange;

// The old view hidden, four frames flushed and the view drawn once more, as before a map is replaced.
void FlushOldMapView() {
    HideMapView();
    for (int i = 0; i < kMapSetUpFlushFrames; ++i) {
        EndFrame2DScaled();
        ResetFrame2DState();
    }
    DrawMapView();
    ResetEffectScreenFlag();
}

void CreateScriptMapView(int32_t mapNumber) {
    mapview::CreateMapView(mapNumber);
    ClearMapOverlay();
}

uint8_t PollMapChange(TQLuaMng*) { return StepMapChange() ? kContinuationWaiting : 0; }

// The layer the tag's cell asks for, applied; whether it changed.
bool RelayerTag(rask::mt::TagDun* tag) {
    // Read before the position is set again, as that call may write a new layer. The cell itself
    // stays the same here, so a difference can only come from the layer.
    const uint8_t before = tag->State().layer;
    rask::mt::SetTagMapPosition(tag, tag->State().x, tag->State().y);
    return tag->State().layer != before;
}

}  // namespace

const ScriptContinuation kMapChangeWait{PollMapChange};

int32_t ValidMapNumber(int32_t mapNumber) {
    return mapNumber >= kFirstMapNumber && mapNumber <= kLastMapNumber ? mapNumber : kFallbackMapNumber;
}

ScriptMapViewState& GetScriptMapViewState() { return GetEventViewRecord().mapView; }

void ResetScriptMapViewState() {
    GetScriptMapViewState() = ScriptMapViewState{};
    // A change that was asked for but not yet made is dropped too, so its map number and target
    // cell do not outlive the reset.
    g_mapChange = MapChangeRequest{};
}

void SetMapDisplay(bool on) {
    // Without a camera the stored flag stays as it was too, so a caller that wants the flag
    // changed has to create the view first.
    if (GetMapCamera() == nullptr) return;
    if (on) {
        GetScriptMapViewState().flags |= kEventViewMapShown;
        ShowMapView();
    } else {
        GetScriptMapViewState().flags &= ~kEventViewMapShown;
        HideMapView();
    }
}

bool IsMapViewActive() { return GetMapCamera() != nullptr && !mapview::IsMapViewHidden(); }

void InitMapView(int32_t mapNumber) {
    if (GetMapCamera() != nullptr) FlushOldMapView();
    CreateScriptMapView(mapNumber);
}

void SetUpSavedMapView() {
    ScriptMapViewState& state = GetScriptMapViewState();
    // Tested before the number is validated: ValidMapNumber would turn 0 into map 57 and set up a
    // map that the record never named.
    if (state.mapNumber <= 0) return;
    state.mapNumber = ValidMapNumber(state.mapNumber);
    InitMapView(state.mapNumber);
}

int32_t MapZoomForPreset(int32_t preset) {
    // The multiplication comes before the integer division. The 45056 between the ends makes
    // eleven steps of exactly 4096, so preset 2 gives 24576, while preset 0 is clamped to 1 and
    // gives 20480.
    const int32_t p = std::clamp(preset, kFirstZoomPreset, kLastZoomPreset);
    return kMapZoomFarthest + (p - 1) * (kMapZoomClosest - kMapZoomFarthest) / (kLastZoomPreset - 1);
}

void SetMapZoomPreset(int32_t preset, int32_t kind) {
    MapCameraCtrl::SetZoom(GetMapCamera(), MapZoomForPreset(preset), kind >= 0 && kind < kZoomMoveKinds ? kind : 0);
}

void SetUpScriptMap(int32_t mapNumber) {
    GetScriptMapViewState().mapNumber = ValidMapNumber(mapNumber);
    InitMapView(GetScriptMapViewState().mapNumber);
    // This has to follow InitMapView, since SetMapDisplay does nothing until a camera exists.
    SetMapDisplay(false);
    SetMapCursorVisible(false);
}

void StartMapChange(int32_t mapNumber, int32_t x, int32_t y, bool relayout) {
    GetScriptMapViewState().mapNumber = ValidMapNumber(mapNumber);
    // The validated number is copied into the request. A second call before the poll has made the
    // change replaces the first request and starts the countdown again.
    g_mapChange = MapChangeRequest{GetScriptMapViewState().mapNumber, kMapChangeCountdown, static_cast<int16_t>(x),
                                   static_cast<int16_t>(y), relayout};
    HideMapView();
}

bool StepMapChange() {
    if (--g_mapChange.countdown > 0) return true;
    DrawMapView();
    if (GetMapCamera() != nullptr) FlushOldMapView();
    CreateScriptMapView(g_mapChange.mapNumber);
    // Done after the new view is created, because the tags are checked against the cells of the
    // map they now stand on.
    if (g_mapChange.relayout) RelayoutTagsOnMap(rask::mt::InPlayTagList());
    if (MapCameraCtrl* camera = GetMapCamera()) {
        SetMapDisplay(false);
        // Zero is a valid coordinate; one negative coordinate is enough to leave out the jump.
        if (g_mapChange.x >= 0 && g_mapChange.y >= 0) {
            ApplyCameraSpeedIndex(1);
            camera->RequestMove(g_mapChange.x, g_mapChange.y, 0, kCameraJump);
            camera->ApplyNow();
        }
    }
    vela::mt::MarkUnitListsDirty();
    return false;
}

int32_t RelayoutTagsOnMap(const TagListMng& list) {
    // The placement search relies on this bitmap, so it is built before the first tag is looked
    // at.
    BuildBlockedCellBitmap();
    int32_t count = 0;
    list.ForEachInPlace([&count](rask::mt::TagDun* tag) {
        if (tag == nullptr) return false;
        TagMapState& state = tag->State();
        bool moved = false;
        // Bit 1 of the cell's flags (kCellLowTerrain) is what the placement search takes as impassable.
        const MapCell* cell = GetMapGrid().At(state.x, state.y);
        // A tag whose position has no grid cell is not moved; it still goes through the layer step
        // below.
        if (state.carrierLink == -1 && cell != nullptr && (cell->flags & kCellLowTerrain) != 0) {
            int32_t x = state.x;
            int32_t y = state.y;
            bool changed = false;
            if (FindNearestFreeCell(x, y, &changed) && changed) {
                rask::mt::SetTagMapPosition(tag, static_cast<int16_t>(x), static_cast<int16_t>(y));
                vela::mt::MarkUnitListsDirty();
                // The cell just taken is entered in the search data, so that a later tag in the
                // same walk is not given it as well.
                AddEmptySearchCell(x, y);
                moved = true;
            }
        }
        // RelayerTag must stand first: with `moved` in front, the short circuit would skip the
        // layer update for the tags that were just moved. A tag that both moved and changed layer
        // counts once.
        if (RelayerTag(tag) || moved) ++count;
        return false;
    });
    return count;
}
