// The texture wrapper over the recording context: nothing drawn before an upload or after a new picture until the
// next upload, the rectangle filled in from the values given, the colour operation and the whole picture's texels.
#include "dialogue/backgrounds/wrap_texture.h"

#include <gtest/gtest.h>

#include <vector>

#include "contentkit/dds_writer.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/renderer2d.h"
#include "support/recording_context_2d.h"

namespace {

using rask::mt::WrapTexture;

// Takes one WrapTexture through its states and reads the quads from the recording context.
// SetImage holds a picture, Upload makes it drawable, and Draw emits nothing until both have
// succeeded in that order. Each SetImage, accepted or refused, ends the loaded state, so an upload
// must follow before the next draw.
class WrapTextureTest : public draw2dtest::Draw2DTest {
protected:
    static void SetUpTestSuite() { DestroyGLibInstance(); }
    void SetUp() override {
        Draw2DTest::SetUp();
        SetVirtualScreen(4);
        recorder.Clear();
    }
    testsupport::RecordingGraphicsContext2D recorder;
    // Width and height differ, so a mix-up of the two would show in the texel checks of 16 and 8.
    const std::vector<uint8_t> picture = contentkit::MakeDemoPicture(16, 8, 0xFF2040C0u, 0xFF2040C0u);
};

TEST_F(WrapTextureTest, DrawsOnlyWhileUploadedAndFillsTheRectangleFromTheValuesGiven) {
    WrapTexture texture;
    const float xy[] = {100.0f, 50.0f};
    texture.Draw(xy);
    EXPECT_FALSE(texture.Upload()) << "nothing held yet";
    ASSERT_TRUE(texture.SetImage(picture.data(), picture.size(), 16, 8));
    texture.Draw(xy);
    EXPECT_TRUE(recorder.draws.empty()) << "held but not uploaded";

    ASSERT_TRUE(texture.Upload());
    // Set to 1 so that the change is visible: Draw switches the operation to 0 and leaves it
    // there, and the caller has to restore it after drawing.
    SetColorOperation2D(1);
    texture.Draw(xy);
    ASSERT_EQ(recorder.draws.size(), 1u);
    const testsupport::RecordedDraw2D& quad = recorder.draws[0];
    ASSERT_EQ(quad.vertices.size(), 4u);
    EXPECT_FLOAT_EQ(quad.vertices[0].x, 100.0f);
    EXPECT_FLOAT_EQ(quad.vertices[0].y, 50.0f);
    // Vertex 3 is the corner opposite vertex 0, so its position minus the start gives the size
    // used.
    EXPECT_FLOAT_EQ(quad.vertices[3].x, 100.0f + 1920.0f) << "two values: the full 1920 x 1080";
    EXPECT_FLOAT_EQ(quad.vertices[3].y, 50.0f + 1080.0f);
    EXPECT_FLOAT_EQ(quad.vertices[0].z, 1.0f);
    EXPECT_FLOAT_EQ(quad.vertices[3].u, 16.0f) << "the whole picture, in texels";
    EXPECT_FLOAT_EQ(quad.vertices[3].v, 8.0f);
    EXPECT_EQ(quad.vertices[0].color, 0xFFFFFFFFu) << "no colour filter: white at alpha 1";
    EXPECT_EQ(GetColorOperation2D(), 0);
    rask::mt::RestoreColorOperation2D();
    EXPECT_EQ(GetColorOperation2D(), 1);

    // The values are x, y, width, height and depth: the far corner is 10 + 30 = 40 and 20 + 40 =
    // 60.
    const float block[] = {10.0f, 20.0f, 30.0f, 40.0f, 0.25f};
    texture.Draw(block);
    ASSERT_EQ(recorder.draws.size(), 2u);
    EXPECT_FLOAT_EQ(recorder.draws[1].vertices[3].x, 40.0f);
    EXPECT_FLOAT_EQ(recorder.draws[1].vertices[3].y, 60.0f);
    EXPECT_FLOAT_EQ(recorder.draws[1].vertices[0].z, 0.25f) << "five values: the depth too";
    // Values left out keep their defaults: the width is 3, so x ends at 1 + 3 = 4, but the height
    // stays 1080.
    const float three[] = {1.0f, 2.0f, 3.0f};
    texture.Draw(three);
    ASSERT_EQ(recorder.draws.size(), 3u);
    EXPECT_FLOAT_EQ(recorder.draws[2].vertices[3].x, 4.0f);
    EXPECT_FLOAT_EQ(recorder.draws[2].vertices[3].y, 2.0f + 1080.0f);
    // An empty list is still a draw, with the rectangle starting at x 0.
    texture.Draw({});
    ASSERT_EQ(recorder.draws.size(), 4u);
    EXPECT_FLOAT_EQ(recorder.draws[3].vertices[0].x, 0.0f);

    // Even the same picture set again ends the loaded state.
    ASSERT_TRUE(texture.SetImage(picture.data(), picture.size(), 16, 8));
    EXPECT_FALSE(texture.IsLoaded());
    texture.Draw(xy);
    EXPECT_EQ(recorder.draws.size(), 4u) << "a new picture draws nothing until the next upload";
    ASSERT_TRUE(texture.Upload());
    texture.Draw(xy);
    EXPECT_EQ(recorder.draws.size(), 5u);

    // The refusal also discards the picture held before, which is why the Upload below has nothing
    // to work with.
    EXPECT_FALSE(texture.SetImage(picture.data(), picture.size(), 16, 0)) << "a missing height";
    EXPECT_FALSE(texture.IsLoaded());
    EXPECT_FALSE(texture.Upload()) << "nothing held after a refused picture";
}

}  // namespace
