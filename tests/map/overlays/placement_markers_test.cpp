// The placement markers as the 2D layer receives them: one numbered marker per list entry in its kind's colour,
// blended by its alpha, the shared alpha stepped once per drawn frame, nothing while hidden.
#include <gtest/gtest.h>

#include <vector>

#include "app/settings/sortie_markers.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/renderer2d.h"
#include "map/map_pieces.h"
#include "support/recording_context_2d.h"

namespace {

class PlacementMarkersTest : public draw2dtest::Draw2DTest {
protected:
    static void SetUpTestSuite() { DestroyGLibInstance(); }
    void SetUp() override {
        Draw2DTest::SetUp();
        HideSortieMarkers();
        recorder.Clear();
    }
    void TearDown() override {
        HideSortieMarkers();
        Draw2DTest::TearDown();
    }
    std::vector<testsupport::RecordedDraw2D> DrawFrame() {
        recorder.Clear();
        DrawPlacementMarkers();
        draw2d::FlushDraws();
        return recorder.draws;
    }
    testsupport::RecordingGraphicsContext2D recorder;
};

uint32_t Rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return r | (uint32_t{g} << 8) | (uint32_t{b} << 16) | (uint32_t{a} << 24);
}

TEST_F(PlacementMarkersTest, EachEntryDrawsItsNumberInItsKindsColour) {
    // Twelve entries: the eleventh and twelfth numbers sit in the second column of the marker image.
    std::vector<SortieMarkerEntry> list(12, SortieMarkerEntry{2, 3, 0});
    list[1].kind = 1;
    list[2].kind = 2;
    list[3].kind = 7;
    list.push_back({kSortieMarkerListEnd, 0, 0});
    ShowSortieMarkers(list.data());
    DrawFrame();
    SetColorOperation2D(0);  // as the map frame leaves it: no blending
    const std::vector<testsupport::RecordedDraw2D> draws = DrawFrame();  // the second frame: alpha 16
    ASSERT_EQ(draws.size(), 12u);
    for (const testsupport::RecordedDraw2D& draw : draws) EXPECT_EQ(draw.blendPreset, kBlendByAlpha);
    EXPECT_EQ(GetColorOperation2D(), 0) << "given back";
    const uint32_t colours[] = {Rgba(240, 248, 144, 16), Rgba(240, 96, 120, 255), Rgba(128, 128, 128, 255),
                                Rgba(255, 255, 255, 255)};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(draws[i].vertices[0].color, colours[i]) << "kind of entry " << i;
    struct Uv {
        int entry;
        float u, v;
    } const uvs[] = {{0, 0, 0}, {9, 0, 1440}, {10, 192, 0}, {11, 192, 160}};
    for (const Uv& uv : uvs) {
        const std::vector<Vertex2D>& v = draws[static_cast<std::size_t>(uv.entry)].vertices;
        ASSERT_EQ(v.size(), 4u);
        EXPECT_FLOAT_EQ(v[0].u, uv.u) << "entry " << uv.entry;
        EXPECT_FLOAT_EQ(v[0].v, uv.v) << "entry " << uv.entry;
        EXPECT_FLOAT_EQ(v[3].u, uv.u + 192) << "entry " << uv.entry;
        EXPECT_FLOAT_EQ(v[3].v, uv.v + 160) << "entry " << uv.entry;
    }
}

TEST_F(PlacementMarkersTest, PastThirtyEntriesNoMoreNumbersAreDrawn) {
    std::vector<SortieMarkerEntry> list(34, SortieMarkerEntry{1, 1, 0});
    list.push_back({kSortieMarkerListEnd, 0, 0});
    ShowSortieMarkers(list.data());
    EXPECT_EQ(DrawFrame().size(), 30u);
}

TEST_F(PlacementMarkersTest, TheAlphaStepsOnlyWhileShownAlsoWithAnEmptyList) {
    const SortieMarkerEntry empty[] = {{kSortieMarkerListEnd, 0, 0}};
    DrawFrame();
    EXPECT_EQ(GetSortieMarkerState().alpha, 0) << "hidden: no step";
    ShowSortieMarkers(empty);
    EXPECT_TRUE(DrawFrame().empty());
    DrawFrame();
    EXPECT_EQ(GetSortieMarkerState().alpha, 16);
}

}  // namespace
