// The frame of the map's target lists on the recording context: the skin's first textured quad with a colour per
// corner, at its own place, and nothing of the other image kinds or of later records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contentkit/skin_source.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/skin/skin.h"
#include "support/recording_context_2d.h"
#include "ui/providers/list_rows.h"

namespace {

// A plain textured quad first, then two textured quads with corner colours: the frame is the first of those two.
constexpr const char* kFrameSkin = R"(
design 1920 1080
color 0 FFFFFFFF
font 24 24 32 32 28 32 24 32
group IMAGES
  image -0.9 -0.9 -0.8 -0.8 0 0 16 16 sheet=0 texture=0
  tgradient -0.6 -0.9 -0.5 -0.8 0 0 64 64 FFFFFFFF FF8080FF 80FF80FF 8080FFFF sheet=0 texture=0
  tgradient 0.2 0.3 0.4 0.5 0 0 64 64 FFFFFFFF FFFFFFFF FFFFFFFF FFFFFFFF sheet=0 texture=0
end
)";

class ListFrameTest : public draw2dtest::Draw2DTest {
protected:
    // The task fixtures of this program leave a 2D library made without a graphics context: make it again.
    static void SetUpTestSuite() { DestroyGLibInstance(); }

    void SetUp() override {
        Draw2DTest::SetUp();
        contentkit::SkinBuilder builder;
        std::string error;
        ASSERT_TRUE(contentkit::ParseSkinSource(kFrameSkin, "test", builder, error)) << error;
        InitSkinManager();
        const std::vector<uint8_t> layout = builder.BuildLayout();
        const std::vector<uint8_t> style = builder.BuildStyle();
        ASSERT_TRUE(GetSkinManager()->LoadFromBlocks(layout.data(), static_cast<uint32_t>(layout.size()),
                                                     style.data(), static_cast<uint32_t>(style.size())));
    }
    void TearDown() override {
        InitSkinManager();
        GetSkinManager()->Unload();
        Draw2DTest::TearDown();
    }
    testsupport::RecordingGraphicsContext2D recorder;
};

TEST_F(ListFrameTest, TheFrameIsTheFirstTexturedQuadWithCornerColours) {
    DrawParam param;
    InitDrawParam(param);
    recorder.Clear();
    DrawListFrame(nullptr, &param);
    ASSERT_EQ(recorder.draws.size(), 1u);
    const testsupport::RecordedDraw2D& draw = recorder.draws[0];
    ASSERT_EQ(draw.vertices.size(), 4u);
    EXPECT_FLOAT_EQ(draw.vertices[0].x, -0.6f);
    EXPECT_FLOAT_EQ(draw.vertices[0].y, -0.9f);
    EXPECT_FLOAT_EQ(draw.vertices[3].x, -0.5f);
    EXPECT_FLOAT_EQ(draw.vertices[3].y, -0.8f);
    EXPECT_NE(draw.vertices[0].color, draw.vertices[1].color) << "a colour per corner";

    // Without a bound skin nothing is drawn.
    GetSkinManager()->Unload();
    recorder.Clear();
    DrawListFrame(nullptr, &param);
    EXPECT_TRUE(recorder.draws.empty());
}

}  // namespace
