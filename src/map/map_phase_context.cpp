// The map phase's one record of globals.
#include "map/map_phase_context.h"

#include "data/squads/map_cursor.h"
#include "map/camera/map_camera_ctrl.h"
#include "map/movement/move_range.h"
#include "map/movement/unit_route.h"
#include "map/map_markers.h"
#include "data/providers/unit_map_effects.h"

namespace {

// Capacities of the five highlights, in drawing order.
constexpr std::array<uint16_t, kMapHighlightCount> kHighlightCapacities = {1024, 128, 64, 8, 128};

// Works on its own static object and not through GetMapPhaseContext, which is still initialising
// its reference at this point and must not be entered again.
MapPhaseContext& BuildMapPhaseContext() {
    static MapPhaseContext context;
    for (size_t i = 0; i < context.highlights.size(); ++i) context.highlights[i].Reset(kHighlightCapacities[i]);
    return context;
}

}  // namespace

// The static reference makes the build run once, at the first call. Running it again would empty
// the highlights.
MapPhaseContext& GetMapPhaseContext() {
    static MapPhaseContext& context = BuildMapPhaseContext();
    return context;
}

MapSequenceContext& GetMapSequenceContext() { return GetMapPhaseContext().sequence; }
MapGrid& GetMapGrid() {
    MapPhaseContext& context = GetMapPhaseContext();
    // The attack marks are written into the grid before it is handed out, so a caller reads
    // current bytes. GetMapGridUnsettled skips this step.
    context.attackMarks.Settle(context.grid);
    return context.grid;
}

MapGrid& GetMapGridUnsettled() { return GetMapPhaseContext().grid; }
AttackMarks& GetAttackMarks() { return GetMapPhaseContext().attackMarks; }

bool IsCellAttackMarked(int32_t x, int32_t y) {
    const MapPhaseContext& context = GetMapPhaseContext();
    // Asks the marks directly, so nothing has to be settled. The bounds test comes first and a
    // cell outside the map counts as not marked.
    return context.grid.Contains(x, y) && context.attackMarks.IsMarked(context.grid, x, y);
}

MapAreaHighlight& GetMapAreaHighlight(int32_t n) {
    MapPhaseContext& context = GetMapPhaseContext();
    // A number out of range falls back to highlight 0, so the caller gets a valid reference in
    // every case.
    return context.highlights[static_cast<size_t>(n >= 0 && n < kMapHighlightCount ? n : 0)];
}

void ClearMapOverlay() {
    constexpr int32_t kOverlayColourRow = 6;
    MapAreaHighlight& overlay = GetMapAreaHighlight(kScriptAreaHighlight);
    overlay.Clear();
    overlay.SetColour(kOverlayColourRow);
}

// Clamps the size to the map's limits and clears the whole cell array, not just the cells inside
// the new size. The unit grid is left as it is; ResetMapPhaseContext empties that itself.
void ResetMapCellGrid(uint16_t width, uint16_t height) {
    MapPhaseContext& context = GetMapPhaseContext();
    context.grid.width = width > kMapMaxWidth ? kMapMaxWidth : width;
    context.grid.height = height > kMapMaxHeight ? kMapMaxHeight : height;
    for (MapCell& cell : context.grid.cells) cell = MapCell{};
    // Marks not yet written belong to the old cells and must not reach the cleared grid at the
    // next settle.
    context.attackMarks.Forget();
    context.terrainEntries.clear();
    context.mixedTerrain = false;
}

void ResetMapPhaseContext() {
    MapPhaseContext& context = GetMapPhaseContext();
    context.mapActive = false;
    context.sequence = MapSequenceContext{};
    context.heldDirectionFrames = 0;
    ResetMapCellGrid(0, 0);
    context.unitGrid.fill(nullptr);
    context.unitGridStride = 0;
    for (size_t i = 0; i < context.highlights.size(); ++i) context.highlights[i].Reset(kHighlightCapacities[i]);
    context.cursorMarker = CursorMarker{};
    context.cursorX = 0;
    context.cursorY = 0;
    // These four keep their state outside the record, so resetting the record's fields does not
    // reach them.
    ResetMoveRanges();
    ResetMovementJobs();
    ResetMapEffects();
    ResetMapMarkerState();
}

void SetMapCursorCell(int32_t x, int32_t y) {
    // With a camera the cell goes out as a request and the record's own cursorX and cursorY stay
    // unchanged. GetMapCursorCell makes the same choice, so both use the same source.
    if (MapCameraCtrl* camera = GetMapCamera()) {
        camera->Request(kCameraCursorCell, 1, MapCameraArgs::Cell(static_cast<int16_t>(x), static_cast<int16_t>(y)));
        return;
    }
    GetMapPhaseContext().cursorX = x;
    GetMapPhaseContext().cursorY = y;
}

void GetMapCursorCell(int32_t& x, int32_t& y) {
    if (const MapCameraCtrl* camera = GetMapCamera()) {
        x = camera->cursorCellX;
        y = camera->cursorCellY;
        return;
    }
    x = GetMapPhaseContext().cursorX;
    y = GetMapPhaseContext().cursorY;
}
