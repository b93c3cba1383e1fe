// The player's map markers ("Marker" pressed and held on the cursor cell) and the skill area of the squad under the
// cursor.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "data/records/pilot_data.h"
#include "data/squads/tag_dun.h"
#include "map/geometry/unit_grid.h"
#include "data/onmap/map_grid.h"
#include "map/map_markers.h"
#include "map/map_world.h"
#include "data/providers/unit_map_effects.h"
#include "map/providers/event_stage_record.h"

namespace {

using MarkerCells = std::vector<std::pair<int, int>>;

MarkerCells MarkerList() {
    MarkerCells cells;
    for (const MapMarker& marker : GetEventStageRecord().markers) {
        if (marker.x != kEmptyMapMarker) cells.emplace_back(marker.x, marker.y);
    }
    return cells;
}

MarkerCells HighlightCells(int32_t highlight) {
    MarkerCells cells;
    for (const MapHighlightCell& cell : GetMapAreaHighlight(highlight).Cells()) cells.emplace_back(cell.x, cell.y);
    return cells;
}

class MapMarkersTest : public maptest::MapWorld {
protected:
    void SetUp() override {
        MapWorld::SetUp();
        ResetEventStageRecord();
        GetInputManager().SetEnabled(true);
        Release();
    }
    void TearDown() override {
        Release();
        ResetEventStageRecord();
        MapWorld::TearDown();
    }

    static void Release() {
        GetInputManager().held = 0;
        GetInputManager().triggered = 0;
    }
    // A frame with "Marker" pressed on the cell.
    static int32_t Press(int32_t x, int32_t y) {
        SetMapCursorCell(x, y);
        GetInputManager().triggered = uint64_t{1} << kActionMarker;
        GetInputManager().held = uint64_t{1} << kActionMarker;
        const int32_t changed = UpdateMarkers();
        Release();
        return changed;
    }
    // A frame with "Marker" held since an earlier frame.
    static int32_t Hold() {
        GetInputManager().triggered = 0;
        GetInputManager().held = uint64_t{1} << kActionMarker;
        return UpdateMarkers();
    }
};

TEST_F(MapMarkersTest, APressTogglesTheCursorCellsMarkerClosingTheGapAndANinthDropsTheOldest) {
    struct Case {
        const char* name;
        MarkerCells presses;
        MarkerCells markers;
    };
    const Case cases[] = {
        {"three cells in order", {{1, 1}, {2, 2}, {3, 3}}, {{1, 1}, {2, 2}, {3, 3}}},
        {"the middle one again: removed, the gap closed", {{1, 1}, {2, 2}, {3, 3}, {2, 2}}, {{1, 1}, {3, 3}}},
        {"after a removal the next one fills the end", {{1, 1}, {2, 2}, {1, 1}, {4, 0}}, {{2, 2}, {4, 0}}},
        {"the ninth drops the oldest",
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}},
         {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}}},
        {"eight then one of them again: seven left",
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {7, 0}},
         {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetEventStageRecord();
        for (const auto& [x, y] : c.presses) EXPECT_EQ(Press(x, y), 1);
        EXPECT_EQ(MarkerList(), c.markers);
        EXPECT_EQ(HighlightCells(kMarkerHighlight), c.markers) << "the marker highlight is rebuilt";
        // Emptied entries stand behind the filled ones.
        const MapMarker* markers = GetEventStageRecord().markers;
        for (size_t i = c.markers.size(); i < kMapMarkerCount; ++i) EXPECT_EQ(markers[i].x, kEmptyMapMarker) << i;
    }
}

