// The collection's guide read back through a fake glyph atlas: element 1 draws the guide text and the pick glyph,
// greyed (half brightness) while the squad under the cursor cannot be picked; element 2 draws the Ok glyph, never
// greyed.
#include "draw2d/draw2d_fixture.h"
#include "draw2d/skin/skin.h"
#include "draw2d/text/text_fixture.h"
#include "draw2d/text/text_style.h"
#include "map/command_targets.h"
#include "ui/providers/select_map_target.h"
#include "support/recording_context_2d.h"
#include "support/scene_texts.h"
#include "support/skin_source_fixture.h"
#include "data/providers/sys_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::u32string kGuideCodes = U"collectg#";

// Each glyph is a plain-run program (34) holding a one-letter text "g", so that its colour shows the draw's alpha.
constexpr const char* kGuideSkin = R"(
design 1920 1080
color 0 FFFFFFFF
font 24 24 32 32 28 32 24 32
text LINE 0 0 font=0 "#" "#" "#" "#"
text GLYPH_MARK 0 0 font=0 "g" "g" "g" "g"
program GLYPH id=34
  slot GLYPH_MARK
end
group GUIDE
  sub -0.5 0 text LINE
  sub 0.3 0 program GLYPH
end
group OK_KEY
  sub 0.6 0 program GLYPH
end
named KZFK_MapG_Kaishuu
  sub 0 0 group GUIDE callback=1
  sub 0 0 group OK_KEY callback=2
end
)";

// The squad selector as the guide asks it: whether the squad under the cursor may be picked.
class PickSelector : public KZT_UIT_SelectMapTag {
public:
    bool PickAtCursor() override { return pickable; }
    bool pickable = true;
};

class CollectGuideDrawTest : public draw2dtest::Draw2DTest {
protected:
    static void SetUpTestSuite() { DestroyGLibInstance(); }
    void SetUp() override {
        Draw2DTest::SetUp();
        texttest::LoadFakeAtlas(kGuideCodes);
        ResetTextStyle();
        GetTextStyle().Reset();
        const std::vector<contentkit::TextBlockEntry> texts{{"BTKW_MAPGUIDE_COLLECT", {"collect"}, {}}};
        testsupport::SetSystemTexts(texts);
        std::string error;
        ASSERT_TRUE(testsupport::UseSkinSource(kGuideSkin, error)) << error;
    }
    void TearDown() override {
        InitSkinManager();
        GetSkinManager()->Unload();
        GetMainSysTextDictionary().Clear(true);
        DestroyFontManager();
        ResetTextStyle();
        GetTextStyle().Reset();
        Draw2DTest::TearDown();
    }
    // The glyphs the collection's layout draws with the selector as its window.
    std::vector<texttest::DrawnGlyph> DrawGuide(PickSelector& selector) {
        const SelectMapTagRecord* record = CollectionTargetRecord();
        recorder_.Clear();
        DrawParam param;
        InitDrawParam(param);
        param.userData = &selector;
        GetSystemSkin()->DrawPartByName(record->layoutKey, &param, record->definition->windowParts);
        return texttest::DrawnGlyphs(recorder_, kGuideCodes);
    }

    testsupport::RecordingGraphicsContext2D recorder_;
};

TEST_F(CollectGuideDrawTest, ThePickGlyphIsGreyedOnlyWhileTheSquadUnderTheCursorCannotBePicked) {
    PickSelector selector;
    for (const bool pickable : {true, false}) {
        SCOPED_TRACE(pickable);
        selector.pickable = pickable;
        const std::vector<texttest::DrawnGlyph> glyphs = DrawGuide(selector);
        ASSERT_EQ(texttest::DrawnText(glyphs), U"collectgg");
        const uint32_t text = glyphs.front().color;
        const uint32_t pick = glyphs[7].color;
        const uint32_t ok = glyphs[8].color;
        EXPECT_EQ(ok, text) << "the Ok glyph is never greyed";
        if (pickable) {
            EXPECT_EQ(pick, text);
        } else {
            EXPECT_NEAR(static_cast<int>(pick & 0xFFu), static_cast<int>(text & 0xFFu) / 2, 1)
                << "red at half brightness";
            EXPECT_EQ(pick >> 24, text >> 24) << "alpha unchanged";
        }
    }
}

}  // namespace
