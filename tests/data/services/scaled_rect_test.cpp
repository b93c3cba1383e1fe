// Image parts drawn scaled about their centre.
#include "data/services/scaled_rect.h"

#include <gtest/gtest.h>

#include "draw2d/draw2d_fixture.h"
#include "support/recording_context_2d.h"

namespace {

// Draws go through the 2D library into the recorder, whose vertices the tests read back in place
// of a rendered picture.
class ScaledRectTest : public draw2dtest::Draw2DTest {
protected:
    // A 2D library made without a graphics context by an earlier suite goes; the first case makes it again with
    // the drawing context and the later cases keep it.
    static void SetUpTestSuite() { DestroyGLibInstance(); }

    void SetUp() override {
        Draw2DTest::SetUp();
        SetVirtualScreen(4);
        // Anything recorded during set-up is dropped, because the tests count draws exactly.
        recorder.Clear();
    }
    testsupport::RecordingGraphicsContext2D recorder;
};

// The part is 100 by 40 with no offset. Drawn at (10, 10) in full size it covers 10 to 110 by 10
// to 50, with its centre at (60, 30).
constexpr ImagePartRecord kPart{16, 8, 100, 40, 0, 0, 100, 40, 0, 0};

TEST_F(ScaledRectTest, ScaleShrinksAndGrowsAboutTheCentre) {
    struct Case {
        float scale;
        float x0, y0, x1, y1;
    };
    // The centre stays at (60, 30). Scale 0.5 gives 50 by 20, so x runs from 60 - 25 = 35 to 85;
    // scale 2 gives 200 by 80, so x runs from -40 to 160.
    for (const Case& c : {Case{0.5f, 35, 20, 85, 40}, Case{1.0f, 10, 10, 110, 50}, Case{2.0f, -40, -10, 160, 70}}) {
        SCOPED_TRACE(c.scale);
        recorder.Clear();
        DrawScaledRect(nullptr, &kPart, 10, 10, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, c.scale);
        ASSERT_EQ(recorder.draws.size(), 1u);
        const testsupport::RecordedDraw2D& draw = recorder.draws[0];
        ASSERT_EQ(draw.vertices.size(), 4u);
        EXPECT_EQ(draw.topology, kTopologyTriangleStrip);
        EXPECT_FLOAT_EQ(draw.vertices[0].x, c.x0);
        EXPECT_FLOAT_EQ(draw.vertices[0].y, c.y0);
        // Vertices 0 and 3 of the strip are the top left and bottom right corners, which together
        // fix the rectangle.
        EXPECT_FLOAT_EQ(draw.vertices[3].x, c.x1);
        EXPECT_FLOAT_EQ(draw.vertices[3].y, c.y1);
    }
}

TEST_F(ScaledRectTest, GradientPutsTheSecondAlphaOnTheBottomEdge) {
    const ImagePartRecord offset{0, 0, 100, 40, 5, -5, 100, 40, 0, 0};
    DrawScaledRectGradient(nullptr, &offset, 10, 10, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f);
    DrawScaledRect(nullptr, nullptr, 0, 0, 0.0f, 1, 1, 1, 1, 1);
    ASSERT_EQ(recorder.draws.size(), 1u) << "a null part draws nothing";
    const testsupport::RecordedDraw2D& draw = recorder.draws[0];
    ASSERT_EQ(draw.vertices.size(), 4u);
    EXPECT_FLOAT_EQ(draw.vertices[0].x, 15) << "the part's offset is added";
    EXPECT_FLOAT_EQ(draw.vertices[0].y, 5);
    // Alpha is the colour's top byte and red its lowest. Vertices 0 and 1 form the top edge, 2 and
    // 3 the bottom.
    EXPECT_EQ(draw.vertices[0].color >> 24, 255u);
    EXPECT_EQ(draw.vertices[1].color >> 24, 255u);
    EXPECT_EQ(draw.vertices[2].color >> 24, 0u);
    EXPECT_EQ(draw.vertices[3].color >> 24, 0u);
    EXPECT_EQ(draw.vertices[0].color & 0xFFu, 255u) << "red";
}

}  // namespace