TEST_F(MapMarkersTest, HoldingMarkerForSixtyFramesClearsThemAll) {
    for (int x = 0; x < 8; ++x) Press(x, 3);
    // The press of the hold toggles the cursor cell first: (5, 3) is removed.
    EXPECT_EQ(Press(5, 3), 1);
    EXPECT_EQ(MarkerList().size(), 7u);
    for (int frame = 1; frame < kMarkerClearHoldFrames; ++frame) ASSERT_EQ(Hold(), 0) << frame;
    EXPECT_EQ(MarkerHoldFrames(), 59);
    EXPECT_EQ(MarkerList().size(), 7u);
    EXPECT_EQ(Hold(), 1);
    EXPECT_TRUE(MarkerList().empty());
    EXPECT_TRUE(HighlightCells(kMarkerHighlight).empty());
    EXPECT_EQ(MarkerHoldFrames(), 0);

    // A release starts the count again.
    Press(2, 2);
    for (int frame = 1; frame < 50; ++frame) Hold();
    Release();
    EXPECT_EQ(UpdateMarkers(), 0);
    for (int frame = 1; frame < 50; ++frame) EXPECT_EQ(Hold(), 0);
    EXPECT_EQ(MarkerList(), (MarkerCells{{2, 2}}));

    // Hiding the markers empties the highlight, forgets the hold and keeps the list; showing fills it again.
    HideMarkers();
    EXPECT_EQ(MarkerHoldFrames(), 0);
    EXPECT_TRUE(HighlightCells(kMarkerHighlight).empty());
    ShowMarkers();
    EXPECT_EQ(HighlightCells(kMarkerHighlight), (MarkerCells{{2, 2}}));
}

class CursorUnitRangeTest : public maptest::MapWorld {
protected:
    // A squad whose pilot has the commanding skill at the level (0: none).
    rask::mt::TagDun* Commander(int16_t x, int16_t y, uint8_t level) {
        rask::mt::TagDun* tag = Squad(0, x, y);
        if (level > 0) tag->Unit()->pilot->data->effectiveSkills[0] = SkillEntry{static_cast<uint8_t>(86 + level), 0, level, 0};
        MarkUnitGridOutOfDate();
        return tag;
    }
    static MarkerCells Shown() {
        MarkerCells cells = HighlightCells(kCursorRangeHighlight);
        std::sort(cells.begin(), cells.end());
        return cells;
    }
    static void MoveTo(rask::mt::TagDun* tag, int16_t x, int16_t y) {
        tag->State().x = x;
        tag->State().y = y;
        MarkUnitGridOutOfDate();
    }
};

TEST_F(CursorUnitRangeTest, TheSkillAreaOfTheSquadUnderTheCursorAndWhenItIsNotRebuilt) {
    rask::mt::TagDun* commander = Commander(10, 8, 2);
    SetMapCursorCell(10, 8);
    UpdateCursorUnitRange();
    // Level 2: radius 3, the rings 1 to 3 around the cell: 4 + 8 + 12 cells, not the squad's own.
    MarkerCells shown = Shown();
    EXPECT_EQ(shown.size(), 24u);
    EXPECT_TRUE(std::ranges::binary_search(shown, std::pair{13, 8}));
    EXPECT_TRUE(std::ranges::binary_search(shown, std::pair{9, 6}));
    EXPECT_FALSE(std::ranges::binary_search(shown, std::pair{14, 8}));
    EXPECT_FALSE(std::ranges::binary_search(shown, std::pair{10, 8}));

    // The same squad on the same cell: the highlight is left as it is (not rebuilt).
    GetMapAreaHighlight(kCursorRangeHighlight).Clear();
    UpdateCursorUnitRange();
    EXPECT_TRUE(Shown().empty());

    // The same squad on another cell: rebuilt there, clipped by the map's corner.
    MoveTo(commander, 0, 1);
    SetMapCursorCell(0, 1);
    UpdateCursorUnitRange();
    EXPECT_EQ(Shown().size(), 12u) << "rings 1..3 from (0, 1) on the map: 3 + 4 + 5";

    // Another squad on the move: forgotten, nothing shown; once it stands still it is shown.
    rask::mt::TagDun* moving = Commander(5, 5, 1);
    SetMapEffectStep(moving, kMapEffectRouteMove);
    SetMapCursorCell(5, 5);
    UpdateCursorUnitRange();
    EXPECT_TRUE(Shown().empty());
    SetMapEffectStep(moving, 0);
    UpdateCursorUnitRange();
    EXPECT_EQ(Shown().size(), 12u) << "level 1: radius 2";

    // A squad without the skill, then an empty cell: cleared.
    Commander(7, 7, 0);
    SetMapCursorCell(7, 7);
    UpdateCursorUnitRange();
    EXPECT_TRUE(Shown().empty());
    SetMapCursorCell(5, 5);
    UpdateCursorUnitRange();
    EXPECT_EQ(Shown().size(), 12u) << "the squad left before is shown again";
    SetMapCursorCell(20, 2);
    UpdateCursorUnitRange();
    EXPECT_TRUE(Shown().empty());
}

}  // namespace
