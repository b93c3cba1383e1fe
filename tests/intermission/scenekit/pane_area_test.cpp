// A window written in the skin source's table form, drawn as a scene draws it: the pane measures the area boxes of
// its part, and the area boxes themselves are never drawn.
#include "intermission/scenekit/pane_draw_context.h"

#include "contentkit/skin_source.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/skin/skin_fixture.h"
#include "support/recording_context_2d.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

std::vector<std::array<float, 6>> g_areas;

void MeasureAreas(SkinRecord subPart, DrawParam* param) {
    PaneDrawContext ctx(subPart, param);
    for (int n = 0; n < 3; ++n) {
        ctx.SetArea(n);
        g_areas.push_back({ctx.x0, ctx.y0, ctx.x1, ctx.y1, ctx.width, ctx.height});
    }
}

class PaneAreaTest : public draw2dtest::Draw2DTest {
protected:
    static void SetUpTestSuite() { DestroyGLibInstance(); }
    void TearDown() override {
        skintest::Unbind();
        Draw2DTest::TearDown();
    }
    testsupport::RecordingGraphicsContext2D recorder;
};

TEST_F(PaneAreaTest, APaneMeasuresTheAreasOfItsPart) {
    contentkit::SkinBuilder builder;
    std::string error;
    ASSERT_TRUE(contentkit::ParseSkinSource(R"(group PANE
  areas -0.5,-0.4,0.5,0.4 0.25,0.5,0.1,0.75
end
layout KZFK_Areas box=-1,-1,1,1 fill=FFFFFFFF
  areas 0,0,0.5,0.5
  images PANE 0.25,0.5:1
end
)",
                                            "s.txt", builder, error))
        << error;
    KZT_Skin* skin = skintest::Bind(builder);
    ASSERT_NE(skin, nullptr);
    g_areas.clear();
    recorder.Clear();
    const SkinCallback panes[] = {nullptr, MeasureAreas};
    DrawParam param;
    skin->DrawPartByName("KZFK_Areas", &param, panes);

    ASSERT_EQ(g_areas.size(), 3u);
    using Box = std::array<float, 6>;
    const Box expected[3] = {{-0.5f, -0.4f, 0.5f, 0.4f, 1.0f, 0.8f},
                             {0.1f, 0.5f, 0.25f, 0.75f, 0.15f, 0.25f},  // corners given in either order
                             {}};                                       // no third area
    for (std::size_t n = 0; n < 3; ++n) {
        for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(g_areas[n][i], expected[n][i], 1e-6f) << n << " " << i;
    }
    EXPECT_EQ(recorder.draws.size(), 1u) << "only the panel box is drawn";
}

}  // namespace
