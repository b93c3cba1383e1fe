/*
 * Edits the player's marker list on a press or a long hold, and tracks the squad under the cursor
 * to show its skill area. The list lives in the event stage record and is kept packed, oldest
 * first, with the empty entries at the end; UpdateMarkers changes it and the marker highlight is
 * refilled or emptied to match. The skill area works from g_cursorRange, the squad and cell last
 * shown: UpdateCursorUnitRange must store the cell there before it calls ShowUnitRangeAt, which
 * takes its centre from it.
 */
#include "map/map_markers.h"

#include <algorithm>
#include <array>

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "data/coordinator.h"
#include "data/squads/map_cursor.h"
#include "data/squads/tag_dun.h"
#include "data/onmap/map_grid.h"
#include "data/providers/unit_map_effects.h"
#include "rules/pilots/pilot_skills.h"
#include "rules/ranges/range_cells.h"
#include "map/providers/event_stage_record.h"

namespace {

struct CursorRange {
    // Only compared by address to tell whether the squad changed; it is not owned and not read
    // through.
    const vela::mt::Coordinator* unit = nullptr;
    int16_t x = 0;
    int16_t y = 0;
};

int32_t g_markerHoldFrames = 0;
CursorRange g_cursorRange;

// The cursor-range highlight holds 64 cells: a radius-5 area lists 60.
constexpr size_t kCursorRangeCells = 64;

MapAreaHighlight& MarkerHighlight() { return GetMapAreaHighlight(kMarkerHighlight); }
MapAreaHighlight& CursorRangeHighlight() { return GetMapAreaHighlight(kCursorRangeHighlight); }

// The column alone tells an empty entry, so kEmptyMapMarker can never be the column of a real
// marker.
bool IsMarkerFilled(const MapMarker& marker) { return marker.x != kEmptyMapMarker; }

// Removes entry `index`: the entries after it move one place forward and the last becomes empty.
void RemoveMarkerAt(MapMarker (&markers)[kMapMarkerCount], int32_t index) {
    // Closing the gap keeps the list packed, which ToggleMarker relies on. For the last index the
    // copied range is empty and only the line below acts.
    std::copy(markers + index + 1, markers + kMapMarkerCount, markers + index);
    markers[kMapMarkerCount - 1] = MapMarker{};
}

void ToggleMarker(int32_t x, int32_t y) {
    MapMarker(&markers)[kMapMarkerCount] = GetEventStageRecord().markers;
    const MapMarker cell{static_cast<uint8_t>(x), static_cast<uint8_t>(y)};
    for (int32_t i = 0; i < kMapMarkerCount; ++i) {
        if (IsMarkerFilled(markers[i]) && markers[i].x == cell.x && markers[i].y == cell.y) {
            RemoveMarkerAt(markers, i);
            return;
        }
    }
    // In a packed list an empty last entry means there is room, so the search surely finds a
    // place: with three markers it stops at index 3.
    if (!IsMarkerFilled(markers[kMapMarkerCount - 1])) {
        *std::find_if_not(markers, markers + kMapMarkerCount, IsMarkerFilled) = cell;
        return;
    }
    // All entries are filled, so the oldest at index 0 goes and the freed last place takes the new
    // cell.
    RemoveMarkerAt(markers, 0);
    markers[kMapMarkerCount - 1] = cell;
}

}  // namespace

int32_t UpdateMarkers() {
    InputManager& input = GetInputManager();
    if (input.IsTriggered(kActionMarker)) {
        int32_t x = 0, y = 0;
        GetMapCursorCell(x, y);
        ToggleMarker(x, y);
        ShowMarkers();
        g_markerHoldFrames = 0;
        return 1;
    }
    if (input.IsHeld(kActionMarker)) {
        // The press frame set the counter to 0, so the 60th held frame after it clears the list,
        // including the marker that press may have added. Earlier frames report no change.
        if (++g_markerHoldFrames < kMarkerClearHoldFrames) return 0;
        MarkerHighlight().SetColour(kMarkerColourRow);
        MarkerHighlight().Clear();
        g_markerHoldFrames = 0;
        for (MapMarker& marker : GetEventStageRecord().markers) marker = MapMarker{};
        return 1;
    }
    g_markerHoldFrames = 0;
    return 0;
}

void ShowMarkers() {
    MapAreaHighlight& highlight = MarkerHighlight();
    highlight.SetColour(kMarkerColourRow);
    highlight.Clear();
    for (const MapMarker& marker : GetEventStageRecord().markers) {
        if (IsMarkerFilled(marker)) highlight.AddCell(marker.x, marker.y);
    }
}

void HideMarkers() {
    MarkerHighlight().Clear();
    g_markerHoldFrames = 0;
}

int32_t MarkerHoldFrames() { return g_markerHoldFrames; }

void UpdateCursorUnitRange() {
    int32_t x = 0, y = 0;
    GetMapCursorCell(x, y);
    rask::mt::TagDun* tag = GetUnitGridTag(x, y);
    const vela::mt::Coordinator* unit = tag != nullptr ? tag->Unit() : nullptr;
    const int32_t radius = GetUnitSkillAreaRange(unit);
    if (unit == nullptr || radius == 0) {
        ClearCursorUnitRange();
        return;
    }
    const TagMapState& state = tag->State();
    if (unit == g_cursorRange.unit) {
        if (state.x == g_cursorRange.x && state.y == g_cursorRange.y) return;
    } else {
        // A squad newly under the cursor is not stored while its effect step runs, so this test is
        // repeated each frame until the step is 0. A squad already shown skips it.
        if (GetMapEffectStep(tag) != 0) {
            ClearCursorUnitRange();
            return;
        }
        g_cursorRange.unit = unit;
    }
    g_cursorRange.x = state.x;
    g_cursorRange.y = state.y;
    const MapGrid& grid = GetMapGrid();
    ShowUnitRangeAt(radius, grid.width, grid.height);
}

void ClearCursorUnitRange() {
    // The cell may keep its old values: with no squad stored, the next one found takes the branch
    // for a new squad.
    g_cursorRange.unit = nullptr;
    CursorRangeHighlight().Clear();
}

void ShowUnitRangeAt(int32_t radius, int32_t width, int32_t height) {
    std::array<MapCellXY, kCursorRangeCells> cells{};
    const int32_t count =
        GetMapWeaponAreaCells(g_cursorRange.x, g_cursorRange.y, 1, radius, kAreaAroundUser, 0, 0, width, height, cells);
    MapAreaHighlight& highlight = CursorRangeHighlight();
    highlight.SetColour(kCursorRangeColourRow);
    highlight.Clear();
    for (int32_t i = 0; i < count; ++i) highlight.AddCell(cells[static_cast<size_t>(i)].x, cells[static_cast<size_t>(i)].y);
}

// Leaves the highlights alone; ResetMapPhaseContext has already reset them when it calls this.
void ResetMapMarkerState() {
    g_markerHoldFrames = 0;
    g_cursorRange = CursorRange{};
}
