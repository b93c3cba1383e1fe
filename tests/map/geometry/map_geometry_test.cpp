// Cells, pixels, world and screen; the cursor marker; the area highlights.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "data/squads/units_on_map.h"
#include "map/camera/map_camera_matrices.h"
#include "map/geometry/cursor_marker.h"
#include "map/geometry/map_geometry.h"
#include "map/geometry/unit_grid.h"
#include "map/map_world.h"

namespace {

using maptest::MapWorld;

class MapGeometryTest : public MapWorld {};

TEST_F(MapGeometryTest, CellsPixelsAndWorld) {
    const CellPoint cell = PixelToCell(127, 64);
    EXPECT_EQ(cell.x, 1);
    EXPECT_EQ(cell.y, 1);
    const PixelPoint centre = CellToPixel(3, 2);
    EXPECT_FLOAT_EQ(centre.x, 224);
    EXPECT_FLOAT_EQ(centre.y, 160);
    const MapVector world = PixelToWorld(centre.x, centre.y);
    EXPECT_FLOAT_EQ(world.x, 1.5f);
    EXPECT_FLOAT_EQ(world.z, 1.0f);
    MapVector v{9, 7, 9};
    CellToWorld(3, 2, v);
    EXPECT_FLOAT_EQ(v.x, 1.5f);
    EXPECT_FLOAT_EQ(v.y, 7.0f);
    EXPECT_FLOAT_EQ(v.z, 1.0f);
    const PixelPoint back = WorldToPixel(1.5f, 1.0f);
    EXPECT_FLOAT_EQ(back.x, 224);
    EXPECT_FLOAT_EQ(back.y, 160);
    EXPECT_FLOAT_EQ(WorldLengthToPixels(0.5f), 64);

    GetMapGrid().At(3, 2)->height = 6;
    float x = 0, h = 0, z = 0;
    GetMapCellWorldPosition(3, 2, x, h, z);
    EXPECT_FLOAT_EQ(x, 1.5f);
    EXPECT_FLOAT_EQ(h, 1.5f);
    EXPECT_FLOAT_EQ(z, 1.0f);
    EXPECT_FLOAT_EQ(GetMapCellHeight(3, 2), 1.5f);
    EXPECT_FLOAT_EQ(GetCellHeight(-1, 2), 0.0f);
}

TEST_F(MapGeometryTest, PickingInvertsTheProjection) {
    // A map view's camera looking at world (4, 0, 4).
    MapCamera& camera = CreateMapProjection(1).camera;
    camera.pose.lookAtX = 4.0f;
    camera.pose.lookAtZ = 4.0f;
    // Points on the ground and on a raised plane come back from their screen positions.
    for (const MapVector p : {MapVector{1.5f, 0, 1.0f}, MapVector{6.0f, 0, 3.5f}, MapVector{4.0f, 0, 4.0f}}) {
        const ScreenPoint s = WorldToScreen(p.x, 0, p.z);
        EXPECT_GT(s.depth, 0.0f);
        EXPECT_LT(s.depth, 1.0f);
        const MapVector g = ScreenToGround(s.x, s.y);
        EXPECT_NEAR(g.x, p.x, 1e-3);
        EXPECT_NEAR(g.z, p.z, 1e-3);
        const ScreenPoint raised = WorldToScreen(p.x, 2.0f, p.z);
        const MapVector r = ScreenToPlane(raised.x, raised.y, 8);
        EXPECT_NEAR(r.x, p.x, 1e-3);
        EXPECT_NEAR(r.z, p.z, 1e-3);
    }
    // The look-at point is in the middle of the screen; asking to show a pixel there gives that pixel.
    const ScreenPoint middle = WorldToScreen(4.0f, 0, 4.0f);
    EXPECT_NEAR(middle.x, 960, 0.5);
    EXPECT_NEAR(middle.y, 540, 0.5);
    const PixelPoint look = LookAtForScreenPosition(300, 200, middle.x, middle.y);
    EXPECT_NEAR(look.x, 300, 0.1);
    EXPECT_NEAR(look.y, 200, 0.1);
    ReleaseMapProjection();
}

TEST_F(MapGeometryTest, TheCursorMarkerKeepsItsCellAtACornerAndEasesOverASquad) {
    InitCursorMarker();
    UpdateCursorMarker(100, 70);  // cell (1, 1)
    EXPECT_EQ(GetCursorMarker().rememberedX, 1);
    EXPECT_EQ(GetCursorMarker().rememberedY, 1);
    // (128, 64) is a corner of cells (1, 0), (2, 0), (1, 1) and (2, 1): the marker stays on (1, 1).
    UpdateCursorMarker(128, 64);
    EXPECT_EQ(GetCursorMarker().rememberedX, 1);
    EXPECT_EQ(GetCursorMarker().rememberedY, 1);
    EXPECT_FLOAT_EQ(GetCursorMarker().exactX, 0.75f);
    EXPECT_FLOAT_EQ(GetCursorMarker().exactZ, 0.25f);
    SnapCursorMarker();
    EXPECT_NEAR(GetCursorMarker().current, 0.05f, 1e-6);

    // A squad moves onto the cell: the target rises by 0.4 and the height gets there in 30 frames.
    Squad(0, 1, 1);
    MarkUnitGridOutOfDate();
    UpdateCursorMarker(100, 70);
    EXPECT_NEAR(GetCursorMarker().target, 0.45f, 1e-6);
    EXPECT_NEAR(GetCursorMarker().current, 0.05f + 0.4f / 30, 1e-6);  // the first of 30 steps
    for (int frame = 2; frame <= 30; ++frame) {
        EXPECT_LT(GetCursorMarker().count, 30);
        UpdateCursorMarker(100, 70);
    }
    EXPECT_EQ(GetCursorMarker().count, 30);
    EXPECT_NEAR(GetCursorMarker().current, 0.45f, 1e-6);
    UpdateCursorMarker(100, 70);  // settled: nothing moves
    EXPECT_EQ(GetCursorMarker().count, 30);
}

TEST_F(MapGeometryTest, HighlightColourSwingsAroundColourTwo) {
    MapAreaHighlight& highlight = RangeHighlight();
    // Without colour 2, the default grey every call.
    EXPECT_EQ(highlight.CurrentColour(), 0xA0A0A0A0u);
    EXPECT_TRUE(highlight.SetColour(0));
    // Call 1 (phase 0): colour 1; call 46 (phase 180): 2 x colour 2 - colour 1.
    EXPECT_EQ(highlight.CurrentColour(), 0xA03232FFu);
    for (int call = 2; call < 46; ++call) highlight.CurrentColour();
    EXPECT_EQ(highlight.Phase(), 180);
    EXPECT_EQ(highlight.CurrentColour(), 0x283232FFu);
    // After phase 356 comes 360, then 4.
    while (highlight.Phase() != 356) highlight.CurrentColour();
    highlight.CurrentColour();
    EXPECT_EQ(highlight.Phase(), 360);
    highlight.CurrentColour();
    EXPECT_EQ(highlight.Phase(), 4);
    // A new row keeps the phase.
    highlight.SetColour(3);
    EXPECT_EQ(highlight.Phase(), 4);
    EXPECT_EQ(highlight.Colour2()[3], 40);
}

TEST_F(MapGeometryTest, HighlightListsRefuseWhenFullAndKeepCellsOnce) {
    MapAreaHighlight& markers = GetMapAreaHighlight(3);
    EXPECT_EQ(markers.Capacity(), 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(markers.AddCell(i, 1), 0);
    EXPECT_EQ(markers.AddCell(9, 9), -1);
    EXPECT_EQ(markers.AddCellUnique(2, 1), 0);  // listed: no change
    EXPECT_EQ(markers.AddCellUnique(9, 9), -1);
    EXPECT_EQ(markers.Cells().size(), 8u);
    EXPECT_EQ(markers.Clear(), 0);
    EXPECT_EQ(markers.AddCellUnique(5, 5), 0);
    EXPECT_EQ(markers.AddCellUnique(5, 5), 0);
    EXPECT_EQ(markers.Cells().size(), 1u);
    // Cells written in place past the listed ones are listed while there is room, in order; past the room (and
    // the whole slack) they may be written but are never listed.
    const MapHighlightCell run[] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}};
    const auto writeRun = [&] {
        std::copy(std::begin(run), std::end(run), markers.WritePlace());
        markers.ListWritten(std::size(run));
    };
    writeRun();
    writeRun();
    markers.ListWritten(0);
    std::fill_n(markers.WritePlace(), MapAreaHighlight::kWriteSlack, MapHighlightCell{63, 63});
    markers.ListWritten(MapAreaHighlight::kWriteSlack);
    ASSERT_EQ(markers.Cells().size(), 8u);
    EXPECT_EQ(markers.Cells()[5].x, 9);  // the whole first run after (5, 5)
    EXPECT_EQ(markers.Cells()[6].x, 1);  // then the first two of the second
    EXPECT_EQ(markers.Cells()[7].y, 4);
    EXPECT_EQ(RangeHighlight().Capacity(), 1024);
    EXPECT_EQ(GetMapAreaHighlight(1).Capacity(), 128);
    EXPECT_EQ(GetMapAreaHighlight(2).Capacity(), 64);
    EXPECT_EQ(GetMapAreaHighlight(4).Capacity(), 128);
}

TEST_F(MapGeometryTest, OccupiedCellsFollowTheSquadsOnTheMap) {
    Squad(0, 2, 2);
    Squad(4, 5, 5);
    rask::mt::TagDun* aboard = Squad(1, 7, 7);
    aboard->State().onMap = 0;
    MarkOccupiedCells();
    const MapGrid& grid = GetMapGrid();
    EXPECT_NE(grid.At(2, 2)->flags & kCellOccupied, 0);
    EXPECT_NE(grid.At(5, 5)->flags & kCellOccupied, 0);
    EXPECT_EQ(grid.At(7, 7)->flags & kCellOccupied, 0);
    // For side 1, only squads of another side group count.
    MarkOccupiedCellsForSide(1);
    EXPECT_EQ(grid.At(2, 2)->flags & kCellOccupied, 0);
    EXPECT_NE(grid.At(5, 5)->flags & kCellOccupied, 0);
}

}  // namespace
