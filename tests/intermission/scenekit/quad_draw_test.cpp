// Rectangles of the scene kit as the 2D layer receives them.
#include "intermission/scenekit/draw_config.h"

#include "draw2d/draw2d_fixture.h"
#include "draw2d/renderer2d.h"
#include "support/recording_context_2d.h"

#include <gtest/gtest.h>

namespace {

class QuadDrawTest : public draw2dtest::Draw2DTest {
protected:
    static void SetUpTestSuite() { DestroyGLibInstance(); }
    void SetUp() override {
        Draw2DTest::SetUp();
        // These two values are set before drawing so that a test can tell whether DrawRect put
        // them back.
        SetVirtualScreen(2);
        SetColorOperation2D(3);
        recorder.Clear();
    }
    testsupport::RecordingGraphicsContext2D recorder;
};

// Vertex colours hold red in the lowest byte and alpha in the highest.
uint32_t Red(uint32_t color) { return color & 0xFFu; }
uint32_t Alpha(uint32_t color) { return color >> 24; }

// The frame reaches 2 pixels past the face on each side: 98 to 142 around 100 to 140, and 48 to 72
// around 50 to 70. It has to come first, because the face then covers its middle and leaves only
// the border visible.
TEST_F(QuadDrawTest, RaisedRectangleDrawsItsDarkerFrameFirst) {
    DrawRect(100, 50, 0, 40, 20, quadflag::kRaised);
    ASSERT_EQ(recorder.draws.size(), 2u);
    const testsupport::RecordedDraw2D& frame = recorder.draws[0];
    const testsupport::RecordedDraw2D& face = recorder.draws[1];
    ASSERT_EQ(frame.vertices.size(), 4u);
    ASSERT_EQ(face.vertices.size(), 4u);
    EXPECT_EQ(frame.topology, kTopologyTriangleStrip);
    EXPECT_FLOAT_EQ(frame.vertices[0].x, 98);
    EXPECT_FLOAT_EQ(frame.vertices[0].y, 48);
    EXPECT_FLOAT_EQ(frame.vertices[3].x, 142);
    EXPECT_FLOAT_EQ(frame.vertices[3].y, 72);
    EXPECT_EQ(Red(frame.vertices[0].color), 204u) << "white darkened by 0.8";
    EXPECT_FLOAT_EQ(face.vertices[0].x, 100);
    EXPECT_FLOAT_EQ(face.vertices[3].x, 140);
    EXPECT_FLOAT_EQ(face.vertices[3].y, 70);
    EXPECT_EQ(Red(face.vertices[0].color), 255u);
    EXPECT_EQ(GetVirtualScreenKind(), 2) << "the render state is put back";
    EXPECT_EQ(GetColorOperation2D(), 3);
}

// Scaling keeps the top-left point and stretches the size: 10 + 20 * 2 = 50 and 10 + 10 * 2 = 30.
// Corner number 4 darkens one vertex only: 0.6 * 255 = 153 becomes 102 there. Alpha 0.5 * 255 =
// 127.5 is truncated to 127.
TEST_F(QuadDrawTest, CornerAndScale) {
    pelk::DrawConfig config(10, 10, 0, 20, 10, 0, 0, 0, 0, 0, 0);
    config.At(pelk::DrawConfig::kScale).current = 2;
    const QuadColor color{0.6f, 0.6f, 0.6f, 0.5f};
    DrawConfigQuad(config, &color, 4u << quadflag::kCornerShift);
    ASSERT_EQ(recorder.draws.size(), 1u);
    const auto& v = recorder.draws[0].vertices;
    ASSERT_EQ(v.size(), 4u);
    EXPECT_FLOAT_EQ(v[3].x, 50);
    EXPECT_FLOAT_EQ(v[3].y, 30);
    EXPECT_EQ(Red(v[0].color), 153u);
    EXPECT_EQ(Red(v[3].color), 102u) << "the bottom-right corner at two thirds";
    EXPECT_EQ(Alpha(v[3].color), 127u) << "its alpha stays";
}

}  // namespace
