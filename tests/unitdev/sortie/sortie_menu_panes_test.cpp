// The sortie command menu's help pane on the recording context: the "Start" glyph only while a squad is assigned and
// the menu is active, and nothing for a cell that is no image part.
#include "draw2d/draw2d_fixture.h"
#include "draw2d/skin/skin_fixture.h"

#include "contentkit/skin_source.h"
#include "support/recording_context_2d.h"
#include "unitdev/sortie/sortie_menus.h"

#include <gtest/gtest.h>

#include <string>

namespace draw2dtest {
namespace {

// The help part's image sub-part 0 is a green quad (the glyph's place).
constexpr const char* kPaneSkin = R"(
design 1920 1080
font 24 24 32 32 28 32 24 32
group GLYPH
  quad -0.1 0 0.1 0.1 fill=00FF00FF
end
group HELP
  sub 0 0 group GLYPH
end
named KZFK_MapG_Shutugeki1
  sub 0 0 group HELP callback=1
end
)";

constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr SkinCallback kPanes[] = {nullptr, DrawSortieMenuHelpPane, RunSortieMenuOkHint};

class SortieMenuPanesTest : public Draw2DTest {
protected:
    // A 2D layer left by an earlier test of the program would take the draws instead of the recorder.
    static void SetUpTestSuite() { DestroyGLibInstance(); }
    void SetUp() override {
        Draw2DTest::SetUp();
        contentkit::SkinBuilder builder;
        std::string error;
        ASSERT_TRUE(contentkit::ParseSkinSource(kPaneSkin, "test", builder, error)) << error;
        ASSERT_NE(skintest::Bind(builder), nullptr);
    }
    void TearDown() override {
        skintest::Unbind();
        Draw2DTest::TearDown();
    }
    // The green draws of one header draw with the menu's filled count and active flag.
    int32_t GlyphDraws(int32_t filled, uint8_t active) {
        KZT_SortieCommandMenu menu;
        menu.filledCount = filled;
        menu.keepPulse = active;
        DrawParam param;
        InitDrawParam(param);
        param.userData = &menu;
        recorder.Clear();
        GetSystemSkin()->DrawPartByName("KZFK_MapG_Shutugeki1", &param, kPanes);
        int32_t green = 0;
        for (const auto& draw : recorder.draws) {
            if (!draw.vertices.empty() && draw.vertices[0].color == kGreen) ++green;
        }
        return green;
    }

    testsupport::RecordingGraphicsContext2D recorder;
};

TEST_F(SortieMenuPanesTest, TheStartGlyphNeedsAnAssignedSquadAndAnActiveMenu) {
    EXPECT_EQ(GlyphDraws(1, 1), 1);
    EXPECT_EQ(GlyphDraws(0, 1), 0) << "no squad assigned";
    EXPECT_EQ(GlyphDraws(2, 0), 0) << "the prepare menu is open over the command menu";
    DrawParam param;
    recorder.Clear();
    DrawSortieMenuHelpPane(nullptr, &param);
    RunSortieMenuOkHint(nullptr, &param);
    EXPECT_TRUE(recorder.draws.empty());
}

}  // namespace
}  // namespace draw2dtest
