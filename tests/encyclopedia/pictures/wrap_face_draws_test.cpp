// The boxes the face wrapper draws over a list face: the highlight's pulse in single precision, the box fading
// downward split at the truncated half height, read back from the recording context.
#include "data/providers/wrap_face.h"

#include <gtest/gtest.h>

#include "draw2d/draw2d_fixture.h"
#include "support/recording_context_2d.h"

namespace {

using rask::mt::FaceParams;
using rask::mt::WrapFace;

// Draws boxes through the WrapFace singleton and checks both the pulse it keeps for each colour
// set and the quads that reach the recording context. An overlay is drawn with the pulse's current
// alpha, and the pulse moves on by one step per draw, so the results depend on the exact number of
// draws since the instance was made.
class WrapFaceDrawsTest : public draw2dtest::Draw2DTest {
protected:
    static void SetUpTestSuite() { DestroyGLibInstance(); }
    void SetUp() override {
        Draw2DTest::SetUp();
        SetVirtualScreen(4);
        // The pulses live in the singleton; a fresh one starts at 0.64, which the draw counts
        // below assume.
        WrapFace::DestroyInstance();
        recorder.Clear();
    }
    void TearDown() override {
        WrapFace::DestroyInstance();
        Draw2DTest::TearDown();
    }
    testsupport::RecordingGraphicsContext2D recorder;
};

TEST_F(WrapFaceDrawsTest, ThePulseFallsTo0495OnThe29thDrawAndIsBackAt064TwentyNineDrawsLater) {
    WrapFace& face = *WrapFace::Instance();
    const FaceParams box{0, 0, 10, 10, 0.5f, 255, 0, 0, 0};
    // Each draw takes off 0.005, so 28 draws bring 0.64 to about 0.50 and the 29th brings it to
    // 0.495, where the direction turns.
    for (int i = 1; i <= 28; ++i) face.DrawOverlay(box, 7);
    EXPECT_FALSE(face.Pulse(2).fadingUp) << "0.50 after 28 draws is not yet at the bottom in floats";
    face.DrawOverlay(box, 7);
    EXPECT_FLOAT_EQ(face.Pulse(2).a, 0.495f);
    EXPECT_TRUE(face.Pulse(2).fadingUp);
    // Colour 2 continues the pulse that colour 7 moved above, so both values share set 2.
    for (int i = 1; i <= 28; ++i) face.DrawOverlay(box, 2);
    EXPECT_TRUE(face.Pulse(2).fadingUp);
    face.DrawOverlay(box, 2);
    EXPECT_FLOAT_EQ(face.Pulse(2).a, 0.64f);
    EXPECT_FALSE(face.Pulse(2).fadingUp);
    EXPECT_FLOAT_EQ(face.Pulse(0).a, 0.64f) << "each colour set pulses on its own";
    face.DrawOverlay(box, 1);
    EXPECT_FLOAT_EQ(face.Pulse(1).a, 0.635f);

    // The quad of the first draw has the set's starting colour: (0, 140, 75) at 0.64, truncated to bytes.
    ASSERT_FALSE(recorder.draws.empty());
    // 0.64 * 255 = 163.2, cut to 163 or 0xA3; then 75 is 0x4B and 140 is 0x8C, with red in the
    // lowest byte. The first quad shows the alpha from before the step.
    EXPECT_EQ(recorder.draws.front().vertices[0].color, 0xA34B8C00u);
}

TEST_F(WrapFaceDrawsTest, AFadedBoxOfHeight7IsOpaqueFor3AndFadesOver4) {
    // The height 7.9 is cut to 7 and its half to 3, so the upper box covers 100 to 103 and the
    // lower one takes the remaining 4, down to 107.
    WrapFace::Instance()->DrawSplitDim(FaceParams{40, 100, 20, 7.9f, 0.5f, 255, 0, 0, 0});
    ASSERT_EQ(recorder.draws.size(), 2u);
    const testsupport::RecordedDraw2D& upper = recorder.draws[0];
    const testsupport::RecordedDraw2D& lower = recorder.draws[1];
    EXPECT_FLOAT_EQ(upper.vertices[0].y, 100);
    EXPECT_FLOAT_EQ(upper.vertices[3].y, 103);
    for (const Vertex2D& v : upper.vertices) EXPECT_EQ(v.color, 0xFF000000u);
    EXPECT_FLOAT_EQ(lower.vertices[0].y, 103);
    EXPECT_FLOAT_EQ(lower.vertices[3].y, 107);
    EXPECT_EQ(lower.vertices[0].color, 0xFF000000u);
    EXPECT_EQ(lower.vertices[1].color, 0xFF000000u);
    EXPECT_EQ(lower.vertices[2].color, 0u);
    EXPECT_EQ(lower.vertices[3].color, 0u);
}

}  // namespace
