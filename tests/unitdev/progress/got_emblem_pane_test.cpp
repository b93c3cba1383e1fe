// The got-emblem window's pane on the recording context: the picture of the emblem just awarded and its title, text
// and title again, read back through a fake glyph atlas.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/progress/game_progress.h"
#include "contentkit/skin_source.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/skin/skin.h"
#include "draw2d/skin/skin_fixture.h"
#include "draw2d/text/text_fixture.h"
#include "draw2d/text/text_style.h"
#include "rules/providers/text_table.h"
#include "support/recording_context_2d.h"
#include "support/scene_texts.h"
#include "unitdev/progress/emblems.h"

namespace {

const std::u32string kEmblemPaneCodes = U"abcdefghijklmnopqrstuvwxyz";

// Five pictures, one quad each at x = 0.1 k (picture k), then the three text slots.
constexpr const char* kEmblemPaneSkin = R"(
design 1920 1080
color 0 FFFFFFFF
font 24 24 32 32 28 32 24 32
text LINE 0 0 font=0 spacing=0,40 "-" "-" "-" "-"
group PIC0
  quad 0 0.5 0.05 0.55 fill=FFFFFFFF
end
group PIC1
  quad 0.1 0.5 0.15 0.55 fill=FFFFFFFF
end
group PIC2
  quad 0.2 0.5 0.25 0.55 fill=FFFFFFFF
end
group PIC3
  quad 0.3 0.5 0.35 0.55 fill=FFFFFFFF
end
group PIC4
  quad 0.4 0.5 0.45 0.55 fill=FFFFFFFF
end
group EMBLEM_PANE
  sub 0 0 group PIC0
  sub 0 0 group PIC1
  sub 0 0 group PIC2
  sub 0 0 group PIC3
  sub 0 0 group PIC4
  sub 0 0 text LINE
  sub 0 0.1 text LINE
  sub 0 0.2 text LINE
end
named KZFK_DL_Hanyo_GetEmblem
  sub 0 0 group EMBLEM_PANE callback=1
end
)";

const SkinCallback kGotEmblemPaneTable[] = {nullptr, DrawGotEmblemPane};

class GotEmblemPaneTest : public draw2dtest::Draw2DTest {
protected:
    // The task fixtures of this program leave a 2D library made without a graphics context: make it again.
    static void SetUpTestSuite() { DestroyGLibInstance(); }

    void SetUp() override {
        Draw2DTest::SetUp();
        texttest::LoadFakeAtlas(kEmblemPaneCodes);
        ResetTextStyle();
        GetTextStyle().Reset();
        contentkit::SkinBuilder builder;
        std::string error;
        ASSERT_TRUE(contentkit::ParseSkinSource(kEmblemPaneSkin, "test", builder, error)) << error;
        ASSERT_NE(skintest::Bind(builder), nullptr);
        const std::vector<contentkit::TextBlockEntry> texts = {
            {"TK_COMB_REC_EMBLEM_IRON1", {"irontitle"}, {}},
            {"TK_COMB_REC_EMBLEM_IRON2", {"irontext"}, {}},
            {"TK_COMB_REC_EMBLEM_SILVER1", {"silvertitle"}, {}},
            {"TK_COMB_REC_EMBLEM_SILVER2", {"silvertext"}, {}},
            {"TK_COMB_REC_EMBLEM_PLATINUM1", {"platinumtitle"}, {}},
            {"TK_COMB_REC_EMBLEM_PLATINUM2", {"platinumtext"}, {}},
        };
        testsupport::SetSceneTexts(texts);
        GetGameProgress() = GameProgress{};
        ResetEmblemAwardState();
    }
    void TearDown() override {
        ResetEmblemAwardState();
        GetGameProgress() = GameProgress{};
        TextTable::Clear();
        skintest::Unbind();
        DestroyFontManager();
        ResetTextStyle();
        GetTextStyle().Reset();
        Draw2DTest::TearDown();
    }

    // Draws the window's layout with the pane; the glyphs drawn and the left edges of the other quads.
    std::u32string DrawPane(std::vector<float>& pictureLefts) {
        recorder.Clear();
        DrawParam param;
        InitDrawParam(param);
        param.flags = drawflag::kNoOutline;
        GetSystemSkin()->DrawPartByName("KZFK_DL_Hanyo_GetEmblem", &param, kGotEmblemPaneTable);
        pictureLefts.clear();
        for (const testsupport::RecordedDraw2D& draw : recorder.draws) {
            if (draw.fragmentProgram == 17 || draw.vertices.empty()) continue;
            float left = draw.vertices[0].x;
            for (const Vertex2D& v : draw.vertices) left = std::min(left, v.x);
            pictureLefts.push_back(left);
        }
        return texttest::DrawnText(texttest::DrawnGlyphs(recorder, kEmblemPaneCodes));
    }

    testsupport::RecordingGraphicsContext2D recorder;
};

TEST_F(GotEmblemPaneTest, ThePaneShowsThePictureAndTextsOfTheEmblemJustAwarded) {
    struct Case {
        int32_t conditionFlag;
        float pictureLeft;
        const char32_t* texts;
    };
    const Case cases[] = {
        {36, 0.0f, U"irontitleirontextirontitle"},              // first of the table
        {34, 0.2f, U"silvertitlesilvertextsilvertitle"},        // third
        {35, 0.4f, U"platinumtitleplatinumtextplatinumtitle"},  // last
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.conditionFlag);
        GetGameProgress() = GameProgress{};
        ResetEmblemAwardState();
        GameFlagSet(c.conditionFlag);
        EXPECT_FALSE(CheckEmblemAwards());  // awarded; the window is open
        std::vector<float> lefts;
        EXPECT_EQ(DrawPane(lefts), std::u32string(c.texts));
        ASSERT_EQ(lefts.size(), 1u) << "one picture";
        EXPECT_NEAR(lefts[0], c.pictureLeft, 1e-5f);
    }
}

TEST_F(GotEmblemPaneTest, BeforeAnyAwardThePaneDrawsNothing) {
    std::vector<float> lefts;
    EXPECT_EQ(DrawPane(lefts), U"");
    EXPECT_TRUE(lefts.empty());
    // A walk that found nothing to award leaves the pane empty too.
    EXPECT_TRUE(CheckEmblemAwards());
    EXPECT_EQ(DrawPane(lefts), U"");
    EXPECT_TRUE(lefts.empty());
}

}  // namespace
